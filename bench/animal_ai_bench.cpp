// The animal AI of 200 creatures on a floor of settled sand, half of them brutes hunting the other half,
// grazers: one game frame of the AI pass beside one frame of the same creatures' platforming and
// collision (the baseline), in the same run; each reports nanoseconds per creature.
#include "bench_data_set.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "component_updators/player/character_collision_system.h"
#include "component_updators/player/character_platforming_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/player/character_collision_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <memory>

namespace {

// Times two halves of a creature frame, the AI update and the movement update, over one simulated
// crowd. Herds builds the scene and owns the world and the systems, and it publishes the world and
// its frame counter through the global physics context, so two Herds alive at once would overwrite
// each other's context. Both benchmarks run 60 untimed frames, then repeat the same order: advance
// the counter, AI, movement. They differ in which half runs with the clock paused.
constexpr int kAnimalWorldSide = 1024;
constexpr int kAnimals = 200;
// The floor fills rows 1000 to 1007, inside the 1024 rows that the chunks cover.
constexpr int kAnimalFloorY = 1000;

void SetAnimalBox(LensValue<float>& lens, float value)
{
    lens = LensValue<float>{value, value, -1};
}

// Teardown order matters as much as setup here, because the systems, the physics context and a
// lambda hold raw pointers into this object. The written destructor and the unique_ptr members
// keep it from being copied or moved, which would leave those pointers aimed at the old frame and
// pool.
struct Herds
{
    Herds() : pool(1, 4096)
    {
        world = std::make_unique<grid::GridWorld>(nullptr, false, kAnimalWorldSide, kAnimalWorldSide, nullptr,
                                                  &Materials());
        // Chunks come before cells: 1024 / 512 gives a 2 x 2 block of them for the floor to be
        // created in.
        AddChunksOverSquare(*world, kAnimalWorldSide);
        for (int y = kAnimalFloorY; y < kAnimalFloorY + 8; ++y) {
            for (int x = 0; x < kAnimalWorldSide; ++x) {
                // The cast is unchecked, so the floor's material has to be one that CreateCell
                // builds as a CLiquidCell. A null result is skipped.
                if (auto* cell = static_cast<grid::CLiquidCell*>(
                        world->CreateCell(x, y, Materials().GetType("sand"), true))) {
                    cell->mStatic = true;
                }
            }
        }
        // The context is global and outlives each run, so it is cleared before being filled, and
        // no field set by earlier code carries over.
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        // A pointer, not a copy: the increments of frame made by the benchmark loops are visible
        // here without another call.
        GetPhysicsContext().game_frame = &frame;
        GetPhysicsContext().has_camera = true;
        GetPhysicsContext().camera_x = 300.0f;
        GetPhysicsContext().camera_y = 900.0f;
        GetPhysicsContext().camera_w = 427.0f;
        GetPhysicsContext().camera_h = 242.0f;
        // The same seed for every Herds, so the AI run and the movement run start from the same
        // random state.
        SeedEngineRandom(77);
        // Loaded before any animal is added, since AddAnimal looks up herd ids by these names. The
        // table is not symmetric: the hunters' row gives the grazers 0, while the grazers' row
        // gives the hunters 50.
        Genome_LoadFromText("x,bench_hunters,bench_grazers\nbench_hunters,100,0\nbench_grazers,50,100\n",
                            "bench.csv");
        raytracer = std::make_unique<CellRaytracer>(world->GetChunkMap());
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        platforming = std::make_unique<CharacterPlatformingSystem>(GetGlobalEventManager(), entities.get());
        collision = std::make_unique<CharacterCollisionSystem>(GetGlobalEventManager(), entities.get());
        animals = std::make_unique<AnimalAISystem>(GetGlobalEventManager(), entities.get());
        platforming->InitSelf();
        collision->InitSelf();
        animals->InitSelf();
        // Movement gets the one-worker pool; the AI system is not handed it.
        platforming->mUpdateJobPool = &pool;
        collision->mUpdateJobPool = &pool;
        collision->mRaytracer = raytracer.get();
        platforming->mPlatformFrame = [this]() { return frame; };
        // Animals stand 2 apart from x = 300 to 698, hunters and grazers alternating: i = 0 is a
        // hunter at 300, i = 1 a grazer at 302. Their y of 999 is the row just above the sand.
        // With 200 animals, i * 2 ends at 398, so the modulo does not wrap; more than 200 would
        // start to share positions.
        for (int i = 0; i < kAnimals; ++i) {
            AddAnimal(static_cast<float>(300 + (i * 2) % 400), static_cast<float>(kAnimalFloorY - 1),
                      i % 2 == 0);
        }
        platforming->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<CharacterPlatformingComponent>()));
        collision->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<CharacterCollisionComponent>()));
        animals->SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<AnimalAIComponent>()));
    }
    ~Herds()
    {
        // Entities go first, while the systems still exist. The systems then go before the manager
        // they were given a raw pointer to, and the context is cleared before the world it points
        // at is freed. The pool stops last, once the systems holding its address are gone.
        entities->DestroyAllEntities();
        animals.reset();
        platforming.reset();
        collision.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
        pool.StopAndWait();
    }
    void AddAnimal(float x, float y, bool hunter)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, y});
        entities->AddTag(entity, "mortal");
        auto* data = new CharacterDataComponent();
        data->platforming_type = 2;
        // The box is relative to the entity's position, 6 wide and 12 high with its bottom at the
        // position itself. An animal at (300, 999) covers x 297 to 303 and y 987 to 999, so
        // neighbours 2 apart overlap from the start.
        SetAnimalBox(data->collision_aabb_min_x, -3.0f);
        SetAnimalBox(data->collision_aabb_max_x, 3.0f);
        SetAnimalBox(data->collision_aabb_min_y, -12.0f);
        SetAnimalBox(data->collision_aabb_max_y, 0.0f);
        entities->AddComponent(entity, data, true);
        auto* controls = new ControlsComponent();
        controls->enabled = false;
        entities->AddComponent(entity, controls, true);
        auto* platforming_component = new CharacterPlatformingComponent();
        platforming_component->mouse_look = false;
        entities->AddComponent(entity, platforming_component, true);
        entities->AddComponent(entity, new CharacterCollisionComponent(), true);
        entities->AddComponent(entity, new HitboxComponent(), true);
        auto* genome = new GenomeDataComponent();
        genome->herd_id.value = Genome_GetHerdId(hunter ? "bench_hunters" : "bench_grazers");
        genome->is_predator = hunter;
        genome->food_chain_rank = hunter ? 20.0f : 50.0f;
        entities->AddComponent(entity, genome, true);
        auto* ai = new AnimalAIComponent();
        ai->preferred_job = "JobDefault";
        ai->can_fly = false;
        // At the starting spacing of 2, a range of 160 spans up to 80 neighbours on each side,
        // half of them from the other herd.
        ai->creature_detection_range_x = 160.0f;
        // With a check every 30 frames, the 60 warm-up frames span two intervals and the 600
        // measured ones twenty, so the reported average includes both the frames with a check and
        // those without.
        ai->creature_detection_check_every_x_frames = 30;
        ai->attack_only_if_attacked = !hunter;
        ai->attack_melee_enabled = hunter;
        ai->attack_dash_enabled = hunter;
        entities->AddComponent(entity, ai, true);
    }
    void Movement()
    {
        platforming->Update(1.0f / 60.0f);
        collision->Update(1.0f / 60.0f);
    }
    void Minds() { animals->Update(1.0f / 60.0f); }
    // The counter moves first, so the AI and the platforming of one frame read the same number.
    // The timed loops repeat these steps by hand to put the clock between them.
    void Frame()
    {
        frame += 1;
        Minds();
        Movement();
    }

    int32_t frame = 0;
    JobQueue pool;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<CellRaytracer> raytracer;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<CharacterPlatformingSystem> platforming;
    std::unique_ptr<CharacterCollisionSystem> collision;
    std::unique_ptr<AnimalAISystem> animals;
};

void ReportPerAnimal(benchmark::State& state)
{
    state.counters["animals"] = kAnimals;
    // The rate is animal updates per second, and inverting it gives seconds per update. For
    // example, 600 iterations of 200 animals are 120000 updates; in 0.012 s that is 10 million per
    // second, inverted to 1e-7 s, which the console prints as 100n.
    state.counters["ns_per_animal"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kAnimals,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// The AI pass alone, every frame of the crowd otherwise going on.
void BM_AnimalAI200Creatures(benchmark::State& state)
{
    Herds herds;
    for (int i = 0; i < 60; ++i) {
        herds.Frame();
    }
    for (auto _ : state) {
        herds.frame += 1;
        herds.Minds();
        // Movement still has to run, or the AI would keep thinking about a crowd frozen in place.
        state.PauseTiming();
        herds.Movement();
        state.ResumeTiming();
    }
    ReportPerAnimal(state);
}
// A fixed count makes both benchmarks measure the same stretch, frames 61 to 660, instead of
// letting the library choose a different length for each.
BENCHMARK(BM_AnimalAI200Creatures)->Unit(benchmark::kMicrosecond)->Iterations(600);

// The baseline: the same creatures' platforming and collision on one worker.
void BM_AnimalPlatforming200Creatures(benchmark::State& state)
{
    Herds herds;
    for (int i = 0; i < 60; ++i) {
        herds.Frame();
    }
    for (auto _ : state) {
        herds.frame += 1;
        state.PauseTiming();
        // The AI runs before the movement, as in Frame, so that the movement being timed acts on
        // this frame's decisions.
        herds.Minds();
        state.ResumeTiming();
        herds.Movement();
    }
    ReportPerAnimal(state);
}
BENCHMARK(BM_AnimalPlatforming200Creatures)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
