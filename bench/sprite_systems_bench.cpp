// The sprite system over 2,000 sprites and the particle emitter system over 1,000 emitters, in ns per
// component (items per second inverted). Each has a baseline from the same run: for the sprites, a hand
// loop copying each entity's transform into its sprite (the least the pass must do); for the emitters,
// the same system over idle emitters (the walk alone). One thread, no graphics device (sprites without
// textures).
#include "bench_data_set.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "component_updators/sprites/sprite_system.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times the sprite system and the particle emitter system, each beside a baseline. Sprites is the
// fixture for the first pair: it creates the entities and binds the system to their component
// buffer, and the two benchmarks then run either the system or a hand loop over that same buffer.
// RunEmitters does the same job for the second pair in one function, with a flag that decides
// whether the emitters emit. Both fixtures change global contexts and reset them at the end, so
// one benchmark does not leave pointers to dead objects for the next.
constexpr int kSprites = 2000;
constexpr int kEmitters = 1000;
constexpr float kFrame = 1.0f / 60.0f;

// The global sprite layers keep the address of list, so the fixture has to stay in place until its
// destructor resets them.
struct Sprites
{
    Sprites()
    {
        InitEntitySystem(false);
        GetSpriteLayers() = SpriteLayers();
        GetSpriteLayers().render_list = &list;
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<SpriteSystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        for (int i = 0; i < kSprites; ++i) {
            ZEF::Entity* entity = entities->CreateEntity();
            // Sprite 0 is at (0, 0), sprite 51 at (51, 1) and sprite 1999 at (1999, 49), so no two
            // share a position.
            entity->SetPosition({static_cast<float>(i), static_cast<float>(i % 50)});
            auto* component = new SpriteComponent();
            component->image_file = "sprite.png";
            component->offset_x = 2.0f;
            entities->AddComponent(entity, component, true);
        }
        system->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<SpriteComponent>()));
    }
    ~Sprites()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        GetSpriteLayers() = SpriteLayers();
    }
    SpriteRenderList list;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<SpriteSystem> system;
};

void BM_SpriteSystemUpdate(benchmark::State& state)
{
    Sprites sprites;
    for (auto _ : state) {
        // Nothing moves the entities between iterations, so the pass is measured over transforms
        // that stay the same.
        sprites.system->Update(kFrame);
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteSystemUpdate)->Unit(benchmark::kMicrosecond);

void BM_SpriteTransformCopyBaseline(benchmark::State& state)
{
    Sprites sprites;
    for (auto _ : state) {
        ZEF::BufferIterator<SpriteComponent> it = sprites.entities->GetBufferIterator<SpriteComponent>();
        while (SpriteComponent* component = it.NextEnabled()) {
            // mCurrentEntity belongs to the component that NextEnabled has just returned, so it is
            // read after that call.
            const kuvo::math::CXForm<float>& transform = it.mCurrentEntity->GetTransform();
            // Position and rotation are all that is copied; offset_x plays no part in the
            // baseline.
            component->mSprite->SetPosition(transform.position.x, transform.position.y);
            component->mSprite->xform.rotation = transform.rotation;
        }
        // Makes the compiler treat the written sprites as observed, so it cannot drop the stores.
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpriteTransformCopyBaseline)->Unit(benchmark::kMicrosecond);

// Fire-style emitters due every frame, one spark each, over a world of one chunk.
void RunEmitters(benchmark::State& state, bool emitting)
{
    InitEntitySystem(false);
    auto world = std::make_unique<grid::GridWorld>(nullptr, false, 512, 512, nullptr, &Materials());
    world->GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    // Declared after world, so it is destroyed first; the particles hold its address, which is why
    // that pointer is cleared at the end of the function.
    kuvo::CArray2D<int32_t> image(world->GetWorldRect().w, world->GetWorldRect().h);
    world->GetGridParticles()->SetWorldImage(&image);
    GetPhysicsContext() = PhysicsContext();
    GetPhysicsContext().grid_world = world.get();
    auto entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
    ParticleEmitterSystem system(GetGlobalEventManager(), entities.get());
    system.InitSelf();
    for (int i = 0; i < kEmitters; ++i) {
        ZEF::Entity* entity = entities->CreateEntity();
        // Rows of 490, one cell apart: emitter 489 is at (499, 20), emitter 490 starts the next
        // row at (10, 40) and emitter 999 is at (29, 60). All lie inside the single 512 x 512
        // chunk.
        entity->SetPosition({static_cast<float>(10 + i % 490), static_cast<float>(20 + (i / 490) * 20)});
        auto* emitter = new ParticleEmitterComponent();
        emitter->emitted_material_name = "fire";
        emitter->custom_style = PARTICLE_EMITTER_CUSTOM_STYLE::FIRE;
        emitter->emission_interval_min_frames = 0;
        emitter->emission_interval_max_frames = 0;
        emitter->count_min = emitter->count_max = 1;
        // The one setting in which the two emitter benchmarks differ, so the gap between their
        // times is the cost of emitting.
        emitter->is_emitting = emitting;
        entities->AddComponent(entity, emitter, true);
    }
    system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<ParticleEmitterComponent>()));
    for (auto _ : state) {
        system.Update(kFrame);
        state.PauseTiming();
        // Emptied off the clock. Otherwise the list would grow by about 1,000 sparks per
        // iteration, and later iterations would work on a longer list than early ones. The idle
        // run pauses too, so both carry the same timer overhead.
        world->GetGridParticles()->mSparks.clear();
        state.ResumeTiming();
    }
    state.SetItemsProcessed(state.iterations() * kEmitters);
    entities->DestroyAllEntities();
    ZEF::FlushDeferredComponentDeletes();
    // Comes after the entities are gone and while world and image both still exist.
    world->GetGridParticles()->SetWorldImage(nullptr);
    GetPhysicsContext() = PhysicsContext();
}

void BM_ParticleEmitterSystemUpdate(benchmark::State& state)
{
    RunEmitters(state, true);
}
BENCHMARK(BM_ParticleEmitterSystemUpdate)->Unit(benchmark::kMicrosecond);

void BM_ParticleEmitterIdleWalkBaseline(benchmark::State& state)
{
    RunEmitters(state, false);
}
BENCHMARK(BM_ParticleEmitterIdleWalkBaseline)->Unit(benchmark::kMicrosecond);

} // namespace
