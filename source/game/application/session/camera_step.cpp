// The application's camera step, once a frame after the tweens: it decides the camera centre (the
// player's desired camera position, the box of the living players, the death camera after the run
// ended, or the free developer camera with its light) and places the audio listener and the markers
// that point to players off the screen.

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/player/platform_shooter_player_component.h"
#include "debug/debug_settings.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/session/death_match.h"
#include "game/application/session/player_marker.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/world/game_world.h"
#include "game/application/world/iworld_rendering.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "persistence/magic_numbers.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <cmath>
#include <string>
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

constexpr const char* kFreeCameraLightFile = "data/entities/_debug/free_camera_light.xml";
constexpr const char* kPlayerMarkerFile = "data/temp/deathmatch_marker.png";
// The death camera eases by its rate times the frame's time: the game's fixed frame, not the clock's,
// so that a replay follows the same course.
constexpr float kFrameSeconds = 1.0f / 60.0f;
constexpr float kDeathCameraRate = 0.15f;   // of the way per second, towards above the death point
constexpr float kRagdollCameraRate = 5.0f;  // of the way per second, after a flung ragdoll
constexpr float kDeathCameraRise = 64.0f;   // world pixels above the death camera target
constexpr float kRagdollNearest = 50.0f;    // world pixels: a ragdoll this close to the death stays
constexpr float kRagdollFarthest = 1024.0f; // world pixels: one this far is another run's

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

// The slot's listed arrow while the layer still holds it under the slot's name. The layer may have gone
// with its world, deleting the arrow, so the entry is only compared with the layer's children, never
// read itself.
as::Sprite* HeldMarker(const as::Sprite& layer, const as::Sprite* listed, size_t slot)
{
    if (listed == nullptr) {
        return nullptr;
    }
    for (as::DisplayObjectContainer* child : layer.GetChildren()) {
        auto* sprite = dynamic_cast<as::Sprite*>(child);
        if (sprite != nullptr && sprite == listed) {
            return sprite->GetName() == PlayerMarkerName(slot) ? sprite : nullptr;
        }
    }
    return nullptr;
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
    for (ZEF::Entity* player :
         mSlots.ArePlayersRemovedForDebug() ? std::vector<ZEF::Entity*>() : mSlots.GetPlayers()) {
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
    // After the run a developer with the debug keys still follows the box (unless filming a trailer).
    const bool box_after_run = mSlots.IsDebugActive() && !debug->mTrailerMode;
    if (box_seen && shooter == nullptr && (!mSlots.HasRunEnded() || box_after_run)) {
        FollowPlayerBox();
        const Vec2 at = world->GetCameraPos();
        SetGameAudioListener(at.x, at.y);
        return;
    }
    // With more than one player the box leads: the player system stops moving a player's desired
    // position then, and starting each frame from that stale point the box's easing would never get
    // further than a quarter of the way.
    if (shooter != nullptr && mSlots.CountLivingPlayers() <= 1 && !mSlots.HasRunEnded() &&
        !debug->mCameraIsLockedInGameplay) {
        world->SetCameraPos(IntroBlendedCamera(shooter->mDesiredCameraPos), false);
    }
    int living = 0;
    for (ZEF::Entity* player : mSlots.GetPlayers()) {
        if (player == nullptr) {
            continue;
        }
        AddToBox(mPlayerBoundsMin, mPlayerBoundsMax, player->GetPosition(), living == 0);
        ++living;
    }
    if (living > 1) {
        FollowPlayerBox();
    }
    if (!mSlots.ArePlayersRemovedForDebug()) {
        mFreeCameraPos = world->GetCameraPos();
    }
    StepFreeCameraLight();
    if (mSlots.ArePlayersRemovedForDebug() ||
        (debug->mCameraIsLockedInGameplay && debug->mAllowCameraMoveWhenLocked)) {
        StepFreeCamera();
    } else {
        if (mSlots.HasRunEnded() && !debug->mCameraIsLockedInGameplay) {
            StepDeathCamera();
        }
        const Vec2 centre = world->GetCameraCenter();
        SetGameAudioListener(centre.x, centre.y);
    }
    CAMERA_IS_FREE = living == 0;
    StepPlayerMarkers(living);
}

// The run is over: the camera creeps to above where it looked at the death, or follows the player's
// ragdoll quickly once a blast has flung it clear of the death point.
void DeathMatch::StepDeathCamera()
{
    GameWorld* world = GetGameWorld();
    const Vec2 at = world->GetCameraPos();
    const Vec2 death_target = mSlots.GetDeathCameraTarget();
    Vec2 target(death_target.x, death_target.y - kDeathCameraRise);
    float rate = kDeathCameraRate;
    if (ZEF::Entity* ragdoll = GetGlobalEntityManager()->GetClosestWithTag(at, "player_ragdoll", nullptr)) {
        const Vec2 from_death = ragdoll->GetPosition() - mSlots.GetDeathPosition();
        const float distance = std::sqrt(Vec2::Dot(from_death, from_death));
        if (distance > kRagdollNearest && distance < kRagdollFarthest) {
            target = ragdoll->GetPosition();
            rate = kRagdollCameraRate;
            mSlots.SetDeathCameraTarget(target);
        }
    }
    world->SetCameraPos(at + (target - at) * (rate * kFrameSeconds), false);
}

// The free camera's light shines while the players are out for debugging, or always with camera_light.
void DeathMatch::StepFreeCameraLight()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* light = mFreeCameraLightId != 0 ? entities->GetEntity(mFreeCameraLightId) : nullptr;
    if (light == nullptr) {
        return;
    }
    entities->SetAllComponentsEnabled(light,
                                      GetDebugSettings()->camera_light || mSlots.ArePlayersRemovedForDebug());
}

ZEF::Entity* DeathMatch::PlaceFreeCameraLight(const Vec2& at)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* light = mFreeCameraLightId != 0 ? entities->GetEntity(mFreeCameraLightId) : nullptr;
    if (light == nullptr) {
        light = LoadEntity(kFreeCameraLightFile, entities, at);
        if (light == nullptr) {
            return nullptr;
        }
        // A developer's light, never part of the world's saves.
        light->mSerialize = false;
        mFreeCameraLightId = light->mId;
    }
    light->SetPosition(at);
    return light;
}

// One arrow per slot of the marker list whose player is off the screen while others live. The arrows are
// children of the world's overlay layer, so a layer that went with its world takes them along.
void DeathMatch::StepPlayerMarkers(int living)
{
    GameWorld* world = GetGameWorld();
    IWorldRendering* rendering = world->GetRendering();
    as::Sprite* layer = rendering ? rendering->GetOverlayLayer() : nullptr;
    if (layer == nullptr) {
        return;
    }
    const bool markers_shown = living > 1 && !GetDebugSettings()->mTrailerMode;
    const std::vector<ZEF::Entity*>& players = mSlots.GetPlayers();
    const size_t slots = std::min(players.size(), mPlayerMarkers.size());
    for (size_t slot = 0; slot < slots; ++slot) {
        as::Sprite* marker = HeldMarker(*layer, mPlayerMarkers[slot], slot);
        mPlayerMarkers[slot] = marker;
        const ZEF::Entity* player = players[slot];
        const PlayerMarkerPose pose =
            player ? PlayerMarkerPoseFor(world->GetCamera().rect, player->GetPosition()) : PlayerMarkerPose();
        if (!markers_shown || !pose.shown) {
            delete marker;
            mPlayerMarkers[slot] = nullptr;
            continue;
        }
        if (marker == nullptr) {
            marker = CreateShadedSprite(kPlayerMarkerFile, 0, 0);
            if (marker == nullptr) {
                continue;
            }
            marker->SetName(PlayerMarkerName(slot));
            marker->centre_offset = Vec2(marker->GetTextureSize().x * 0.5f, 0.0f);
            layer->AddChild(marker);
            mPlayerMarkers[slot] = marker;
        }
        marker->SetPosition(pose.position.x, pose.position.y);
        marker->SetRotation(pose.rotation);
    }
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
    for (ZEF::Entity* player : mSlots.GetPlayers()) {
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
    const bool wasd = !debug->mCameraIsLockedInGameplay || mSlots.ArePlayersRemovedForDebug();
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
    PlaceFreeCameraLight(world->GetCameraPos());
    const Vec2 centre = world->GetCameraCenter();
    SetGameAudioListener(centre.x, centre.y);
}
