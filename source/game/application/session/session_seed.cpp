#include "game/application/session/session_seed.h"

#include "game/application/game_state/command_line.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/world/stream_info.h"
#include "persistence/magic_numbers.h"
#include "utils/logger/logger.h"

void ChooseSessionSeed()
{
    if (GetWorldSeed() != 0) {
        return;
    }
    uint32_t seed = WORLD_SEED != 0 ? WORLD_SEED : ChooseWorldSeed();
    DailyRunState& daily = GetDailyRunState();
    if (daily.on) {
        seed = DailyRunSeedFromDate();
    }
    if (STREAMING_PERSISTENT_WORLD) {
        const uint32_t chosen = seed;
        seed = ReadStreamInfo(seed);
        // A saved game of another world (a normal game, an earlier day's run) is no run of this day:
        // recorded as one it would fill the day's table with another game, and replaced unasked it would
        // be lost. It continues as what it is; the pause menu's daily run asks, then replaces it.
        if (daily.on && seed != chosen) {
            daily.on = false;
            daily.saved_game_kept = true;
            logger << "-daily_run: the saved game (world " << seed << ") continues; the day's world "
                   << chosen << " starts from the pause menu's daily run, which replaces it\n";
        }
    }
    SetWorldSeed(seed);
    logger << "World seed: " << seed << "\n";
}
