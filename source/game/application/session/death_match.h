#pragma once
// DeathMatch: the game's application object. Init starts the game up to the first new or continued
// game (job pools, translations, the entity framework without its systems, the game globals and the
// world seed, the UI root); Update runs one frame in the fixed order of the session; Exit saves, stops
// the job pools and asks for a restart when one was requested.
//
// The world load and the loading screen belong to later layers: they reach the application through
// the hooks of session_hooks.h. Until a world is loaded a frame runs only what needs no world.

#include "component_framework/event_manager.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/player/player_slots.h"
#include "utils/math/vector2.h"
#include "zoru/iapplication.h"
#include "zoru/joystick.h"

#include <functional>
#include <string>
#include <vector>

namespace as {
class Sprite;
}
class DebugUI;
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
namespace grid {
class WorldTree;
}

class DeathMatch : public zoru::DefaultApplication, public zoru::IJoystickListener, public ZEF::IEventListener
{
public:
    DeathMatch();
    ~DeathMatch() override;

    void Init() override;
    void Update(float dt) override;
    void Draw(zoru::IGraphics* graphics) override;
    void Exit() override;
    bool IsDead() override { return false; }

    void OnKeyDown(int key, int keycode) override;
    // Mouse input and released keys count as a player's presence: the demo mode's idle time restarts.
    void MouseMove(const zoru::MousePos& pos) override;
    void MouseButtonDown(const zoru::MousePos& pos, int button) override;
    void MouseButtonUp(const zoru::MousePos& pos, int button) override;
    void OnKeyUp(int key, int keycode) override;
    // A gamepad plugged in asks the player slots for a join (player_slots.h).
    void OnJoystickConnected(zoru::Joystick* joystick) override;
    void OnJoystickDisconnected(zoru::Joystick* joystick) override;
    // A gamepad's start button is the menus' back action; its button 25 opens the replay editor unless the
    // inventory screen is open.
    void OnJoystickButtonDown(zoru::Joystick* joystick, int button) override;
    // Starts or stops the gamepads' delivery of their buttons to the game.
    void ListenToJoysticks(bool listen);
    // Losing the focus opens the pause menu; regaining it closes the menu that the loss opened.
    void OnWindowFocusChanged(bool focused) override;
    // A destroyed player entity empties its slot and runs the player-death handling; never claims
    // the event.
    bool HandleEvent(const ZEF::EntityEvent& event) override;
    // Starts and stops the delivery of entity destruction events to the application (the world load
    // starts it; the same manager again replaces the registration).
    void ListenToEntityEvents(ZEF::EventManager* events);

    // The session's players and their lives (player_slots.h).
    PlayerSlots& GetPlayerSlots() { return mSlots; }
    // The load's slots: four players with their colours, and a place in the off-screen marker list for
    // each (a list never shrinks).
    void PrepareForLoad();
    // One arrow per slot, null while its player is on the screen (the camera step keeps them).
    const std::vector<as::Sprite*>& GetPlayerMarkers() const { return mPlayerMarkers; }
    std::vector<ZEF::Entity*>& GetPlayers() { return mSlots.GetPlayers(); }

    // True once a world has been loaded (the loading hook sets it).
    bool IsWorldLoaded() const { return mWorldLoaded; }
    void SetWorldLoaded(bool loaded) { mWorldLoaded = loaded; }
    bool HasRunEnded() const { return mSlots.HasRunEnded(); }
    void OnPlayerDeath(ZEF::Entity* entity, int player_index) { mSlots.OnPlayerDeath(entity, player_index); }
    kuvo::math::CVector2<float> GetDeathPosition() const { return mSlots.GetDeathPosition(); }
    kuvo::math::CVector2<float> GetDeathCameraTarget() const { return mSlots.GetDeathCameraTarget(); }
    void SetRunEnded(bool ended) { mSlots.SetRunEnded(ended); }
    // Scripts free the camera (GameSetCameraFree): the camera step then leaves it where scripts put it.
    void SetCameraFree(bool is_free) { mCameraFree = is_free; }
    // The free camera's light at the position, made from its entity file the first time; null when the
    // file gives none.
    ZEF::Entity* PlaceFreeCameraLight(const kuvo::math::CVector2<float>& at);
    int32_t GetFreeCameraLightId() const { return mFreeCameraLightId; }
    void PolymorphEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity)
    {
        mSlots.PolymorphEntity(old_entity, new_entity);
    }
    void ReplacePlayerEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity)
    {
        mSlots.ReplacePlayerEntity(old_entity, new_entity);
    }
    as::Sprite* GetUIRoot() const { return mUIRoot; }
    // The next update applies the cursor visibility again (after the cursor setting changed).
    void RefreshCursorVisibility() { mCursorRefresh = true; }

    void SpawnPlayer(const kuvo::math::CVector2<float>* position, bool force_new)
    {
        mSlots.SpawnPlayer(position, force_new);
    }
    void LoadPlayer(int slot, const kuvo::math::CVector2<float>* position, bool force_new)
    {
        mSlots.LoadPlayer(slot, position, force_new);
    }
    void RequestSpawnAfterLoad() { mSlots.RequestSpawnAfterLoad(); }
    // The debug interface the load took from the game globals (the slots hold it); null before a load.
    void SetDebugUI(DebugUI* ui) { mSlots.SetDebugUI(ui); }
    DebugUI* GetDebugUI() const { return mSlots.GetDebugUI(); }
    bool IsDebugActive() const { return mSlots.IsDebugActive(); }
    void ToggleDebugPlayerRemoval(const kuvo::math::CVector2<float>& world_position)
    {
        mSlots.ToggleDebugPlayerRemoval(world_position);
    }
    int CountLivingPlayers() const { return mSlots.CountLivingPlayers(); }

protected:
    // Runs one step of the frame; true when the frame ends after it.
    virtual bool RunFrameStep(FrameStep step, float dt);

private:
    void RunFrameSteps(float dt);
    void UpdateCursorVisibility();
    void DrawCursor(zoru::IGraphics* graphics);
    bool RunScreenStep(FrameStep step);
    void StepDemoMode();
    // Starts a new or continued game behind the loading screen (session_hooks.h); by default nothing is
    // loaded.
    void StartNewGameWithLoadingScreen();
    // The spawning step of the frame: the countdown, then the every-frame request; only with a world.
    void StepSpawning();
    // [SECTION] The camera step (camera_step.cpp): the camera follows the player's desired position,
    // else the box of the living players, else the free developer camera's keys.
    void UpdateCamera();
    void FollowPlayerBox();
    // The camera straight onto the centre of the living players' box, no easing: the first frame
    // that shows a new player shows it in place.
    void PlaceCameraOnPlayers();
    void StepFreeCamera();
    void StepDeathCamera();
    void StepFreeCameraLight();
    void StepPlayerMarkers(int living);

    as::Sprite* mUIRoot = nullptr;
    as::Sprite* mCursorSprite = nullptr;
    ZEF::EventManager* mEventManager = nullptr;
    ZEF::EntityManager* mEntityManager = nullptr;
    PlayerSlots mSlots;
    bool mListeningToJoysticks = false;
    bool mWorldLoaded = false;
    bool mCursorShown = false;
    bool mCursorRefresh = false;
    // Set in a frame where a start-up screen was answered: the game starts at the end of the screens.
    bool mScreenAnswered = false;
    // The box of the living players' positions, rebuilt by every camera step.
    kuvo::math::CVector2<float> mPlayerBoundsMin;
    kuvo::math::CVector2<float> mPlayerBoundsMax;
    // The free camera's target; it follows the camera while the free camera is off.
    kuvo::math::CVector2<float> mFreeCameraPos;
    bool mCameraFree = false;
    // The entity id of the free camera's light, 0 until the free camera first ran.
    int32_t mFreeCameraLightId = 0;
    // The arrows to players off the screen, by slot; the world's overlay layer owns them.
    std::vector<as::Sprite*> mPlayerMarkers;
};
