// One explosion of radius 60 buried in a bank of soil with 20 wooden bodies lying around it (the rays,
// the hole with its debris and stains, the push on the bodies), beside one frame of the cell world's
// step over the same soil and bodies. Each explosion gets a fresh world, made outside the timing; the
// step runs on the calling thread.
#include "bench_data_set.h"
#include "component_updators/explosions/explosion_factory.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

constexpr int kExplosionSide = 512;
constexpr int kSoilTop = 200;
constexpr int kBodies = 20;
constexpr float kCentreX = 256.5f;
constexpr float kCentreY = 260.5f;

struct SoilWorld
{
    SoilWorld()
    {
        grid = std::make_unique<grid::GridWorld>(nullptr, false, kExplosionSide, kExplosionSide, nullptr,
                                                 &Materials());
        AddChunksOverSquare(*grid, kExplosionSide);
        bodies = std::make_unique<grid::CellBodyWorld>(*grid);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = grid.get();
        GetPhysicsContext().bodies = bodies.get();
        const int32_t soil = Materials().GetType("soil");
        for (int y = kSoilTop; y < kExplosionSide; ++y) {
            for (int x = 0; x < kExplosionSide; ++x) {
                grid->CreateCell(x, y, soil, true);
            }
        }
        grid::IntMap mask(8, 8);
        for (int i = 0; i < 64; ++i) {
            mask.GetData()[i] = 1;
        }
        // Ten on the soil and ten buried in it, around the blast.
        for (int i = 0; i < kBodies; ++i) {
            const int x = 190 + (i % 10) * 13;
            const int y = i < 10 ? kSoilTop - 9 : 250 + (i % 2) * 20;
            bodies->CreatePhysicsBody(x, y, mask, Materials().GetType("wood"), true, nullptr);
        }
    }
    ~SoilWorld()
    {
        bodies.reset();
        grid.reset();
        GetPhysicsContext() = PhysicsContext();
    }
    std::unique_ptr<grid::GridWorld> grid;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

ConfigExplosion Radius60()
{
    ConfigExplosion c;
    c.explosion_radius = 60.0f;
    c.explosion_sprite.clear();
    c.audio_enabled = false;
    return c;
}

void BM_ExplosionRadius60InSoilWith20Bodies(benchmark::State& state)
{
    const ConfigExplosion config = Radius60();
    for (auto _ : state) {
        state.PauseTiming();
        auto world = std::make_unique<SoilWorld>();
        state.ResumeTiming();
        DoExplosionNow(config, {kCentreX, kCentreY}, nullptr);
        state.PauseTiming();
        world.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_ExplosionRadius60InSoilWith20Bodies)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_CellWorldFrameSoilWith20Bodies(benchmark::State& state)
{
    SoilWorld world;
    for (auto _ : state) {
        world.grid->Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CellWorldFrameSoilWith20Bodies)->Unit(benchmark::kMillisecond)->Iterations(60);

} // namespace
