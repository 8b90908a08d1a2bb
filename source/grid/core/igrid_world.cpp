/*
 * Default steps of the world interface, built on virtual calls so that each world or area applies
 * its own reach, conversion and creation.
 */
#include "grid/core/igrid_world.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_chunk_map.h"

namespace grid {

ICell* IGridWorld::GetRandomNeighbour(GridChunkMap* chunk_map, int32_t x, int32_t y, IntPoint* where)
{
    static constexpr int32_t kDx[4] = {-1, 1, 0, 0};
    static constexpr int32_t kDy[4] = {0, 0, -1, 1};
    Step();
    const uint32_t direction = (seed >> 16) & 3u;
    // One draw serves both tries: direction 2 looks at (x, y-1), then, with the sign flipped, at
    // (x, y+1).
    for (const int32_t sign : {1, -1}) {
        const IntPoint at{x + sign * kDx[direction], y + sign * kDy[direction]};
        if (IsAccessible(at.x, at.y)) {
            if (where) {
                *where = at;
            }
            return chunk_map->GetCell(at.x, at.y);
        }
    }
    return nullptr;
}

void IGridWorld::ConvertCellTo(ICell* cell, int32_t x, int32_t y, int32_t to)
{
    if (!cell) {
        return;
    }
    ConvertCell(x, y, cell->GetMaterial(), to);
}

ICell* IGridWorld::CreateCellByName(int32_t x, int32_t y, const std::string& material, bool replace)
{
    CellFactory* factory = GetCellFactory();
    // Without a factory the id is -1, as for an unknown name, and CreateCell still runs.
    return CreateCell(x, y, factory ? factory->GetType(material) : -1, replace);
}

} // namespace grid
