// The simpler creature brains over 500 creatures each: one game frame of each brain's pass, beside the
// AI component's timed-slot refresh over the same number (the baseline: the lightest pass a creature
// has), in the same run; each reports nanoseconds per creature. The world is 1024 square: a rock floor
// at y 1000, a pool of water (x 100 .. 600, y 600 .. 900) whose path-finding nodes are deep and open,
// and open air above it.
#include "bench_data_set.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/creatures/advanced_fish_ai_system.h"
#include "component_updators/creatures/ai_system.h"
#include "component_updators/creatures/controller_goomba_ai_system.h"
#include "component_updators/creatures/crawler_animal_system.h"
#include "component_updators/creatures/fish_ai_system.h"
#include "component_updators/creatures/flying_system.h"
#include "component_updators/creatures/physics_ai_system.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"

#include <benchmark/benchmark.h>
#include <box2d/box2d.h>
#include <memory>

namespace {

// Two chunks of 512 in each direction; the path-finding loop in BrainWorld steps by that chunk
// size.
constexpr int kBrainWorldSide = 1024;
// ReportPerCreature divides by this number, and the benchmark names spell it out, so change them
// together.
constexpr int kBrains = 500;
constexpr int kBrainFloorY = 1000;

// The surroundings of one benchmark: cells, rigid bodies, path-finding nodes and entities. It
// publishes pointers to its own members through the global physics context and the global
// path-finding searches, so only one may exist at a time and it must not be copied or moved.
struct BrainWorld
{
    BrainWorld()
    {
        world = std::make_unique<grid::GridWorld>(nullptr, false, kBrainWorldSide, kBrainWorldSide, nullptr,
                                                  &Materials());
        AddChunksOverSquare(*world, kBrainWorldSide);
        Fill(0, kBrainFloorY, kBrainWorldSide, 8, "rock");
        // Water in x 100 to 599 and y 600 to 899, with no rock basin around it: below it is air
        // down to the floor. The benchmarks run a brain's Update and don't step the cell world
        // themselves.
        Fill(100, 600, 500, 300, "water");
        bodies = std::make_unique<grid::CellBodyWorld>(*world);
        // Starts from an empty context, so nothing set by an earlier benchmark carries over.
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().bodies = bodies.get();
        // The address is shared, not the number, so each increment in RunFrames shows through the
        // context at once.
        GetPhysicsContext().game_frame = &frame;
        // A fixed seed, so every benchmark starts from the same random sequence.
        SeedEngineRandom(61);
        // Four node chunks, at (0, 0), (0, 512), (512, 0) and (512, 512), matching the cell
        // world's area.
        for (int x = 0; x < kBrainWorldSide; x += 512) {
            for (int y = 0; y < kBrainWorldSide; y += 512) {
                grid.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(x, y));
            }
        }
        // Visits the pool one path node at a time and writes the node's data by hand instead of
        // deriving it from the water cells. The bounds repeat those of the water fill, so moving
        // the pool means changing both.
        for (int y = 600; y < 900; y += grid::kPathNodeSize) {
            for (int x = 100; x < 600; x += grid::kPathNodeSize) {
                grid::PathFindingNodeExtras& extras = grid::ExtrasOf(grid.GetNodeAt(x, y));
                extras.liquid_cell_count.store(16);
                extras.clearance.store(grid::kOpenClearance);
            }
        }
        searches = std::make_unique<PathFindingSearches>(grid, nullptr);
        SetPathFindingSearches(searches.get());
        raytracer = std::make_unique<CellRaytracer>(world->GetChunkMap());
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
    }
    // Takes things down from users to owners: entities first, then the global pointers, then the
    // bodies, and last the cell world the bodies were built on.
    ~BrainWorld()
    {
        entities->DestroyAllEntities();
        // Deletes the removed components now, while the rigid-body world they may point into still
        // exists.
        ZEF::FlushDeferredComponentDeletes();
        entities.reset();
        // The searches object dies with this struct, so the global pointer must be cleared before
        // that.
        SetPathFindingSearches(nullptr);
        GetPhysicsContext() = PhysicsContext();
        bodies.reset();
        world.reset();
    }
    // Fills a half-open rectangle: a start of 1000 and a height of 8 give rows 1000 to 1007.
    void Fill(int x0, int y0, int w, int h, const char* material)
    {
        for (int y = y0; y < y0 + h; ++y) {
            for (int x = x0; x < x0 + w; ++x) {
                world->CreateCell(x, y, Materials().GetType(material), true);
            }
        }
    }
    // Makes a tagged entity with no components yet; each benchmark adds those its brain needs. The
    // entity manager destroys it.
    ZEF::Entity* Creature(float x, float y)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, y});
        entities->AddTag(entity, "mortal");
        return entity;
    }
    // Points the system at the manager's buffer for component type C. The benchmarks call it once
    // all their creatures have been given that component.
    template <typename C> void Hand(ZEF::SystemUpdatorBase& system)
    {
        system.SetComponentBuffer(entities->GetComponentBuffer(GetComponentTypeId<C>()));
    }

    int32_t frame = 0;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<grid::CellBodyWorld> bodies;
    grid::PathFindingGrid grid;
    std::unique_ptr<PathFindingSearches> searches;
    std::unique_ptr<CellRaytracer> raytracer;
    std::unique_ptr<ZEF::EntityManager> entities;
};

// Scatters creatures without random numbers, giving 0 to width - 1: i = 150 with width 980 gives
// 1050 % 980 = 70. As 980 is a multiple of 7, that width yields just 140 different values, so
// creatures 0, 140, 280 and 420 share one x.
float Spread(int i, int width)
{
    return static_cast<float>((i * 7) % width);
}

// The inverted rate is elapsed time divided by iterations times creatures, in seconds: 600
// iterations of 500 creatures in 0.03 s give 0.0000001 s, printed as 100n.
void ReportPerCreature(benchmark::State& state)
{
    state.counters["creatures"] = kBrains;
    state.counters["ns_per_creature"] =
        benchmark::Counter(static_cast<double>(state.iterations()) * kBrains,
                           benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

// Runs 30 untimed frames so that first-frame work stays out of the figure, then the timed ones.
// The frame number goes up before each Update, so the first pass sees frame 1.
template <typename System> void RunFrames(benchmark::State& state, BrainWorld& w, System& system)
{
    for (int i = 0; i < 30; ++i) {
        ++w.frame;
        system.Update(1.0f / 60.0f);
    }
    for (auto _ : state) {
        ++w.frame;
        system.Update(1.0f / 60.0f);
    }
    ReportPerCreature(state);
}

// The baseline: the AI component's timed slots.
void BM_BrainsBaselineAIComponentSlots500(benchmark::State& state)
{
    BrainWorld w;
    AISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kBrains; ++i) {
        ZEF::Entity* e = w.Creature(100.0f + Spread(i, 800), 500.0f);
        auto* ai = new AIComponent();
        w.entities->AddComponent(e, ai, true);
        // Called by hand, after the component has been added to its entity.
        system.OnComponentAddedToEntity(e, ai);
    }
    w.Hand<AIComponent>(system);
    RunFrames(state, w, system);
}
// A fixed count makes each run cover the same stretch of game time, 30 + 600 frames, which matters
// because the creatures' state changes as they go.
BENCHMARK(BM_BrainsBaselineAIComponentSlots500)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BrainsFish500(benchmark::State& state)
{
    BrainWorld w;
    FishAISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kBrains; ++i) {
        // x 110 to 589 and y 620 to 879, so the whole body box starts inside the pool.
        ZEF::Entity* e = w.Creature(110.0f + Spread(i, 480), 620.0f + Spread(i * 3, 260));
        auto* model = new DamageModelComponent();
        // No damage system runs here to count cells, so the model is filled in by hand: 10 of 10
        // cells in liquid, a fully submerged fish.
        model->mTotalCells = 10;
        model->mLiquidCount = 10;
        w.entities->AddComponent(e, model, true);
        auto* fish = new FishAIComponent();
        fish->speed = 24.0f;
        fish->aabb_min = {-3.0f, -1.0f};
        fish->aabb_max = {3.0f, 1.0f};
        w.entities->AddComponent(e, fish, true);
        system.OnComponentAddedToEntity(e, fish);
    }
    w.Hand<FishAIComponent>(system);
    RunFrames(state, w, system);
}
BENCHMARK(BM_BrainsFish500)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BrainsSchoolingFish500(benchmark::State& state)
{
    BrainWorld w;
    AdvancedFishAISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kBrains; ++i) {
        ZEF::Entity* e = w.Creature(110.0f + Spread(i, 480), 640.0f + Spread(i * 3, 240));
        w.entities->AddComponent(e, new ControlsComponent(), true);
        w.entities->AddComponent(e, new VelocityComponent(), true);
        w.entities->AddComponent(e, new CharacterPlatformingComponent(), true);
        auto* model = new DamageModelComponent();
        model->mLiquidCount = 16;
        w.entities->AddComponent(e, model, true);
        w.entities->AddComponent(e, new GenomeDataComponent(), true);
        // The brain's component goes on last, when its companions are already on the entity.
        w.entities->AddComponent(e, new AdvancedFishAIComponent(), true);
    }
    w.Hand<AdvancedFishAIComponent>(system);
    RunFrames(state, w, system);
}
// Fewer iterations than the other brains; the per-creature figure stays comparable because it
// divides by the iteration count.
BENCHMARK(BM_BrainsSchoolingFish500)->Unit(benchmark::kMicrosecond)->Iterations(200);

void BM_BrainsCrawler500(benchmark::State& state)
{
    BrainWorld w;
    CrawlerAnimalSystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kBrains; ++i) {
        // The row just above the rock floor, with x from 20 to 993.
        ZEF::Entity* e = w.Creature(20.0f + Spread(i, 980), static_cast<float>(kBrainFloorY - 1));
        auto* crawler = new CrawlerAnimalComponent();
        crawler->animate = false;
        w.entities->AddComponent(e, crawler, true);
    }
    w.Hand<CrawlerAnimalComponent>(system);
    RunFrames(state, w, system);
}
BENCHMARK(BM_BrainsCrawler500)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BrainsWalker500(benchmark::State& state)
{
    BrainWorld w;
    ControllerGoombaAISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    // Borrowed from the BrainWorld, which is declared before the system and so outlives it.
    system.mCollisionChecker = w.raytracer.get();
    for (int i = 0; i < kBrains; ++i) {
        ZEF::Entity* e = w.Creature(20.0f + Spread(i, 980), static_cast<float>(kBrainFloorY - 1));
        auto* controls = new ControlsComponent();
        // Even-numbered walkers start with the right button held, the odd ones without it.
        controls->mButtonDownRight = i % 2 == 0;
        w.entities->AddComponent(e, controls, true);
        auto* walker = new ControllerGoombaAIComponent();
        // Offsets from the creature, with y growing downwards. At y 999 the wall box spans 993 to
        // 997, clear of the floor, while the floor box below spans 1000 to 1003, inside the rock
        // rows 1000 to 1007.
        walker->wall_detection_aabb_min_x = 5.0f;
        walker->wall_detection_aabb_max_x = 6.0f;
        walker->wall_detection_aabb_min_y = -6.0f;
        walker->wall_detection_aabb_max_y = -2.0f;
        walker->check_floor_detection = true;
        walker->floor_detection_aabb_min_x = 5.0f;
        walker->floor_detection_aabb_max_x = 7.0f;
        walker->floor_detection_aabb_min_y = 1.0f;
        walker->floor_detection_aabb_max_y = 4.0f;
        w.entities->AddComponent(e, walker, true);
    }
    w.Hand<ControllerGoombaAIComponent>(system);
    RunFrames(state, w, system);
}
BENCHMARK(BM_BrainsWalker500)->Unit(benchmark::kMicrosecond)->Iterations(600);

void BM_BrainsFlyer500(benchmark::State& state)
{
    BrainWorld w;
    FlyingSystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    for (int i = 0; i < kBrains; ++i) {
        // y 100 to 499 keeps the flyers' starting places in the open air above the pool.
        ZEF::Entity* e = w.Creature(20.0f + Spread(i, 980), 100.0f + Spread(i * 3, 400));
        auto* flyer = new FlyingComponent();
        flyer->perlin_freq = 0.02f;
        w.entities->AddComponent(e, flyer, true);
    }
    w.Hand<FlyingComponent>(system);
    RunFrames(state, w, system);
}
BENCHMARK(BM_BrainsFlyer500)->Unit(benchmark::kMicrosecond)->Iterations(600);

// Each creature one small dynamic box, made straight in the rigid-body world.
void BM_BrainsPhysicsDriven500(benchmark::State& state)
{
    BrainWorld w;
    PhysicsAISystem system(GetGlobalEventManager(), w.entities.get());
    system.InitSelf();
    PhysicsWorld& physics = w.bodies->GetPhysicsWorld();
    b2PolygonShape box;
    // SetAsBox takes half sizes, so the box is 0.4 by 0.6 in Box2D units. One shape serves all the
    // bodies, as Box2D copies it into each fixture.
    box.SetAsBox(0.2f, 0.3f);
    for (int i = 0; i < kBrains; ++i) {
        const float x = 20.0f + Spread(i, 980);
        const float y = 100.0f + Spread(i * 3, 400);
        ZEF::Entity* e = w.Creature(x, y);
        b2BodyDef def;
        def.type = b2_dynamicBody;
        // Entities are placed in cell coordinates and bodies in Box2D units; converting the same x
        // and y puts both in one spot.
        const b2Vec2 at = WorldToBox2D(b2Vec2(x, y));
        def.position = at;
        auto* body = new PhysicsBodyComponent();
        body->mBody = physics.CreateBody(def);
        physics.CreateFixture(body->mBody, &box, 1.0f);
        w.entities->AddComponent(e, body, true);
        w.entities->AddComponent(e, new PhysicsAIComponent(), true);
    }
    w.Hand<PhysicsAIComponent>(system);
    RunFrames(state, w, system);
    // Destroys the creatures while the system still exists; the later call in the BrainWorld
    // destructor then finds none left.
    w.entities->DestroyAllEntities();
}
BENCHMARK(BM_BrainsPhysicsDriven500)->Unit(benchmark::kMicrosecond)->Iterations(600);

} // namespace
