// One explosion of radius 60 in open air among 20 wooden pixel sprites of 15 x 21 pixels (the sprite
// grid, the sprite rays, the pixels cleared and darkened, the changed sprites split), beside the same
// explosion with no sprites listed. Each run gets fresh sprites, made outside the timing.
#include "bench_data_set.h"
#include "component_updators/explosions/explosion_factory.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/pixel_sprite.h"

#include <benchmark/benchmark.h>
#include <cmath>
#include <memory>
#include <vector>

namespace {

constexpr int kSpriteSide = 512;
constexpr int kSpriteCount = 20;
constexpr float kSpriteBlastX = 256.5f;
constexpr float kSpriteBlastY = 256.5f;

struct SpriteField
{
    explicit SpriteField(bool with_sprites)
    {
        grid = std::make_unique<grid::GridWorld>(nullptr, false, kSpriteSide, kSpriteSide, nullptr,
                                                 &Materials());
        AddChunksOverSquare(*grid, kSpriteSide);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = grid.get();
        GetPixelSpriteHooks() = {};
        GetPixelSpriteHooks().cells = &Materials();
        GetPixelSpriteHooks().listed = [this] { return &listed; };
        // Two rings of ten boards around the blast, the inner one inside its radius.
        for (int i = 0; with_sprites && i < kSpriteCount; ++i) {
            auto sprite = std::make_unique<PixelSprite>();
            sprite->image_data = std::make_shared<as::SpriteImage>(15, 21);
            sprite->image_data->Fill(0xFF3050A0u);
            sprite->centre_offset = {7.0f, 10.0f};
            const float angle = static_cast<float>(i % 10) * 0.6283f;
            const float distance = i < 10 ? 30.0f : 62.0f;
            sprite->SetPosition(kSpriteBlastX + distance * std::cos(angle),
                                kSpriteBlastY + distance * std::sin(angle));
            sprite->SetMaterial("wood");
            listed.push_back(sprite.get());
            sprites.push_back(std::move(sprite));
        }
    }
    ~SpriteField()
    {
        GetPixelSpriteHooks() = {};
        sprites.clear();
        grid.reset();
        GetPhysicsContext() = PhysicsContext();
    }
    std::unique_ptr<grid::GridWorld> grid;
    std::vector<std::unique_ptr<PixelSprite>> sprites;
    std::vector<PixelSprite*> listed;
};

void RunOpenAirRadius60(benchmark::State& state, bool with_sprites)
{
    ConfigExplosion config;
    config.explosion_radius = 60.0f;
    config.explosion_sprite.clear();
    config.audio_enabled = false;
    for (auto _ : state) {
        state.PauseTiming();
        auto field = std::make_unique<SpriteField>(with_sprites);
        state.ResumeTiming();
        DoExplosionNow(config, {kSpriteBlastX, kSpriteBlastY}, nullptr);
        state.PauseTiming();
        field.reset();
        state.ResumeTiming();
    }
}

void BM_ExplosionRadius60InAirThrough20PixelSprites(benchmark::State& state)
{
    RunOpenAirRadius60(state, true);
}
BENCHMARK(BM_ExplosionRadius60InAirThrough20PixelSprites)->Unit(benchmark::kMillisecond)->Iterations(20);

void BM_ExplosionRadius60InAirWithoutPixelSprites(benchmark::State& state)
{
    RunOpenAirRadius60(state, false);
}
BENCHMARK(BM_ExplosionRadius60InAirWithoutPixelSprites)->Unit(benchmark::kMillisecond)->Iterations(20);

} // namespace
