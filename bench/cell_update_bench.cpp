// Speed of the threaded cell update: the full per-frame area budget with every cell updated, and a
// mixed field stepped for 600 frames, each with one worker and with every core. Cell updates per
// second count the cells whose rules ran.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/grid_random.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/iplatform.h"

#include <benchmark/benchmark.h>
#include <cstdlib>
#include <memory>
#include <string>
#include <thread>

namespace {

// Seeds for the world objects; nothing else of a platform is needed here.
class BenchPlatform final : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return {}; }
    std::uint32_t GetRandomSeed() override { return mSeed = mSeed * 1103515245u + 12345u; }

private:
    std::uint32_t mSeed = 1234567;
};

CellFactory& Materials()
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

unsigned AllWorkers()
{
    const unsigned cores = std::max(2u, std::thread::hardware_concurrency());
    return cores - 1; // the main thread takes its share of every pass
}

// A width x height field inside chunks (0, 0) and (1, 0), framed by rock, each inner cell drawn at
// random: sand, water, fire or air by the given percentages.
class Field
{
public:
    Field(int32_t width, int32_t height, int sand, int water, int fire, JobQueue* pool)
    {
        std::srand(3);
        SetFastRandSeed(3);
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        world = std::make_unique<grid::GridWorld>(nullptr, false, width, height, nullptr, &Materials(),
                                                  grid::GridJobPools{pool, nullptr});
        // Loaded chunks all around, so that the areas on the field's edges may run too.
        for (int32_t cy = -1; cy <= 1; ++cy) {
            for (int32_t cx = -1; cx <= 2; ++cx) {
                world->GetChunkMap()->SetChunk(ChunkCoord(cx, cy), new GridChunk(512, 512));
            }
        }
        const int32_t rock = Materials().GetType("rock");
        const int32_t kinds[] = {Materials().GetType("sand"), Materials().GetType("water"),
                                 Materials().GetType("fire")};
        uint32_t seed = 77;
        for (int32_t y = 0; y < height; ++y) {
            for (int32_t x = 0; x < width; ++x) {
                if (x == 0 || y == 0 || x == width - 1 || y == height - 1) {
                    world->CreateCell(x, y, rock, true);
                    continue;
                }
                const int32_t r = grid::RandomUpTo(seed, 99);
                const int32_t kind = r < sand ? 0 : r < sand + water ? 1 : r < sand + water + fire ? 2 : -1;
                if (kind >= 0) {
                    world->CreateCell(x, y, kinds[kind], true);
                }
            }
        }
    }
    ~Field()
    {
        for (int32_t cx = 0; cx < 2; ++cx) {
            GridChunk* chunk = world->GetChunkMap()->FindChunk(cx * 512, 0);
            for (int i = 0; i < chunk->GetSize(); ++i) {
                delete chunk->GetData()[i];
            }
        }
        // The chunk map deletes the chunk arrays with the world.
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

    std::unique_ptr<grid::GridWorld> world;

private:
    BenchPlatform mPlatform;
    zoru::IPlatform* mPrevious = nullptr;
};

// The full budget: 128 areas of 64 x 64 (a 1024 x 512 field), every area given a full update every
// frame so that every cell's rules run.
void BM_CellUpdateFullBudget(benchmark::State& state)
{
    JobQueue pool(static_cast<unsigned>(state.range(0)), 4096);
    Field field(1024, 512, 40, 30, 10, &pool);
    grid::GridWorldThreadImpl* impl = field.world->GetThreadImpl();
    int64_t frames = 0;
    const int64_t before = field.CellsUpdated();
    for (auto _ : state) {
        for (int32_t ay = 0; ay < 8; ++ay) {
            for (int32_t ax = 0; ax < 16; ++ax) {
                impl->ActivateAreaAt({ax * 64, ay * 64});
            }
        }
        field.world->Update(1.0f / 60.0f);
        ++frames;
    }
    state.counters["areas_per_frame"] = impl->GetActiveList().count;
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cell_updates_per_s"] =
        benchmark::Counter(static_cast<double>(field.CellsUpdated() - before), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CellUpdateFullBudget)->Arg(1)->Arg(AllWorkers())->Unit(benchmark::kMillisecond)->UseRealTime();

// The comparison scene: 612 x 384 with solid walls, 40 % sand, 30 % water, 10 % fire, 20 % air,
// 600 frames of the ordinary update (areas run while something in them moves).
void BM_CellUpdateMixedField600Frames(benchmark::State& state)
{
    JobQueue pool(static_cast<unsigned>(state.range(0)), 4096);
    int64_t frames = 0;
    int64_t cells = 0;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<Field>(612, 384, 40, 30, 10, &pool);
        state.ResumeTiming();
        for (int i = 0; i < 600; ++i) {
            field->world->Update(1.0f / 60.0f);
        }
        frames += 600;
        cells += field->CellsUpdated();
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
    state.counters["frames_per_s"] =
        benchmark::Counter(static_cast<double>(frames), benchmark::Counter::kIsRate);
    state.counters["cell_updates_per_s"] =
        benchmark::Counter(static_cast<double>(cells), benchmark::Counter::kIsRate);
}
BENCHMARK(BM_CellUpdateMixedField600Frames)
    ->Arg(1)
    ->Arg(AllWorkers())
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(2);

} // namespace
