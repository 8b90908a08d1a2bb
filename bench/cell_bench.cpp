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

// The heap in use, both what it keeps in its arenas and what it maps apart for large blocks.
std::size_t HeapBytes()
{
    const struct mallinfo2 info = mallinfo2();
    return info.uordblks + info.hblkhd;
}

void BM_FullChunkPooledCells(benchmark::State& state)
{
    grid::CellData sand;
    sand.type_id = 1;
    sand.liquid_sand = true;
    GridChunkMap map;
    double bytes_per_cell = 0.0;
    for (auto _ : state) {
        // Blocks left empty by earlier cases (or the last iteration) go back first, so that the chunk's
        // cells take blocks of their own and the figure is this chunk's alone.
        state.PauseTiming();
        grid::TrimCellPool();
        state.ResumeTiming();
        const grid::CellPoolStats before = grid::GetCellPoolStats();
        const std::size_t heap_before = HeapBytes();
        for (int y = 0; y < kChunkSize; ++y) {
            for (int x = 0; x < kChunkSize; ++x) {
                *map.GetCellPtr(x, y) = grid::NewCell(nullptr, x, y, &sand);
            }
        }
        const std::size_t heap_after = HeapBytes();
        const grid::CellPoolStats full = grid::GetCellPoolStats();
        benchmark::DoNotOptimize(map.GetCell(7, 7));
        // All the heap the fill took (the pool blocks it opened, wherever the heap placed them, and the
        // chunk's pointer array), over the cells of the chunk.
        bytes_per_cell = static_cast<double>(heap_after - heap_before) / kCellsPerChunk;
        state.counters["pool_blocks"] = static_cast<double>(full.blocks - before.blocks);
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
        const std::size_t heap_before = HeapBytes();
        for (int i = 0; i < kCellsPerChunk; ++i) {
            cells[i] = new HeapLiquidCell();
            slots[i] = cells[i];
        }
        bytes_per_cell = static_cast<double>(HeapBytes() - heap_before) / kCellsPerChunk +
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
