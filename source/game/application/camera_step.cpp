// The application's camera step, once a frame after the tweens: it decides the camera centre (the
// player's desired camera position, the box of the living players, or the free developer camera) and
// places the audio listener.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/player/platform_shooter_player_component.h"
#include "debug/debug_settings.h"
#include "game/application/death_match.h"
#include "game/application/game_audio.h"
#include "game/application/game_world.h"
#include "game/application/intro_sequence.h"
#include "persistence/magic_numbers.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <vector>

namespace {

// SDL scancodes of the free camera's keys.
constexpr int kKeyRight = 79;
constexpr int kKeyLeft = 80;
constexpr int kKeyDown = 81;
constexpr int kKeyUp = 82;
constexpr int kKeyA = 4;
constexpr int kKeyD = 7;
constexpr int kKeyS = 22;
constexpr int kKeyW = 26;
using Vec2 = kuvo::math::CVector2<float>;

// The first point sets the box, later ones widen it.
void AddToBox(Vec2& min, Vec2& max, const Vec2& p, bool first)
{
    min = first ? p : Vec2(std::min(min.x, p.x), std::min(min.y, p.y));
    max = first ? p : Vec2(std::max(max.x, p.x), std::max(max.y, p.y));
}

// The free camera's step per frame: shift speeds it up, control slows it down, alt jumps 512 a frame.
float FreeCameraSpeed(const zoru::Keyboard& keyboard)
{
    float speed = DEBUG_FREE_CAMERA_SPEED;
    if (keyboard.IsShiftDown()) {
        speed *= 5.0f;
    }
    if (keyboard.IsCtrlDown()) {
        speed /= 5.0f;
    }
    return keyboard.IsAltDown() ? 512.0f : speed;
}

Vec2 FreeCameraMove(const zoru::Keyboard& keyboard, bool wasd)
{
    const float speed = FreeCameraSpeed(keyboard);
    const auto held = [&](int arrow, int letter) {
        return keyboard.IsKeyDown(arrow) || (wasd && keyboard.IsKeyDown(letter));
    };
    Vec2 move(0.0f, 0.0f);
    if (held(kKeyUp, kKeyW)) {
        move.y = -speed;
    }
    if (held(kKeyDown, kKeyS)) {
        move.y = speed;
    }
    if (held(kKeyLeft, kKeyA)) {
        move.x = -speed;
    }
    if (held(kKeyRight, kKeyD)) {
        move.x = speed;
    }
    return move;
}

// While the intro runs, its camera hands over to the player's by the intro's blend.
Vec2 IntroBlendedCamera(const Vec2& target)
{
    if (!IsIntroSequenceRunning()) {
        return target;
    }
    const IntroValues& intro = GetIntroState().values;
    return intro.camera_centre + (target - intro.camera_centre) * intro.camera_blend;
}

} // namespace

void DeathMatch::UpdateCamera()
{
    GameWorld* world = GetGameWorld();
    if (world == nullptr) {
        return;
    }
    if (mCameraFree) {
        const Vec2 centre = world->GetCameraCenter();
        SetGameAudioListener(centre.x, centre.y);
        return;
    }
    DebugSettings* debug = GetDebugSettings();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    // The first living player with a player component gives the target; the others make up the box.
    const PlatformShooterPlayerComponent* shooter = nullptr;
    bool box_seen = false;
    for (ZEF::Entity* player : mPlayersRemovedForDebug ? std::vector<ZEF::Entity*>() : mPlayers) {
        if (player == nullptr) {
            continue;
        }
        shooter = entities->GetFirstComponent<PlatformShooterPlayerComponent>(player);
        if (shooter != nullptr) {
            break;
        }
        AddToBox(mPlayerBoundsMin, mPlayerBoundsMax, player->GetPosition(), !box_seen);
        box_seen = true;
    }
    if (box_seen && shooter == nullptr && !mRunEnded) {
        FollowPlayerBox();
        const Vec2 at = world->GetCameraPos();
        SetGameAudioListener(at.x, at.y);
        return;
    }
    if (shooter != nullptr && !mRunEnded && !debug->mCameraIsLockedInGameplay) {
        world->SetCameraPos(IntroBlendedCamera(shooter->mDesiredCameraPos), false);
    }
    int living = 0;
    for (ZEF::Entity* player : mPlayers) {
        if (player == nullptr) {
            continue;
        }
        AddToBox(mPlayerBoundsMin, mPlayerBoundsMax, player->GetPosition(), living == 0);
        ++living;
    }
    if (living > 1) {
        FollowPlayerBox();
    }
    if (!mPlayersRemovedForDebug) {
        mFreeCameraPos = world->GetCameraPos();
    }
    if (mPlayersRemovedForDebug || (debug->mCameraIsLockedInGameplay && debug->mAllowCameraMoveWhenLocked)) {
        StepFreeCamera();
    } else {
        const Vec2 centre = world->GetCameraCenter();
        SetGameAudioListener(centre.x, centre.y);
    }
    CAMERA_IS_FREE = living == 0;
}

// The camera eases a quarter of the way to the box's centre per frame; offsets beyond the smoothing
// distance (and those of a pixel or less) are taken at once.
void DeathMatch::FollowPlayerBox()
{
    GameWorld* world = GetGameWorld();
    const Vec2 centre = mPlayerBoundsMin + (mPlayerBoundsMax - mPlayerBoundsMin) * 0.5f;
    Vec2 offset = centre - world->GetCameraPos();
    const float distance_squared = Vec2::Dot(offset, offset);
    const float smooth_limit = MULTIPLAYER_CAMERA_MAX_SMOOTH_DISTANCE;
    if (distance_squared < smooth_limit * smooth_limit && distance_squared > 1.0f) {
        offset = offset * MULTIPLAYER_CAMERA_SMOOTHING;
    }
    world->SetCameraPos(world->GetCameraPos() + offset, false);
}

void DeathMatch::PlaceCameraOnPlayers()
{
    GameWorld* world = GetGameWorld();
    if (world == nullptr) {
        return;
    }
    bool first = true;
    for (ZEF::Entity* player : mPlayers) {
        if (player != nullptr) {
            AddToBox(mPlayerBoundsMin, mPlayerBoundsMax, player->GetPosition(), first);
            first = false;
        }
    }
    if (!first) {
        world->SetCameraPos(mPlayerBoundsMin + (mPlayerBoundsMax - mPlayerBoundsMin) * 0.5f, true);
    }
}

void DeathMatch::StepFreeCamera()
{
    GameWorld* world = GetGameWorld();
    const DebugSettings* debug = GetDebugSettings();
    const zoru::Keyboard* keyboard = zoru::IPlatform::Instance()->GetKeyboard();
    const bool wasd = !debug->mCameraIsLockedInGameplay || mPlayersRemovedForDebug;
    const Vec2 move = keyboard ? FreeCameraMove(*keyboard, wasd) : Vec2(0.0f, 0.0f);
    if (debug->mCameraFreeIsSmoothed) {
        mFreeCameraPos = mFreeCameraPos + move;
        world->MoveCameraBy((mFreeCameraPos - world->GetCameraPos()) * (1.0f / 60.0f));
    } else {
        if (move.x != 0.0f || move.y != 0.0f) {
            world->MoveCameraBy(move);
        }
        mFreeCameraPos = world->GetCameraCenter();
    }
    const Vec2 centre = world->GetCameraCenter();
    SetGameAudioListener(centre.x, centre.y);
}
