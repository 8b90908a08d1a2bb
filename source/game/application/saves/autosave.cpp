#include "game/application/saves/autosave.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/saves/autosave_set.h"
#include "game/application/saves/entity_saves.h"
#include "game/application/saves/save_clearing.h"
#include "game/application/world/game_world.h"
#include "game/application/world/stream_info.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/translations.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/disk_stream.h"
#include "zoru/fileio/file_system.h"

#include <chrono>
#include <cmath>

namespace {

constexpr float kFramesPerSecond = 60.0f;

int32_t gFramesSinceSave = 0;
bool gSessionMarked = false;
bool gEndedRunForgotten = false;

bool IsAutosaveDue(const AutosaveSession& session)
{
    if (!DEBUG_ENABLE_AUTOSAVE || !IsSavingAllowed() || !session.world_loaded || !GetGameWorld() ||
        session.run_ended || session.intro_running || !session.players_placed) {
        return false;
    }
    const float interval = std::isfinite(AUTOSAVE_INTERVAL_SECONDS) && AUTOSAVE_INTERVAL_SECONDS >= 1.0f
                               ? AUTOSAVE_INTERVAL_SECONDS
                               : 60.0f;
    return static_cast<float>(gFramesSinceSave) >= interval * kFramesPerSecond;
}

bool HasLivingPlayer(const std::vector<ZEF::Entity*>& players)
{
    for (ZEF::Entity* player : players) {
        if (player && !player->IsKilled()) {
            return true;
        }
    }
    return false;
}

void TellPlayer(const char* key)
{
    const std::string text = GetTranslations().Translate(key);
    GetGameGlobals().GamePrint(text);
    logger << "Game log: " << text << "\n";
}

// An ended run cannot be continued (its saves go at the quit): its set goes at once, so that a kill
// before the quit does not bring the run back. The next start then finds no set and begins anew.
void ForgetEndedRun()
{
    if (gEndedRunForgotten || DEBUG_NO_SAVEGAME_CLEAR_ON_GAME_OVER || IsDebugModeActive() ||
        !IsSavingAllowed()) {
        return;
    }
    gEndedRunForgotten = true;
    DeleteAutosaveSet();
    MarkRunEnded();
    logger << "The run has ended: its autosave goes\n";
}

} // namespace

void StepAutosave(const AutosaveSession& session)
{
    gFramesSinceSave += 1;
    if (session.run_ended) {
        ForgetEndedRun();
        return;
    }
    if (!IsAutosaveDue(session) || !HasLivingPlayer(session.players)) {
        return;
    }
    gFramesSinceSave = 0;
    WriteAutosave(session.players);
}

bool WriteAutosave(const std::vector<ZEF::Entity*>& players)
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        return false;
    }
    const int64_t frame = GetGameGlobals().frame_number;
    logger << "Autosaving at frame " << frame << "\n";
    // The play stops while the set is written, so the log says for how long.
    const auto started = std::chrono::steady_clock::now();
    const uint64_t failed_before = zoru::platform_impl::GetFailedWriteCount();
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    int number = 0;
    for (ZEF::Entity* player : players) {
        if (player && !player->IsKilled()) {
            SavePlayer(player, number++, entities);
        }
    }
    SaveWorldState(entities);
    bool written = world->WriteStreamFilesKeepingWorld();
    GetStreamInfo().world_seed = GetWorldSeed();
    GetStreamInfo().saved_chunks =
        world->GetGridWorld().GetThreadImpl()->GetChunkStreaming().saves->GetSavedKeys();
    written = SaveStreamInfo() && written;
    // The list is the world's queue of backgrounds to place: the running world has them all already.
    GetStreamInfo().backgrounds.clear();
    written = written && zoru::platform_impl::GetFailedWriteCount() == failed_before;
    if (!written || !TakeAutosaveSet(frame)) {
        logger_error << "Autosave at frame " << frame
                     << " failed: the disk took only part of it; the previous save is kept\n";
        TellPlayer("$log_autosave_failed");
        return false;
    }
    const auto took =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - started);
    logger << "Autosaved at frame " << frame << " in " << took.count() << " ms\n";
    return true;
}

void BeginAutosaveSession()
{
    gFramesSinceSave = 0;
    gEndedRunForgotten = false;
    gSessionMarked = IsSavingAllowed();
    if (gSessionMarked) {
        MarkSessionRunning();
    }
}

void EndAutosaveSession(bool written_whole)
{
    if (!gSessionMarked) {
        return;
    }
    gSessionMarked = false;
    const int64_t frame = GetGameGlobals().frame_number;
    if (written_whole) {
        logger << "Autosaving the quit's save at frame " << frame << "\n";
    }
    if (!written_whole || !TakeAutosaveSet(frame)) {
        logger_error << "The quit's save could not be written whole; the next start continues from the "
                        "last autosave\n";
        return;
    }
    // Once its quit's save is the set the session has ended cleanly: the marker goes before the log
    // says the save was taken, so a kill after that line never leaves the session looking unfinished.
    ClearSessionRunning();
    ClearRunEnded();
    logger << "Autosaved the quit's save at frame " << frame << "\n";
}

namespace {

const char* gNoticeKey = kNoticeFromAutosave;

bool HasSavedWorldState()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    if (!files) {
        files = zoru::GetFileSystemSingleton();
    }
    return files && files->DoesExist(kWorldStateSaveFile);
}

} // namespace

const char* ContinueOutcomeNoticeKey()
{
    if (IsRunMarkedEnded()) {
        return kNoticeAnew;
    }
    if (CheckAutosaveSet().whole) {
        return kNoticeFromAutosave;
    }
    // Without a whole set the game goes on from the save folder, which holds a game only with its world
    // state: a session killed before its first save left none, and a new game begins.
    return HasSavedWorldState() ? kNoticeFromSave : kNoticeAnew;
}

bool IsAutosaveNoticeDue()
{
    RemoveUnfinishedAutosaveSet();
    if (!IsSavingAllowed() || !IsSessionMarkedRunning()) {
        return false;
    }
    // The notice says what its OK will do, never a continue that cannot happen.
    gNoticeKey = ContinueOutcomeNoticeKey();
    logger << "The last session did not end cleanly; the notice says " << gNoticeKey << "\n";
    return true;
}

const char* AutosaveNoticeKey()
{
    return gNoticeKey;
}

// A set that cannot be continued costs only itself: the save folder's own files (the last quit's save
// and whatever the killed session wrote after it) are what the game continues from then, never deleted.
void ContinueFromAutosave()
{
    if (IsRunMarkedEnded()) {
        logger << "The run had ended before the kill; the game starts anew\n";
        DeleteSaveFiles();
        return;
    }
    AutosaveSetInfo info;
    if (RestoreAutosaveSet(info)) {
        logger << "Continuing from the autosave of frame " << info.frame << " (" << info.files
               << " files, all whole)\n";
        SetContinuedFromAutosave(true);
        return;
    }
    SetContinuedFromAutosave(false);
    if (info.whole) {
        // The set is sound but could not be copied back (a full disk): it stays for the next start.
        logger_error << "The autosave of frame " << info.frame
                     << " could not be put back; it is kept, and the game continues from the save folder\n";
        TellPlayer("$log_autosave_not_restored");
        return;
    }
    if (MoveAutosaveSetAside()) {
        logger_error << "The autosave set cannot be continued (" << info.fault
                     << "): moved aside as autosave.damaged; the game continues from the save folder\n";
        TellPlayer("$log_autosave_damaged");
        return;
    }
    logger << "No autosave set to continue from; the game continues from the save folder\n";
}
