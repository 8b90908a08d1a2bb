// One game frame of the flasks: 100 containers that leak from a hole each (their emitters draw the cells
// from their contents) and 20 flasks held by holders spraying them, with the cell world's update that
// moves the cells they make, beside the same frame of the same world holding no flask. The contents are
// large enough that no flask runs dry within the run. The counters split each frame into the flask
// systems' share (the containers, the flasks and their emitters) and the cell world's update of what
// they spilled.
#include "bench_data_set.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/items/material_inventory_system.h"
#include "component_updators/items/potion_system.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "components/items/material_inventory_component.h"
#include "components/items/potion_component.h"
#include "components/material_interaction/material_sucker_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <memory>

namespace {

// Steps three item systems and a cell world together and reports how long each side takes and how
// much water leaves the flasks. FlaskWorld's constructor fills the global physics and item
// contexts, creates the systems over one entity manager and, if asked, adds the flasks; its
// destructor takes this down again. Frame advances the shared frame counter, runs containers,
// potions and emitters, then the grid, and adds up both times. BM_FlasksFrame turns the totals
// into averages per frame.
constexpr int kFlaskSide = 1024;
constexpr int kLeaking = 100;
constexpr int kSpraying = 20;
constexpr double kContents = 1.0e7; // cells of water in every flask

struct FlaskWorld
{
    // Both contexts are reset before they are filled, so no setting from an earlier benchmark in
    // the process carries over. They then hold pointers into this object, and the lambda captures
    // this, so a FlaskWorld must stay where it was built.
    explicit FlaskWorld(bool with_flasks)
    {
        UseDataSetRoot();
        world =
            std::make_unique<grid::GridWorld>(nullptr, false, kFlaskSide, kFlaskSide, nullptr, &Materials());
        AddChunksOverSquare(*world, kFlaskSide);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        GetItemContext() = ItemContext();
        GetItemContext().frame_number = [this]() { return frame; };
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        containers = std::make_unique<MaterialInventorySystem>(GetGlobalEventManager(), entities.get());
        containers->InitSelf();
        potions = std::make_unique<PotionSystem>(GetGlobalEventManager(), entities.get());
        potions->InitSelf();
        emitters = std::make_unique<ParticleEmitterSystem>(GetGlobalEventManager(), entities.get());
        emitters->InitSelf();
        if (with_flasks) {
            AddFlasks();
        }
    }
    // The order matters: entities go first, while the systems still exist, and their deferred
    // deletes are flushed. The systems follow, then the manager they hold a raw pointer to. The
    // contexts are cleared before the grid is freed, so they are not left pointing at a dead one.
    ~FlaskWorld()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        containers.reset();
        potions.reset();
        emitters.reset();
        entities.reset();
        GetItemContext() = ItemContext();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
    }
    // Adds a filled container to an entity and returns it for further settings. The callback is
    // made by hand, after the buffers are passed on, so the container system already has its
    // buffer when it hears of the new component.
    MaterialInventoryComponent* Flask(ZEF::Entity* entity)
    {
        auto* inventory = new MaterialInventoryComponent();
        entities->AddComponent(entity, inventory, true);
        HandBuffers();
        containers->OnComponentAddedToEntity(entity, inventory);
        // The material's type number serves as the index, so the counts must already reach as far
        // as water's number.
        inventory->count_per_material_type[static_cast<size_t>(Materials().GetType("water"))] = kContents;
        return inventory;
    }
    void AddFlasks()
    {
        // The leaking flasks stand 8 apart in one row, from x = 100 to 100 + 8 * 99 = 892, inside
        // the 1024-wide world.
        for (int i = 0; i < kLeaking; ++i) {
            ZEF::Entity* flask = entities->CreateEntity();
            flask->SetPosition({100.0f + 8.0f * static_cast<float>(i), 200.0f});
            // Set before the damage message goes out, so the value is in place when the hit is
            // handled.
            Flask(flask)->leak_on_damage_percent = 2.0f;
            Message_DamageReceived hit;
            hit.damage = 1.0f;
            hit.position = flask->GetPosition() + kuvo::math::CVector2<float>(3.0f, 0.0f);
            entities->SendMessage(flask, &hit);
        }
        // The holders stand 40 apart on a lower row, up to x = 100 + 40 * 19 = 860. Each flask is
        // a child entity at its holder's position.
        for (int i = 0; i < kSpraying; ++i) {
            ZEF::Entity* holder = entities->CreateEntity();
            holder->SetPosition({100.0f + 40.0f * static_cast<float>(i), 600.0f});
            auto* controls = new ControlsComponent();
            // Pressed once here and not released by the benchmark, so the spraying lasts through
            // the run.
            controls->mButtonDownFire2 = true;
            entities->AddComponent(holder, controls, true);
            ZEF::Entity* flask = entities->CreateEntity();
            flask->SetPosition(holder->GetPosition());
            holder->AddChild(flask);
            Flask(flask);
            auto* sucker = new MaterialSuckerComponent();
            sucker->barrel_size = 1000;
            entities->AddComponent(flask, sucker, true);
            entities->AddComponent(flask, new PotionComponent(), true);
        }
        // Needed once more after the loops: the last holder's potion component is added after the
        // call inside Flask, so that call could not cover it.
        HandBuffers();
    }
    // Passes each system the manager's current buffer for its component type. Call it again after
    // adding components and before the next update.
    void HandBuffers()
    {
        containers->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<MaterialInventoryComponent>()));
        potions->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<PotionComponent>()));
        emitters->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<ParticleEmitterComponent>()));
    }
    // One frame; the flask systems' share of its time and the cell world's are added up apart.
    void Frame()
    {
        using Clock = std::chrono::steady_clock;
        // Raised before the updates, so the first frame is number 1 and the systems and the cell
        // world see the same number.
        frame += 1;
        const auto t0 = Clock::now();
        containers->Update(1.0f / 60.0f);
        potions->Update(1.0f / 60.0f);
        emitters->Update(1.0f / 60.0f);
        // One reading ends the systems' share and starts the cell world's, so no time falls
        // between the two.
        const auto t1 = Clock::now();
        world->Update(1.0f / 60.0f);
        const auto t2 = Clock::now();
        systems_seconds += std::chrono::duration<double>(t1 - t0).count();
        world_seconds += std::chrono::duration<double>(t2 - t1).count();
    }

    int32_t frame = 0;
    double systems_seconds = 0.0;
    double world_seconds = 0.0;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<MaterialInventorySystem> containers;
    std::unique_ptr<PotionSystem> potions;
    std::unique_ptr<ParticleEmitterSystem> emitters;
};

void BM_FlasksFrame(benchmark::State& state)
{
    FlaskWorld flasks(state.range(0) != 0);
    for (auto _ : state) {
        flasks.Frame();
    }
    // Spilled water is found by subtraction: 120 flasks start with 1.2e9 cells, and if 1.1994e9
    // are left after 300 frames, 2000 went out per frame. A disabled container is skipped in both
    // the count and the sum, so it does not pass for spillage. Without flasks both are zero.
    double left = 0.0;
    auto it = flasks.entities->GetBufferIterator<MaterialInventoryComponent>();
    int count = 0;
    while (MaterialInventoryComponent* inventory = it.NextEnabled()) {
        left += inventory->count_per_material_type[static_cast<size_t>(Materials().GetType("water"))];
        ++count;
    }
    state.counters["cells_out_per_frame"] =
        (kContents * count - left) / static_cast<double>(state.iterations());
    state.counters["leaking"] = state.range(0) != 0 ? kLeaking : 0;
    state.counters["spraying"] = state.range(0) != 0 ? kSpraying : 0;
    const double frames = static_cast<double>(state.iterations());
    // Seconds become microseconds per frame: 0.6 s over 300 frames gives 2000.
    state.counters["systems_us_per_frame"] = 1.0e6 * flasks.systems_seconds / frames;
    state.counters["cell_world_us_per_frame"] = 1.0e6 * flasks.world_seconds / frames;
}
// Arg 0: the same world and systems without a flask, the baseline.
BENCHMARK(BM_FlasksFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(300);

} // namespace
