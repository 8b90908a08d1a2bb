// The route nodes' refresh over 128 update areas (64 x 64 each, a 1024 x 512 field) of a mixed field:
// air, powder, static ground, liquids with dangers, gases, fire and body cells, some burning; once over
// the same cells each time, once over cells that change all over from one time to the next, and once
// over the same cells with the body cells scattered over memory. The baseline of the run is one pass
// over the same areas that reads every slot and the first byte of every cell in it, the least any rule
// that looks at the cells costs. All on the calling thread.
#include "bench_data_set.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_pool.h"
#include "grid/core/grid_random.h"
#include "grid/path_finding/path_finding_grid.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <random>
#include <vector>

namespace {

constexpr int32_t kFieldWidth = 1024;
constexpr int32_t kFieldHeight = 512;
constexpr int32_t kAreaSide = 64;

struct MixedField
{
    explicit MixedField(uint32_t seed = 41, bool scattered = false) : seed(seed)
    {
        world = std::make_unique<grid::GridWorld>(nullptr, false, kFieldWidth, kFieldHeight, nullptr,
                                                  &Materials());
        AddChunksOverSquare(*world, kFieldWidth);
        if (scattered) {
            ScatterBodyCellSlots();
        }
        Fill();
        AddRouteNodesOverSquare(*world, kFieldWidth);
        for (int32_t y = 0; y < kFieldHeight; y += kAreaSide) {
            for (int32_t x = 0; x < kFieldWidth; x += kAreaSide) {
                areas.push_back({x, y, kAreaSide, kAreaSide});
            }
        }
    }

    // The pool's next body cell slots come in random order, as after a long game's bodies came and
    // went, instead of one after the other.
    static void ScatterBodyCellSlots()
    {
        std::vector<void*> slots(kFieldWidth * kFieldHeight / 4);
        for (void*& slot : slots) {
            slot = grid::AllocateCellStorage(sizeof(grid::CSolidCell));
        }
        std::shuffle(slots.begin(), slots.end(), std::mt19937(7));
        for (void* slot : slots) {
            grid::FreeCellStorage(slot, sizeof(grid::CSolidCell));
        }
    }

    void Fill()
    {
        const char* names[] = {"sand", "rock", "water", "acid", "lava", "steam", "toxic_gas", "fire", "wood"};
        for (int32_t y = 0; y < kFieldHeight; ++y) {
            for (int32_t x = 0; x < kFieldWidth; ++x) {
                const int32_t r = grid::RandomUpTo(seed, 99);
                if (r < 35) {
                    continue;
                }
                grid::CellData* material = Materials().GetCellData(names[(r - 35) % 9]);
                grid::ICell* cell = material->cell_type == grid::kCellTypeSolid
                                        ? grid::NewSolidCell(world.get(), {}, x, y, material)
                                        : world->CreateCell(x, y, material, true);
                if (cell && r % 7 == 0) {
                    cell->mOnFire = true;
                    static_cast<grid::ICellBurnable*>(cell)->mFireTemperature =
                        static_cast<int8_t>(grid::RandomUpTo(seed, 127));
                }
                // Set burning before it takes its slot, a solid cell has the info of a burning one, as
                // the game's fire gives it (SlotInfo).
                if (material->cell_type == grid::kCellTypeSolid) {
                    world->GetChunkMap()->SetCell(x, y, cell);
                }
            }
        }
    }

    uint32_t seed;
    std::unique_ptr<grid::GridWorld> world;
    std::vector<grid::PathFindingGrid::CellRect> areas;
};

// The cells of the field's areas a second.
void SetCellsPerSecond(benchmark::State& state, const MixedField& field)
{
    state.counters["cells_per_s"] =
        benchmark::Counter(static_cast<double>(field.areas.size() * kAreaSide * kAreaSide),
                           benchmark::Counter::kIsIterationInvariantRate);
}

void BM_PathFindingRefresh128Areas(benchmark::State& state)
{
    MixedField field;
    for (auto _ : state) {
        field.world->GetPathFindingGrid().RefreshAreas(*field.world->GetChunkMap(), field.areas, nullptr);
    }
    SetCellsPerSecond(state, field);
}
BENCHMARK(BM_PathFindingRefresh128Areas)->Unit(benchmark::kMicrosecond);

// The same refresh while the areas' cells change all over: the nodes take their cells from two fields
// of different seeds in turn, so that nearly every node that is not all air has other bytes each time.
void BM_PathFindingRefresh128AreasChangingAll(benchmark::State& state)
{
    MixedField field;
    MixedField other(43);
    const GridChunkMap* sources[] = {field.world->GetChunkMap(), other.world->GetChunkMap()};
    int32_t turn = 0;
    for (auto _ : state) {
        field.world->GetPathFindingGrid().RefreshAreas(*sources[turn], field.areas, nullptr);
        turn ^= 1;
    }
    SetCellsPerSecond(state, field);
}
BENCHMARK(BM_PathFindingRefresh128AreasChangingAll)->Unit(benchmark::kMicrosecond);

// The same refresh over the same cells, whose body cells lie scattered over memory.
void BM_PathFindingRefresh128AreasScatteredBodyCells(benchmark::State& state)
{
    MixedField field(41, true);
    for (auto _ : state) {
        field.world->GetPathFindingGrid().RefreshAreas(*field.world->GetChunkMap(), field.areas, nullptr);
    }
    SetCellsPerSecond(state, field);
}
BENCHMARK(BM_PathFindingRefresh128AreasScatteredBodyCells)->Unit(benchmark::kMicrosecond);

void BM_PathFindingRefreshBaselineCellRead(benchmark::State& state)
{
    MixedField field;
    const GridChunkMap& cells = *field.world->GetChunkMap();
    for (auto _ : state) {
        uint32_t sum = 0;
        for (const grid::PathFindingGrid::CellRect& r : field.areas) {
            for (int32_t y = r.y; y < r.y + r.h; ++y) {
                grid::ICell* const* slots = cells.GetRowSlots(r.x, y);
                for (int32_t i = 0; i < r.w; ++i) {
                    sum += slots[i] ? *reinterpret_cast<const uint8_t*>(slots[i]) : 0u;
                }
            }
        }
        benchmark::DoNotOptimize(sum);
    }
    SetCellsPerSecond(state, field);
}
BENCHMARK(BM_PathFindingRefreshBaselineCellRead)->Unit(benchmark::kMicrosecond);

} // namespace
