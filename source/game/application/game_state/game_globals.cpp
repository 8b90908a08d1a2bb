/*
 * Does the once-a-frame upkeep of the shared GameGlobals record and picks the seeds a game runs
 * on. InitGame loads the tunables and makes the pause counter. Update then moves the clocks on and
 * passes the frame to the tunables, the director, the scripts' time-outs and the music, leaving
 * out what needs a world until one is loaded. OnExit saves the tunables and statistics. The record
 * and the world seed are plain process-wide state without locks.
 */
#include "game/application/game_state/game_globals.h"

#include "component_framework/entity_manager_templates.h"
#include "components/world_props/world_state_component.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/command_line.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "lua/script_update_context.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "ui/game_log.h"
#include "ui/mouse_over_utility.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/random/random_stream.h"
#include "zoru/fileio/image_cache.h"
#include "zoru/iplatform.h"

#include <cstdio>
#include <cstdlib>
#include <ctime>

namespace {

uint32_t gWorldSeed = 0;
// The tunables object counts as made once it was first asked for.
bool gMagicNumbersLoaded = false;

} // namespace

GameGlobals& GetGameGlobals()
{
    static GameGlobals* globals = new GameGlobals();
    return *globals;
}

MagicNumbersImpl* GameGlobals::GetMagicNumbers()
{
    // Update and OnExit leave the tunables alone until this has been called once.
    gMagicNumbersLoaded = true;
    return &GetMagicNumbersImpl();
}

bool IsGamePaused()
{
    const GameGlobals& globals = GetGameGlobals();
    // A null pointer, as before InitGame, counts as not paused.
    return globals.pause_state && *globals.pause_state > 0;
}

bool IsSimulationPaused()
{
    return IsGamePaused() || DEBUG_PAUSE_SIMULATION;
}

void GameGlobals::LoadTunables()
{
    GetMagicNumbers()->Load();
    GetMagicNumbers()->Save();
}

void GameGlobals::InitGame()
{
    LoadTunables();
    // A second call keeps the existing counter and its value, so pointers to it stay valid.
    if (!pause_state) {
        pause_state = new int32_t(0);
    }
    // Loaders that ask the image cache to look for changed files count its 60 frames on the game's clock.
    SetImageCacheFrameSource([] { return static_cast<int>(GetGameGlobals().frame_number); });
}

void GameGlobals::Update(bool world_loaded)
{
    ++frame_number;
    ++second_frame_counter;
    // The request is taken over and cleared here: a snap asked for later in the frame shows after
    // the next Update, and several requests merge into one.
    camera_snap = camera_snap_requested;
    camera_snap_requested = false;
    // Only the game time stops here; the frame counters above go on. Sixty running frames add one
    // second.
    if (!GetDebugSettings()->mPauseSimulation) {
        game_time += 1.0f / 60.0f;
    }
    if (world_loaded && active_world_area_source) {
        active_world_area = active_world_area_source();
    }
    if (gMagicNumbersLoaded) {
        GetMagicNumbers()->Update(1.0f / 60.0f);
    }
    if (mouse_over) {
        mouse_over->Refresh();
    }
    if (world_loaded) {
        if (director) {
            director->Step(new_areas);
        }
        // Cleared even without a director, or the list would keep growing; Step has already copied
        // the areas into its own queue.
        new_areas.clear();
    }
    if (script_timeouts) {
        script_timeouts();
    }
    if (music_step) {
        music_step(1.0f / 60.0f);
    }
    if (!world_loaded) {
        return;
    }
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* world_state = GetWorldStateEntity(entities);
    if (auto* state = entities && world_state ? entities->GetFirstComponent<WorldStateComponent>(world_state)
                                              : nullptr) {
        everything_to_gold = state->EVERYTHING_TO_GOLD;
    }
}

void GameGlobals::RequestCoopRespawn()
{
    if (game_mode == 1) {
        ++coop_respawn_count;
        coop_respawn_value = -1;
    }
    coop_respawn_countdown = 10;
}

namespace {

// The session's statistics files are named after this prefix; empty without a world state.
std::string SessionStatFile()
{
    const WorldStateComponent* component = GetWorldStateComponent();
    return component ? component->session_stat_file : "";
}

} // namespace

void GameGlobals::OnExit()
{
    if (gMagicNumbersLoaded) {
        GetMagicNumbers()->Save();
    }
    FlushStatsFiles();
    const DailyRunState& daily = GetDailyRunState();
    if (daily.on) {
        RecordDailyRun(daily.folder, daily.name, GetWorldSeed(), SessionStatFile());
    }
}

uint32_t GetWorldSeed()
{
    return gWorldSeed;
}

void SetWorldSeed(uint32_t seed)
{
    gWorldSeed = seed;
    // Every system's, step's and job's stream follows from the world's seed.
    kuvo::SeedRandomStreams(seed);
}

uint32_t ChooseWorldSeed()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (DEBUG_ALWAYS_RANDOM_SEED) {
        const uint32_t now = static_cast<uint32_t>(std::time(nullptr));
        // The clock replaces the platform's start seed before that is read below, so both cases
        // share the rest of the path.
        platform->SetStartSeed(now);
        SeedGlobalRandomGenerators(now);
        logger << "Fake seed: " << now << "\n";
    }
    const uint32_t s = platform->GetStartSeed();
    logger << "useed: " << s << "\n";
    kuvo::RandomGenerator generator;
    generator.SetSeed(static_cast<double>(s));
    // Unsigned arithmetic wraps, and the mask keeps bits 16 to 30, so 0 to 100 draws are
    // discarded. For s = 0: 12 * 214013 + 2531011 = 5099167, which shifts down to 77 skips.
    const int32_t mixed = static_cast<int32_t>((s ^ 12u) * 214013u + 2531011u);
    const int skips = ((mixed >> 16) & 32767) % 101;
    for (int i = 0; i < skips; ++i) {
        generator.Next();
    }
    // Only stores the seed; the random streams are seeded by SetWorldSeed.
    gWorldSeed = static_cast<uint32_t>(generator.Next() * 2147483646.0);
    return gWorldSeed;
}

uint32_t DailyRunSeedFromDate()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and tm_mon from 0: tm_mon 2 and tm_mday 5 add 300 + 5, so month and
    // day keep two digits each.
    return static_cast<uint32_t>((local.tm_year + 1900) * 10000 + (local.tm_mon + 1) * 100 + local.tm_mday);
}

void SeedGlobalRandomGenerators(unsigned int seed)
{
    std::printf("Setting random seed: %u\n", seed);
    std::srand(seed);
    SetGlobalRandomSeed(static_cast<double>(seed));
    SetFastRandSeed(static_cast<int>(seed));
}

void GameGlobals::GamePrint(const std::string& text)
{
    if (game_log) {
        game_log->AddLine(text, GameLogKind::kWhite);
    }
}

void GameGlobals::GamePrintImportant(const std::string& title, const std::string& description)
{
    if (game_log) {
        game_log->AddImportantMessage(title, description);
    }
}

bool IsSavingAllowed()
{
    return !GetGameGlobals().recording_load_saved_scene && !DEBUG_STREAMING_DISABLE_SAVING;
}
