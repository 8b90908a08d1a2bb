// The cell world's drawing: a full redraw of the world texture (every tile of a 1024 x 576 window of
// mixed cells, grass with its blades among them) on one thread with no job pool and on every core; and
// the vertex preparation of 100,000 grid particles, on the calling thread and on a job group, beside a
// baseline that only copies their positions into an array of the same size.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <thread>
#include <vector>

namespace {

constexpr int32_t kWindowWidth = 1024;
constexpr int32_t kWindowHeight = 576;
constexpr int kParticles = 100000;
// Old enough to grow both blade pixels.
constexpr int32_t kGrassAge = 3000;

CellFactory& TextureMaterials()
{
    static CellFactory* factory = [] {
        kuvo::SetXmlFileIO(nullptr);
        auto* f = new CellFactory();
        f->LoadMaterials(std::string(TOLVEK_DATA_DIR) + "/materials.xml");
        return f;
    }();
    return *factory;
}

int64_t EveryCore()
{
    return std::max(2u, std::thread::hardware_concurrency());
}

// A window over two loaded chunks, filled with bands of powder, liquid, stone, gas, fire and grass.
class DrawnWorld
{
public:
    explicit DrawnWorld(JobQueue* pool)
    {
        mPrevious = zoru::IPlatform::SetInstance(&mPlatform);
        world = std::make_unique<grid::GridWorld>(nullptr, true, kWindowWidth, kWindowHeight, nullptr,
                                                  &TextureMaterials(), grid::GridJobPools{pool, nullptr});
        for (int32_t cx = 0; cx < 2; ++cx) {
            world->GetChunkMap()->SetChunk(ChunkCoord(cx, 0), new GridChunk(512, 512));
        }
        const char* bands[] = {"sand", "water", "rock", "smoke", "fire", "soil", "acid", "steam", "grass"};
        for (int32_t y = 0; y < kWindowHeight; ++y) {
            for (int32_t x = 0; x < kWindowWidth; ++x) {
                if ((x * 7 + y * 3) % 11 == 0) {
                    continue;
                }
                const std::string name = bands[((x / 40) + (y / 24)) % 9];
                grid::ICell* cell = world->CreateCell(x, y, TextureMaterials().GetType(name), true);
                if (cell && name == "grass") {
                    cell->SetAge(kGrassAge);
                }
            }
        }
    }
    ~DrawnWorld()
    {
        world->GetTexture().WaitForJobs();
        for (int32_t cx = 0; cx < 2; ++cx) {
            GridChunk* chunk = world->GetChunkMap()->FindChunk(cx * 512, 0);
            for (int i = 0; chunk && i < chunk->GetSize(); ++i) {
                delete chunk->GetData()[i];
                chunk->GetData()[i] = nullptr;
            }
        }
        world.reset();
        zoru::IPlatform::SetInstance(mPrevious);
    }

    std::unique_ptr<grid::GridWorld> world;

private:
    SeedPlatform mPlatform{7654321};
    zoru::IPlatform* mPrevious = nullptr;
};

// threads 1: the calling thread alone, no job pool; n: a pool of n - 1 workers beside it.
void BM_WorldTextureFullRedraw(benchmark::State& state)
{
    const int64_t threads = state.range(0);
    std::unique_ptr<JobQueue> pool =
        threads > 1 ? std::make_unique<JobQueue>(static_cast<unsigned>(threads - 1), 4096) : nullptr;
    DrawnWorld drawn(pool.get());
    grid::GridWorld& world = *drawn.world;
    for (auto _ : state) {
        world.SetWorldRect({0, 0, kWindowWidth, kWindowHeight});
        world.UpdateTexture();
        world.FinishTextureDraw(true);
    }
    state.counters["tiles"] = static_cast<double>(world.GetTexture().GetLastTiles().size());
    state.SetItemsProcessed(state.iterations() * kWindowWidth * kWindowHeight);
}
BENCHMARK(BM_WorldTextureFullRedraw)->ArgName("threads")->Arg(1)->Arg(EveryCore())->UseRealTime();

std::vector<grid::CellParticle> SpreadParticles()
{
    std::vector<grid::CellParticle> particles(kParticles);
    for (int i = 0; i < kParticles; ++i) {
        grid::CellParticle& p = particles[static_cast<std::size_t>(i)];
        p.mX = p.mPrevX = static_cast<float>((i * 37) % 1200) - 50.0f;
        p.mY = static_cast<float>((i * 53) % 700) - 50.0f;
        p.mPrevY = p.mY - static_cast<float>(i % 5);
        p.mCellKind = static_cast<uint8_t>(1 + i % 4);
        p.mFlags = (i % 7 == 0) ? grid::particle_flags::kStreak : 0;
    }
    return particles;
}

grid::ParticleView BenchView()
{
    grid::ParticleView view;
    view.width = static_cast<float>(kWindowWidth);
    view.height = static_cast<float>(kWindowHeight);
    view.map.scale = {1.25f, 1.25f};
    return view;
}

// pool 0: the quads written on the calling thread; pool 1: by the frame step's job group on a pool of
// two workers, waited for as the drawing waits.
void BM_GridParticleVertexPrep(benchmark::State& state)
{
    SeedPlatform platform(7654321);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    {
        const std::unique_ptr<JobQueue> pool = state.range(0) ? std::make_unique<JobQueue>(2, 1024) : nullptr;
        grid::GridWorld world(nullptr, false, 512, 512, nullptr, &TextureMaterials(), {pool.get(), nullptr});
        GridParticles& particles = *world.GetGridParticles();
        particles.mParticles = SpreadParticles();
        const grid::ParticleView view = BenchView();
        for (auto _ : state) {
            particles.PrepareVertices(view);
            benchmark::DoNotOptimize(particles.GetVertices().sharp.data());
        }
        state.counters["vertices"] = static_cast<double>(particles.GetVertices().sharp_count);
        particles.mParticles.clear();
    }
    zoru::IPlatform::SetInstance(previous);
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_GridParticleVertexPrep)->ArgName("pool")->Arg(0)->Arg(1)->UseRealTime();

// Baseline: the same particles' positions copied into four vertices each, no tests and no shapes.
void BM_GridParticleVertexCopyBaseline(benchmark::State& state)
{
    const std::vector<grid::CellParticle> particles = SpreadParticles();
    std::vector<grid::SharpVertex> vertices(4 * particles.size());
    for (auto _ : state) {
        std::size_t v = 0;
        for (const grid::CellParticle& p : particles) {
            for (int i = 0; i < 4; ++i) {
                vertices[v++] = {p.mX, p.mY, 0u};
            }
        }
        benchmark::DoNotOptimize(vertices.data());
    }
    state.SetItemsProcessed(state.iterations() * kParticles);
}
BENCHMARK(BM_GridParticleVertexCopyBaseline);

} // namespace
