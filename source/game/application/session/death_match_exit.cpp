// The game application's exit: statistics, the world's saves, the job pools and a requested restart.
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager.h"
#include "component_framework/killed_entity_sweep.h"
#include "debug/debug_settings.h"
#include "debug/profiler/debug_overlays.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/job_pools.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/saves/save_clearing.h"
#include "game/application/session/death_match.h"
#include "game/application/session/relaunch.h"
#include "game/application/session/session_hooks.h"
#include "game/application/start/intro_movie.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "lua/script_gui.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/store_achievements.h"
#include "utils/logger/logger.h"

namespace {

constexpr int32_t kRestartKeepWorld = 2; // the restart mode that saves and continues the same world
constexpr const char* kGenomeRelationsFile = "data/genome_relations.csv";

} // namespace

void DeathMatch::Exit()
{
    if (!mWorldLoaded) {
        // A load still running finishes on its pool before anything goes that it adds to: it registers
        // listeners with the event manager the steps below take listeners off.
        StopGameJobPools();
    }
    // The overlays' texts and menu go while the GUI and the sprites they use are still there, and the
    // debug layer's capture tool while the graphics device is: its closing autoshot reads the screen.
    GetDebugOverlays().CloseAll();
    ShutdownDebugLayer();
    // The world's release destroys the players too; that is no death.
    ListenToEntityEvents(nullptr);
    StopIntroMovie();
    GameGlobals& globals = GetGameGlobals();
    globals.OnExit();
    // The device stops before anything its callback renders goes.
    ShutdownGameAudio();
    // Scripts' interface contexts go while the game mouse they listen to is still there.
    SetScriptGui(nullptr);
    if (!mWorldLoaded) {
        // The pools stopped above: no worker is left when the program's statics (the platform among
        // them) are destroyed.
        ShutdownStore();
        zoru::DefaultApplication::Exit();
        return;
    }
    SaveGameStats();
    if (GetSessionHooks().world_exit.save) {
        GetSessionHooks().world_exit.save(*this);
    }
    // The save killed the entities it wrote (the trees' sprites own their textures); no frame follows
    // to destroy them.
    ZEF::DestroyAllKilledEntities(GetGlobalEntityManager());
    // Path searches on the job pools read the herd table, so the pools stop before it is read anew.
    StopGameJobPools();
    // A restart that keeps the world reads the herd relations once more with its save, as a world
    // load does.
    if (globals.restart_mode == kRestartKeepWorld) {
        logger << "Loading genome_relations\n";
        Genome_LoadFromAFile(kGenomeRelationsFile);
    }
    if (GetSessionHooks().world_exit.release) {
        GetSessionHooks().world_exit.release();
    }
    // Components removed in the last frame wait for the end of a system pass that a quit between frames
    // (a signal's) never reaches.
    ZEF::FlushDeferredComponentDeletes();
    ShutdownStore();
    zoru::DefaultApplication::Exit();
    // An ended run cannot be continued: its saves go.
    if (mSlots.HasRunEnded() && !DEBUG_NO_SAVEGAME_CLEAR_ON_GAME_OVER && !IsDebugModeActive() &&
        IsSavingAllowed()) {
        DeleteSaveFiles();
    }
    if (globals.restart_mode == 0) {
        return;
    }
    if (globals.restart_mode == 3 || globals.restart_mode == 4) {
        DeleteSaveFiles();
    }
    if (globals.restart_mode == 4) {
        logger << "Doing daily run!\n";
    }
    SetPendingRelaunch(RestartArguments(globals.restart_mode));
}
