/*
 * Settles the world seed once: a nonzero seed already set stays, otherwise each later source
 * overrides the earlier ones.
 */
#include "game/application/session_seed.h"

#include "game/application/command_line.h"
#include "game/application/game_globals.h"
#include "game/application/stream_info.h"
#include "persistence/magic_numbers.h"
#include "utils/logger/logger.h"

void ChooseSessionSeed()
{
    if (GetWorldSeed() != 0) {
        return;
    }
    uint32_t seed = WORLD_SEED != 0 ? WORLD_SEED : ChooseWorldSeed();
    if (GetDailyRunState().on) {
        seed = DailyRunSeedFromDate();
    }
    if (STREAMING_PERSISTENT_WORLD) {
        // ReadStreamInfo receives the seed picked so far, and its answer replaces even the daily
        // one.
        seed = ReadStreamInfo(seed);
    }
    SetWorldSeed(seed);
    logger << "World seed: " << seed << "\n";
}
