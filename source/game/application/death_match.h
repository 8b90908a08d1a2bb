#pragma once
// DeathMatch: the game's application object. Init starts the game up to the first new or continued
// game (job pools, translations, the entity framework without its systems, the game globals and the
// world seed, the UI root); Update runs one frame in the fixed order of the session; Exit saves, stops
// the job pools and asks for a restart when one was requested.
//
// The world load and the start-up screens belong to later layers: they reach the application through
// the hooks below. Until a world is loaded a frame runs only what needs no world.

#include "component_framework/event_manager.h"
#include "game/application/frame_steps.h"
#include "game/application/ground_search.h"
#include "utils/math/vector2.h"
#include "zoru/iapplication.h"
#include "zoru/joystick.h"

#include <functional>
#include <string>
#include <vector>

namespace as {
class Sprite;
}
namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF
namespace grid {
class WorldTree;
}

// The design start of a new or loaded player; with DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND on and a
// coarse map, moved to the first non-empty area of its column (x truncated): 10 cells above the terrain's
// surface about that area's top (climbed out of a hill that rises over it, or down to a surface inside
// it), or without a terrain or a surface within reach, 10 cells above the area's top.
kuvo::math::CVector2<float> ChoosePlayerStart(const grid::WorldTree* tree, const CellOccupied& terrain);

// Where the arrow to a player off the screen goes: shown when the player lies outside the camera
// rectangle less 2 pixels at the sides and 34 at the top and bottom; placed at the player clamped 7
// pixels inside that band and turned from the camera centre towards the player (0 at the centre).
struct PlayerMarkerPose
{
    bool shown = false;
    kuvo::math::CVector2<float> position;
    float rotation = 0.0f;
};
PlayerMarkerPose PlayerMarkerPoseFor(const float camera_rect[4], const kuvo::math::CVector2<float>& player);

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
    // Starts and stops the delivery of entity destruction events to the application.
    void ListenToEntityEvents(ZEF::EventManager* events);

    // One slot per player; a slot becomes null when its entity is destroyed.
    std::vector<ZEF::Entity*>& GetPlayers() { return mPlayers; }

    // True once a world has been loaded (the loading hook sets it).
    bool IsWorldLoaded() const { return mWorldLoaded; }
    void SetWorldLoaded(bool loaded) { mWorldLoaded = loaded; }
    bool HasRunEnded() const { return mRunEnded; }
    // A player's entity went (null when unknown): tells the game, keeps a bones wand (single player),
    // mourns a coop partner, and with nobody left ends the run once (game-over screen, cue, music fade).
    // Nothing without a world state. player_death.cpp.
    void OnPlayerDeath(ZEF::Entity* entity, int player_index);
    // Where the last player died, and the camera centre then.
    kuvo::math::CVector2<float> GetDeathPosition() const { return mDeathPosition; }
    kuvo::math::CVector2<float> GetDeathCameraTarget() const { return mDeathCameraTarget; }
    void SetRunEnded(bool ended) { mRunEnded = ended; }
    // Scripts free the camera (GameSetCameraFree): the camera step then leaves it where scripts put it.
    void SetCameraFree(bool is_free) { mCameraFree = is_free; }
    // The free camera's light at the position, made from its entity file the first time; null when the
    // file gives none.
    ZEF::Entity* PlaceFreeCameraLight(const kuvo::math::CVector2<float>& at);
    int32_t GetFreeCameraLightId() const { return mFreeCameraLightId; }
    // [SECTION] Polymorph (player_polymorph.cpp)
    // The player's new form takes the slot, with the player's statistics, ten frames of protection and,
    // for a creature, the player's controls and light in place of its brain (while the design allows).
    void PolymorphEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity);
    // The slot goes to the restored player, who starts with ten frames of protection.
    void ReplacePlayerEntity(ZEF::Entity* old_entity, ZEF::Entity* new_entity);
    as::Sprite* GetUIRoot() const { return mUIRoot; }
    // The next update applies the cursor visibility again (after the cursor setting changed).
    void RefreshCursorVisibility() { mCursorRefresh = true; }

    // [SECTION] Player spawning (player_spawning.cpp)
    // One spawn pass: every empty slot whose gamepad is connected gets a player while none lives, a held
    // slot whose gamepad went away loses its player, and without any connected gamepad slot 0 is
    // loaded. `position`, when given, places a new player; `force_new` skips the player's save file.
    // While the developer toggle is on, the pass takes every player out instead. A pass that makes the
    // game coop says so in the game log.
    void SpawnPlayer(const kuvo::math::CVector2<float>* position, bool force_new);
    // Fills the slot: from the player's save file unless force_new (for slot 0 the game globals'
    // player-file override instead, when it is set: that file at its start), else the player the
    // developer toggle kept, else a new player from "data/entities/player.xml" (or, with random
    // starting items, "data/entities/player_rng_items.xml"), at the requested position when debugging,
    // else the first living player's, else the design start position. Every load empties the override.
    // Nothing while the players are taken out for debugging.
    void LoadPlayer(int slot, const kuvo::math::CVector2<float>* position, bool force_new);
    // The world load asks for a spawn pass this many frames after it finished.
    void RequestSpawnAfterLoad();
    // [SECTION] The developer toggle (player_debug_removal.cpp)
    // The application has its debug interface and the debug keys are on: the developer's return key
    // works, and a requested position places a loaded player.
    static bool IsDebugActive();
    // The return key: the first press takes every player out of the world, each kept in memory with its
    // inventory and state (and one life more, so that the death it goes through costs none); the next
    // press brings the first slot's player back at the position, unless a shift key is held.
    void ToggleDebugPlayerRemoval(const kuvo::math::CVector2<float>& world_position);
    int CountLivingPlayers() const;
    // Until the spawn after a load has run the camera is not on a player, so the world is not drawn,
    // unless the intro shows it.
    bool IsWorldDrawn() const;

protected:
    // Runs one step of the frame; true when the frame ends after it.
    virtual bool RunFrameStep(FrameStep step, float dt);

private:
    void RunFrameSteps(float dt);
    void UpdateCursorVisibility();
    void DrawCursor(zoru::IGraphics* graphics);
    bool RunScreenStep(FrameStep step);
    void StepDemoMode();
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
    // The joystick part of a spawn pass: loads, coop switch and the players of unplugged gamepads.
    void SpawnConnectedPlayers(const kuvo::math::CVector2<float>* position, bool force_new);
    // Serialises every player into its slot's snapshot and kills it.
    void TakePlayersOutForDebug();
    // The slot's kept player at p, when it has one, no player lives and no shift key is held; the
    // snapshot is then emptied. Null otherwise.
    ZEF::Entity* RestoreStoredPlayer(int slot, const kuvo::math::CVector2<float>& p);
    // The player entity file's new player at p, with the chunks east of the start on their way and,
    // the first time in a world, the yard and the start items.
    ZEF::Entity* LoadNewPlayer(ZEF::EntityManager* entities, const kuvo::math::CVector2<float>& p);
    // The number of held slots before the entity's (all of them when it holds none).
    int GetPlayerNumber(const ZEF::Entity* entity) const;

    as::Sprite* mUIRoot = nullptr;
    as::Sprite* mCursorSprite = nullptr;
    ZEF::EventManager* mEventManager = nullptr;
    ZEF::EntityManager* mEntityManager = nullptr;
    std::vector<ZEF::Entity*> mPlayers;
    bool mRunEnded = false;
    bool mListeningToJoysticks = false;
    bool mWorldLoaded = false;
    bool mCursorShown = false;
    bool mCursorRefresh = false;
    // Set in a frame where a start-up screen was answered: the game starts at the end of the screens.
    bool mScreenAnswered = false;
    // Spawn requests: every frame until a player is loaded, or once when the countdown steps from 1 to 0
    // (-1 or -2: none pending).
    bool mSpawnEveryFrame = true;
    int mSpawnCountdown = -1;
    bool mPlayersRemovedForDebug = false;
    // One snapshot per slot (the binary entity form) of the players the developer toggle took out;
    // empty when there is none.
    std::vector<std::string> mStoredPlayers;
    // The box of the living players' positions, rebuilt by every camera step.
    kuvo::math::CVector2<float> mPlayerBoundsMin;
    kuvo::math::CVector2<float> mPlayerBoundsMax;
    // The free camera's target; it follows the camera while the free camera is off.
    kuvo::math::CVector2<float> mFreeCameraPos;
    bool mCameraFree = false;
    // The entity id of the free camera's light, 0 until the free camera first ran.
    int32_t mFreeCameraLightId = 0;
    kuvo::math::CVector2<float> mDeathPosition;
    kuvo::math::CVector2<float> mDeathCameraTarget;
};

// [SECTION] Hooks of the later layers
// Starts a new or continued game behind the loading screen; by default nothing is loaded.
void SetStartNewGameHook(std::function<void(DeathMatch&)> hook);
void StartNewGameWithLoadingScreen(DeathMatch& application);
// The loaded world's part of the exit: `save` writes it while the job pools still run, `release` frees
// it once they have stopped. Unset: nothing is saved or freed.
struct WorldExitHooks
{
    std::function<void(DeathMatch&)> save;
    std::function<void()> release;
};
void SetWorldExitHooks(WorldExitHooks hooks);

// The menus' side of the application: the back action (opens the pause menu when it is closed, closes
// it when it is open) and whether the inventory screen is open. Unset: nothing happens, no inventory.
// The start-up screens answer 1 while they stay open; unset, they count as closed.
struct GameScreenHooks
{
    std::function<void()> menu_back;
    std::function<bool()> inventory_open;
    std::function<int()> test_save_chooser;
    std::function<int()> release_notes;
    std::function<int()> old_savegame_prompt;
    std::function<int()> autosave_prompt;
    // Opens the replay clip editor for its key and gamepad button; unset: the editor itself.
    std::function<void()> open_replay_editor;
};
// The answered old-savegame prompts, which the world loader reads.
int GetAnsweredOldSavegamePrompts();
// Start-up screens that the next frames show; set by the start-up (and by tests).
void SetStartupScreensPending(bool release_notes, bool old_savegame_prompt);
// The autosave notice at the next frames (set by the start-up when the last session was cut short).
void SetAutosaveNoticePending(bool pending);
void SetGameScreenHooks(GameScreenHooks hooks);
const GameScreenHooks& GetGameScreenHooks();

// The player-death handling, with the entity and its former slot.
void SetPlayerDeathHook(std::function<void(DeathMatch&, ZEF::Entity*, int)> hook);

// True when a joystick reports itself connected.
bool IsAnyGamepadConnected();

// The lines the constructor logs: the operating-system release, the processor count and the CPU
// feature flags.
void LogPlatformInformation();
