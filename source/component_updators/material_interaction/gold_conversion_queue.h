#pragma once
// The gold queue: corners of 128 x 128 cell blocks waiting to turn to gold, filled when the whole world
// is turned to gold and drained one block a frame, newest first, by the material conversion system
// whether or not any converter exists. Not saved. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <vector>

namespace grid {
class GridWorld;
}

// The side of a queued block (cells).
constexpr int32_t kGoldBlockSize = 128;

std::vector<kuvo::math::CVector2<int>>& GetGoldConversionQueue();
// Takes the last queued block off the queue and converts it; nothing when the queue is empty.
void ConvertNextGoldBlock(grid::GridWorld* world);
// Every existing cell of the block becomes "gold_static" when it is static ground, else "gold". Without
// either material nothing is converted and an error is logged.
void ConvertBlockToGold(grid::GridWorld* world, int32_t x, int32_t y, int32_t width, int32_t height);
