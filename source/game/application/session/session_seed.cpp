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
    if (GetDailyRunState().on) {
        seed = DailyRunSeedFromDate();
    }
    if (STREAMING_PERSISTENT_WORLD) {
        seed = ReadStreamInfo(seed);
    }
    SetWorldSeed(seed);
    logger << "World seed: " << seed << "\n";
}
