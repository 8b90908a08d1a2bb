#pragma once
// The scripts' shared random generator, seen from the game: each game start seeds it anew.

#include <cstdint>

// Seeds the one generator that Random, RandomDistribution and RandomDistributionf draw from, by the
// position rule at (129, 4385) with the world seed. Main thread (or the loading job), like the draws.
void SeedScriptRandomForGame(uint32_t world_seed);
