#pragma once
// GameGlobals: the game's context record, one process-wide instance created on first use and never
// destroyed. It holds the frame clock every cooldown reads, the game time, the pause state, the
// restart mode and the start-up flags that options set before the game starts.

#include "game/application/game_state/game_director.h"
#include "utils/math/aabb.h"
#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <optional>
#include <string>
#include <vector>

class GameDirector;
class Biome;
class DebugUI;
class GameLog;
class MagicNumbersImpl;
class MouseOverUtility;

// A plain player entity file that the next load of the first player reads in place of its save, and
// where that player starts. The developer's test-save browser fills it; empty in normal play.
struct PlayerFileOverride
{
    std::string file;
    // Kept for later choices when a save's name gives none; unset, the player's usual start.
    std::optional<kuvo::math::CVector2<float>> position;

    bool IsEmpty() const { return file.empty(); }
};

// What the debug views show of the running game: the music director writes each track it starts.
struct GameDebugRecord
{
    std::string music_name;
};

struct GameGlobals
{
    int32_t frame_number = 0;
    int32_t second_frame_counter = 0;
    float game_time = 0.0f;
    // Milliseconds the last rigid-body step took, written by the cell world's frame step.
    float physics_step_time = 0.0f;
    // Paused while above 0; created by InitGame.
    int32_t* pause_state = nullptr;
    // 0 none; 3 restart after clearing the saves; 4 the same into a daily run.
    int32_t restart_mode = 0;
    // 0 single player, 1 coop (more than one player lives).
    int32_t game_mode = 0;
    bool no_logo_splashes = false;
    // While set the application shows the test-save browser instead of starting the game.
    bool load_test_save = false;
    PlayerFileOverride player_file_override;
    bool recording_load_saved_scene = false;
    // Set for one frame's systems after RequestCameraSnap: the camera jumps to the player (a teleport, a
    // load) instead of gliding there.
    bool camera_snap = false;
    bool camera_snap_requested = false;
    // Coop respawns asked for by markers the players walked into; the second value is reset to -1 with
    // each. The respawn countdown (frames, -1 none) starts at 10 for a marker and at
    // COOP_RESPAWN_TIMER_FRAMES when a coop partner dies while another lives.
    int32_t coop_respawn_count = 0;
    int32_t coop_respawn_value = 0;
    int32_t coop_respawn_countdown = -1;
    // The world state's EVERYTHING_TO_GOLD, copied every frame: entities coming back with their area
    // turn to gold while it is set.
    bool everything_to_gold = false;
    // The cell world's active area (left, top, right, bottom, world pixels), copied by every frame step
    // from active_world_area_source, which the running world installs; what its readers get all frame.
    types::aabb active_world_area;
    std::function<types::aabb()> active_world_area_source;

    GameDebugRecord debug;

    // The on-screen game log and the mouse-over text (game_gui.h); owned by the UI root, null without it.
    GameLog* game_log = nullptr;
    MouseOverUtility* mouse_over = nullptr;
    // The developer debug interface (debug_ui_install.h), made with the application's globals before its
    // first world; null before and after it.
    DebugUI* debug_ui = nullptr;
    // The event scripts' director, made with the first world (InstallGameDirector) and kept.
    GameDirector* director = nullptr;
    // The areas the cell world generated this frame, for the director; filled by the world's step.
    std::vector<NewAreaRecord> new_areas;
    // Steps of the frame that belong to the scripts and the audio, run after the director's: the scripts'
    // time-outs, then the music director with 1/60 s. Installed by their wiring; empty ones are skipped.
    std::function<void()> script_timeouts;
    std::function<void(float dt)> music_step;

    // An ordinary (white) line into the game log; nothing without one.
    void GamePrint(const std::string& text);
    // A title and a description in the middle of the screen, for 240 frames once at the front.
    void GamePrintImportant(const std::string& title, const std::string& description);
    // The biome of the running world's terrain at the world position; null without a world or a biome.
    const Biome* GetBiomeAt(float x, float y) const;

    void RequestCameraSnap() { camera_snap_requested = true; }
    void RequestCoopRespawn();

    // The tunables, which load from their files here.
    MagicNumbersImpl* GetMagicNumbers();
    // Loads the tunables from their files and saves them back, so the save copy holds the merged values
    // a session starts with: at the start and again for every world that is loaded.
    void LoadTunables();
    // LoadTunables, creates the pause state and puts the image cache's change checks on frame_number
    // (the session's seed is chosen after it, by ChooseSessionSeed).
    void InitGame();
    // One game frame: the clocks, the camera-snap flag for this frame, with the world its active area,
    // the tunables' hot reload, the mouse-over text, once the world is loaded the director's step, then
    // the scripts' time-outs and the music, and with the world the world state's gold flag (until then
    // the loading thread is making the world state's entity).
    void Update(bool world_loaded);
    // Saves the tunables back and writes the pending statistics (and a finished daily run's files).
    void OnExit();
};

GameGlobals& GetGameGlobals();
// True while the pause state is above 0.
bool IsGamePaused();
// Paused, or the tunable DEBUG_PAUSE_SIMULATION on.
bool IsSimulationPaused();
// Neither the option that replays a saved scene nor the tunable that switches saving off is set.
bool IsSavingAllowed();

// [SECTION] World seed
// 0 until chosen.
uint32_t GetWorldSeed();
void SetWorldSeed(uint32_t seed);
// The seed from the platform's start seed (or the clock with DEBUG_ALWAYS_RANDOM_SEED); stores it.
uint32_t ChooseWorldSeed();
// The decimal number YYYYMMDD of the local date.
uint32_t DailyRunSeedFromDate();

// Prints "Setting random seed: <seed>" and seeds the C library's generator, the global Park-Miller
// generator and FastRand; the runner calls it once with the platform's seed.
void SeedGlobalRandomGenerators(unsigned int seed);
