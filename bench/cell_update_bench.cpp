// Speed of the threaded cell update: a field of 128 areas with every cell updated every frame (and the
// older form of that case, whose area budget left part of the field out), and fields stepped for 600
// frames (mixed, mixed with every area forced to update, sand and water), each on one thread with no
// job pool, on two threads, on eight and on every core; and the comparison field of 604 x 376 cells
// inside its frame, with and without fire, every area forced awake. Cell updates per second count the
// cells whose rules ran; first60_ms and last60_ms are the mean frame times at the two ends of a run.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/cell_pool.h"
#include "grid/core/grid_random.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <chrono>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

CellFactory& FieldMaterials()
{
    static CellFactory* factory = [] {
        // Read the repository's document by absolute path through the plain disk reader.
        kuvo::SetXmlFileIO(nullptr);
        auto* f = new CellFactory();
        f->LoadMaterials(std::string(TOLVEK_DATA_DIR) + "/materials.xml");
        return f;
    }();
    return *factory;
}

// Threads of a case: 1 is the calling thread alone with no job pool at all; n > 1 is a pool of n - 1
// workers, the calling thread taking its share of every pass.
std::unique_ptr<JobQueue> MakePool(int64_t threads)
{
    return threads > 1 ? std::make_unique<JobQueue>(static_cast<unsigned>(threads - 1), 4096) : nullptr;
}

int64_t AllCores()
{
    return std::max(2u, std::thread::hardware_concurrency());
}

// Per-frame wall times of one run, for the first and last frames apart from the total.
class FrameTimes
{
public:
    template <typename F> void Time(F&& frame)
    {
        const auto t0 = std::chrono::steady_clock::now();
        frame();
        mMs.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    double FirstMean(size_t n) const { return Mean(0, std::min(n, mMs.size())); }
    double LastMean(size_t n) const { return Mean(mMs.size() - std::min(n, mMs.size()), mMs.size()); }

private:
    double Mean(size_t from, size_t to) const
    {
        double sum = 0.0;
        for (size_t i = from; i < to; ++i) {
            sum += mMs[i];
        }
        return to > from ? sum / static_cast<double>(to - from) : 0.0;
    }
    std::vector<double> mMs;
};

// Bytes a loaded chunk keeps for each position besides the cell object: its slot and its neighbour info.
double ChunkBytesPerPosition()
{
    return static_cast<double>(sizeof(grid::ICell*) + sizeof(SlotInfo));
}

// A width x height field inside chunks (0, 0) and (1, 0), framed by rock, each inner cell drawn at
// random: sand, water, fire or air by the given percentages.
class Field
{
public:
    Field(int32_t width, int32_t height, int sand, int water, int fire, JobQueue* pool)
    {
        // Fresh cell memory: cells freed by an earlier field would come back from a scattered free list.
        grid::TrimCellPool();
        const grid::CellPoolStats before = grid::GetCellPoolStats();
        mWidth = width;
        mHeight = height;
        std::srand(3);
        SetFastRandSeed(3);
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        world = std::make_unique<grid::GridWorld>(nullptr, false, width, height, nullptr, &FieldMaterials(),
                                                  grid::GridJobPools{pool, nullptr});
        // Loaded chunks all around, so that the areas on the field's edges may run too.
        for (int32_t cy = -1; cy <= 1; ++cy) {
            for (int32_t cx = -1; cx <= 2; ++cx) {
                world->GetChunkMap()->SetChunk(ChunkCoord(cx, cy), new GridChunk(512, 512));
            }
        }
        const int32_t rock = FieldMaterials().GetType("rock");
        const int32_t kinds[] = {FieldMaterials().GetType("sand"), FieldMaterials().GetType("water"),
                                 FieldMaterials().GetType("fire")};
        uint32_t seed = 77;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                    world->CreateCell(x, y, rock, true);
                    ++cells_placed;
                    continue;
                }
                const int32_t r = grid::RandomUpTo(seed, 99);
                const int32_t kind = r < sand ? 0 : r < sand + water ? 1 : r < sand + water + fire ? 2 : -1;
                if (kind >= 0) {
                    world->CreateCell(x, y, kinds[kind], true);
                    ++cells_placed;
                }
            }
        }
        const grid::CellPoolStats after = grid::GetCellPoolStats();
        const double cells = static_cast<double>(after.cells_in_use - before.cells_in_use);
        // The cell objects' pool slots per cell, plus what the chunk keeps for every position.
        bytes_per_filled_cell =
            static_cast<double>(after.bytes_in_use - before.bytes_in_use) / cells + ChunkBytesPerPosition();
    }
    ~Field()
    {
        // The world frees the cells of its chunks and the chunk arrays.
        world.reset();
        zoru::IPlatform::SetInstance(mPrevious);
    }
    int64_t CellsUpdated()
    {
        int64_t total = 0;
        for (const auto& [key, area] : world->GetThreadImpl()->GetAreaMap()->areas) {
            total += area->mCellsUpdated;
        }
        return total;
    }

    // Every area under the field gets a full update on the next frame. An activation alone lasts only
    // while the area has changes pending (the frame keeps the areas that do), so the whole area is
    // also marked dirty on the world, as a change from outside the cells would be.
    void ForceAllAreas()
    {
        const grid::IntRect r{0, 0, mWidth, mHeight};
        constexpr int32_t last = grid::kUpdateAreaSize - 1;
        for (int32_t ay = r.y; ay < r.y + r.h; ay += grid::kUpdateAreaSize) {
            for (int32_t ax = r.x; ax < r.x + r.w; ax += grid::kUpdateAreaSize) {
                world->GetThreadImpl()->ActivateAreaAt({ax, ay});
                world->MarkDirty(ax, ay, 1);
                world->MarkDirty(ax + last, ay + last, 1);
            }
        }
    }

    std::unique_ptr<grid::GridWorld> world;
    double bytes_per_filled_cell = 0.0;
    int64_t cells_placed = 0;

private:
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    SeedPlatform mPlatform{1234567};
    zoru::IPlatform* mPrevious = nullptr;
};

void SetCounters(benchmark::State& state, int64_t frames, int64_t cells, const FrameTimes& times,
                 double bytes_per_filled_cell)
{
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cell_updates_per_s"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
    state.counters["first60_ms"] = times.FirstMean(60);
    state.counters["last60_ms"] = times.LastMean(60);
    state.counters["bytes_per_filled_cell"] = bytes_per_filled_cell;
}

// The game's area budget for one case, put back after it.
class AreaBudget
{
public:
    explicit AreaBudget(int areas) : mSaved(GRID_MAX_UPDATES_PER_FRAME)
    {
        GRID_MAX_UPDATES_PER_FRAME = areas;
    }
    ~AreaBudget() { GRID_MAX_UPDATES_PER_FRAME = mSaved; }
    AreaBudget(const AreaBudget&) = delete;
    AreaBudget& operator=(const AreaBudget&) = delete;

private:
    int mSaved;
};

// 128 areas of 64 x 64 (a 1024 x 512 field of 40 % sand, 30 % water, 10 % fire inside a rock frame),
// every one given a full update every frame under an area budget of `budget` areas. cells_per_frame
// is the cells whose rules ran in a frame, beside the cells_placed.
void RunFullField(benchmark::State& state, int budget)
{
    const AreaBudget areas(budget);
    const std::unique_ptr<JobQueue> pool = MakePool(state.range(0));
    Field field(1024, 512, 40, 30, 10, pool.get());
    grid::GridWorldThreadImpl* impl = field.world->GetThreadImpl();
    FrameTimes times;
    int64_t frames = 0;
    const int64_t before = field.CellsUpdated();
    for (auto _ : state) {
        times.Time([&] {
            field.ForceAllAreas();
            field.world->Update(1.0f / 60.0f);
        });
        ++frames;
    }
    const int64_t cells = field.CellsUpdated() - before;
    state.counters["areas_per_frame"] = impl->GetActiveList().count;
    state.counters["cells_per_frame"] =
        frames > 0 ? static_cast<double>(cells) / static_cast<double>(frames) : 0.0;
    state.counters["cells_placed"] = static_cast<double>(field.cells_placed);
    SetCounters(state, frames, cells, times, field.bytes_per_filled_cell);
}

// Every cell of the 128 areas updated every frame. Their full updates also wake the ring of 52 empty
// areas around the field, so the budget takes in all 180: with the game's 128, the ring would push
// field areas out of the frame.
void BM_CellUpdateFullBudget(benchmark::State& state)
{
    constexpr int field_areas = (1024 / grid::kUpdateAreaSize) * (512 / grid::kUpdateAreaSize);
    constexpr int ring_areas =
        (1024 / grid::kUpdateAreaSize + 2) * (512 / grid::kUpdateAreaSize + 2) - field_areas;
    RunFullField(state, field_areas + ring_areas);
}

// The case as it was before: the same field under the game's budget of 128 areas, shared with the
// woken ring, so that only about three in four of the 420,000 placed cells run a frame (its
// cells_per_frame says how many). Kept for one release so that its figures compare with the earlier
// ones of BM_CellUpdateFullBudget.
void BM_CellUpdateFullBudgetOld128Areas(benchmark::State& state)
{
    RunFullField(state, 128);
}

#define FULL_FIELD(name)                                                                                     \
    BENCHMARK(name)                                                                                          \
        ->ArgName("threads")                                                                                 \
        ->Arg(1)                                                                                             \
        ->Arg(2)                                                                                             \
        ->Arg(8)                                                                                             \
        ->Arg(AllCores())                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()
FULL_FIELD(BM_CellUpdateFullBudget);
FULL_FIELD(BM_CellUpdateFullBudgetOld128Areas);

// 600 frames of a fresh field, each built outside the timing. With `forced`, every area under the
// field gets a full update every frame, so that no area sleeps as the field settles.
void RunField600Frames(benchmark::State& state, int sand, int water, int fire, bool forced,
                       int32_t width = 612, int32_t height = 384)
{
    const std::unique_ptr<JobQueue> pool = MakePool(state.range(0));
    FrameTimes times;
    int64_t frames = 0;
    int64_t cells = 0;
    double bytes_per_filled_cell = 0.0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>(width, height, sand, water, fire, pool.get());
        bytes_per_filled_cell = field->bytes_per_filled_cell;
        times = FrameTimes();
        state.ResumeTiming();
        for (int i = 0; i < 600; ++i) {
            times.Time([&] {
                if (forced) {
                    field->ForceAllAreas();
                }
                field->world->Update(1.0f / 60.0f);
            });
        }
        frames += 600;
        cells += field->CellsUpdated();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    SetCounters(state, frames, cells, times, bytes_per_filled_cell);
}

// The comparison scene: 612 x 384 with solid walls, 40 % sand, 30 % water, 10 % fire, 20 % air, with
// the ordinary update (areas run while something in them moves).
void BM_CellUpdateMixedField600Frames(benchmark::State& state)
{
    RunField600Frames(state, 40, 30, 10, false);
}

// The same scene with every area updated in full every frame.
void BM_CellUpdateMixedFieldForced600Frames(benchmark::State& state)
{
    RunField600Frames(state, 40, 30, 10, true);
}

// Sand and water only (50 % and 30 %): no fire, so no cell is converted or created.
void BM_CellUpdateSandWaterField600Frames(benchmark::State& state)
{
    RunField600Frames(state, 50, 30, 0, false);
}

// The comparison field: 604 x 376 cells filled inside a one-cell rock frame, 40 % sand, 30 % water,
// 10 % fire, every area updated in full every frame.
void BM_CellUpdateComparisonField600Frames(benchmark::State& state)
{
    RunField600Frames(state, 40, 30, 10, true, 606, 378);
}

// The same field without fire (40 % sand, 30 % water, 30 % air): no cell is converted or created.
void BM_CellUpdateComparisonFieldNoFire600Frames(benchmark::State& state)
{
    RunField600Frames(state, 40, 30, 0, true, 606, 378);
}

#define FIELD_600_FRAMES(name)                                                                               \
    BENCHMARK(name)                                                                                          \
        ->ArgName("threads")                                                                                 \
        ->Arg(1)                                                                                             \
        ->Arg(2)                                                                                             \
        ->Arg(AllCores())                                                                                    \
        ->Unit(benchmark::kMillisecond)                                                                      \
        ->UseRealTime()                                                                                      \
        ->Iterations(2)
FIELD_600_FRAMES(BM_CellUpdateMixedField600Frames);
FIELD_600_FRAMES(BM_CellUpdateMixedFieldForced600Frames);
FIELD_600_FRAMES(BM_CellUpdateSandWaterField600Frames);
BENCHMARK(BM_CellUpdateComparisonField600Frames)
    ->ArgName("threads")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);
BENCHMARK(BM_CellUpdateComparisonFieldNoFire600Frames)
    ->ArgName("threads")
    ->Arg(1)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
