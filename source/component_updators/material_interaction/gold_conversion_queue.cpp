/*
 * Hands out one shared list of block corners and turns blocks of cells to gold:
 * ConvertNextGoldBlock takes one corner per call and leaves the cell work to ConvertBlockToGold,
 * which can also be called directly with another size.
 */
#include "component_updators/material_interaction/gold_conversion_queue.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"

std::vector<kuvo::math::CVector2<int>>& GetGoldConversionQueue()
{
    // Built on the first call; the reference returned is to this one vector, so callers push and
    // pop on the same queue.
    static std::vector<kuvo::math::CVector2<int>> queue;
    return queue;
}

void ConvertNextGoldBlock(grid::GridWorld* world)
{
    std::vector<kuvo::math::CVector2<int>>& queue = GetGoldConversionQueue();
    if (queue.empty()) {
        return;
    }
    const kuvo::math::CVector2<int> corner = queue.back();
    queue.pop_back();
    ConvertBlockToGold(world, corner.x, corner.y, kGoldBlockSize, kGoldBlockSize);
}

void ConvertBlockToGold(grid::GridWorld* world, int32_t x, int32_t y, int32_t width, int32_t height)
{
    CellFactory* factory = world ? world->GetCellFactory() : nullptr;
    if (!factory) {
        return;
    }
    const int32_t gold = factory->GetType("gold");
    const int32_t gold_static = factory->GetType("gold_static");
    if (gold < 0 || gold_static < 0) {
        logger_error << "ConvertBlockToGold() - no gold or gold_static material, the block stays as it is\n";
        return;
    }
    GridChunkMap* map = world->GetChunkMap();
    for (int32_t row = y; row < y + height; ++row) {
        for (int32_t column = x; column < x + width; ++column) {
            grid::ICell* cell = map->GetCell(column, row);
            if (cell) {
                // IsStatic() is read while the old cell still exists, because CreateCell puts the
                // new one in its place.
                world->CreateCell(column, row, cell->IsStatic() ? gold_static : gold, true);
            }
        }
    }
}
