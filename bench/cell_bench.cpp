// Memory and time of filling one 512 x 512 chunk with cells, against plain heap allocation of the same
// objects as the baseline measured in the same run.
#include "grid/cells/cell.h"
#include "grid/cells/cell_pool.h"
#include "grid/core/grid_chunk_map.h"

#include <benchmark/benchmark.h>
#include <malloc.h>
#include <memory>
#include <vector>

namespace {

constexpr int kChunkSize = 512;
constexpr int kCellsPerChunk = kChunkSize * kChunkSize;

// The same liquid cell held by the heap, one allocation each: the cost without the pool.
struct HeapLiquidCell
{
    alignas(grid::CLiquidCell) unsigned char bytes[sizeof(grid::CLiquidCell)];
};

void BM_FullChunkPooledCells(benchmark::State& state)
{
    grid::CellData sand;
    sand.type_id = 1;
    sand.liquid_sand = true;
    GridChunkMap map;
    double bytes_per_cell = 0.0;
    for (auto _ : state) {
        const grid::CellPoolStats before = grid::GetCellPoolStats();
        const std::size_t heap_before = mallinfo2().uordblks;
        for (int y = 0; y < kChunkSize; ++y) {
            for (int x = 0; x < kChunkSize; ++x) {
                *map.GetCellPtr(x, y) = grid::NewCell(nullptr, x, y, &sand);
            }
        }
        const std::size_t heap_after = mallinfo2().uordblks;
        const grid::CellPoolStats full = grid::GetCellPoolStats();
        benchmark::DoNotOptimize(map.GetCell(7, 7));
        // Every pool block held (a full chunk's cells are the only cells of this program) plus the
        // heap the fill took besides (the chunk's pointer array), over the cells of the chunk.
        bytes_per_cell = static_cast<double>(full.bytes_reserved + (heap_after - heap_before) -
                                             (full.blocks - before.blocks) * 64 * 1024) /
                         kCellsPerChunk;
        state.counters["pool_blocks"] = static_cast<double>(full.blocks);
        for (int y = 0; y < kChunkSize; ++y) {
            for (int x = 0; x < kChunkSize; ++x) {
                delete map.GetCell(x, y);
                map.SetCell(x, y, nullptr);
            }
        }
        map.Clear();
    }
    state.counters["bytes_per_cell"] = bytes_per_cell;
    state.counters["object_bytes"] = static_cast<double>(sizeof(grid::CLiquidCell));
}
BENCHMARK(BM_FullChunkPooledCells)->Unit(benchmark::kMillisecond);

void BM_FullChunkHeapBaseline(benchmark::State& state)
{
    std::vector<HeapLiquidCell*> cells(kCellsPerChunk);
    std::vector<void*> slots(kCellsPerChunk + 1);
    double bytes_per_cell = 0.0;
    for (auto _ : state) {
        const std::size_t heap_before = mallinfo2().uordblks;
        for (int i = 0; i < kCellsPerChunk; ++i) {
            cells[i] = new HeapLiquidCell();
            slots[i] = cells[i];
        }
        bytes_per_cell = static_cast<double>(mallinfo2().uordblks - heap_before) / kCellsPerChunk +
                         static_cast<double>(sizeof(void*));
        benchmark::DoNotOptimize(slots.data());
        for (HeapLiquidCell* cell : cells) {
            delete cell;
        }
    }
    state.counters["bytes_per_cell"] = bytes_per_cell;
    state.counters["allocations_per_row"] = kChunkSize;
}
BENCHMARK(BM_FullChunkHeapBaseline)->Unit(benchmark::kMillisecond);

} // namespace
