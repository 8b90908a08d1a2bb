// The verlet step of 300 ropes (20 points each, pinned at both ends to a beam of rock) and 50 cloths
// (6 x 6 points) hanging over rock in a cell world: one game frame of VerletPhysicsSystem (the bodies
// stepped as jobs, then the cells they stain), on a pool of one worker beside a pool of every hardware
// thread, in the same run. Both runs must end with the same points: the "points" counter is a hash of
// every position after the warm-up, and a run whose hash differs from the first one's fails.
#include "bench_data_set.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_updators/physics/verlet_physics_system.h"
#include "components/physics/verlet_world_joint_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"

#include <algorithm>
#include <benchmark/benchmark.h>
#include <cstring>
#include <memory>
#include <thread>

namespace {

// Steps a world of hanging ropes and cloths with a given number of workers and compares where the
// points end up. SoftBodies owns the pool, the world, the entities and the system; its constructor
// places the rock and the bodies, and Frame adds one force point and runs one update.
// BM_VerletStep advances 60 frames untimed, hashes the positions, checks them against the first
// run and then times further frames. The comparison works because the random seed, the order of
// the bodies and the forces are the same in every run.
constexpr int kWorldSide = 1024;
constexpr int kRopes = 300;
constexpr int kCloths = 50;
// The beam fills rows 100 and 101 and the floor rows 200 to 202. Pins sit in row 101 and bodies
// start at 102, just under the beam.
constexpr int kBeamY = 100;
constexpr int kFloorY = 200;

CellFactory& BenchMaterials()
{
    // Built on the first call and shared by all runs. The object is not deleted, as the global
    // material registry keeps pointing to it. The data root is set first because the materials
    // path is relative.
    static CellFactory* materials = [] {
        UseDataSetRoot();
        auto* factory = new CellFactory();
        factory->LoadMaterials("data/materials.xml");
        grid::SetMaterialRegistry(factory);
        return factory;
    }();
    return *materials;
}

struct SoftBodies
{
    explicit SoftBodies(unsigned workers) : pool(workers, 4096)
    {
        CellFactory& materials = BenchMaterials();
        world =
            std::make_unique<grid::GridWorld>(nullptr, false, kWorldSide, kWorldSide, nullptr, &materials);
        AddChunksOverSquare(*world, kWorldSide);
        const int rock = materials.GetType("rock");
        for (int x = 0; x < kWorldSide; ++x) {
            for (int y : {kBeamY, kBeamY + 1, kFloorY, kFloorY + 1, kFloorY + 2}) {
                world->CreateCell(x, y, rock, true);
            }
        }
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = world.get();
        GetPhysicsContext().game_frame = &frame;
        InitEntitySystem(false);
        entities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        system = std::make_unique<VerletPhysicsSystem>(GetGlobalEventManager(), entities.get());
        system->InitSelf();
        system->mUpdateJobPool = &pool;
        // Seeded before any body is added, so each run draws the same random numbers from here on.
        SetFastRandSeed(1);
        for (int i = 0; i < kRopes; ++i) {
            // The last rope starts at 4 + 299 * 3.3 = 990.7 and its far pin is at 1020.7, still
            // inside the 1024-wide world.
            const float x = 4.0f + static_cast<float>(i) * 3.3f;
            AddBody(x, kBeamY + 2.0f, VERLET_TYPE::CHAIN, 20, 1, {x, x + 30.0f});
        }
        for (int i = 0; i < kCloths; ++i) {
            const float x = 10.0f + static_cast<float>(i) * 20.0f;
            // 36 points at width 6 make 6 rows. The last cloth runs from 990 to 1005.
            AddBody(x, kBeamY + 2.0f, VERLET_TYPE::CLOTH, 36, 6, {x, x + 15.0f});
        }
        system->SetComponentBuffer(
            entities->GetComponentBuffer(GetComponentTypeId<VerletPhysicsComponent>()));
    }
    ~SoftBodies()
    {
        entities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        // The system goes before the entity manager it points to, and both go before the world.
        // The pool is stopped last, when nothing is left that could hand it jobs.
        system.reset();
        entities.reset();
        GetPhysicsContext() = PhysicsContext();
        world.reset();
        pool.StopAndWait();
    }
    void AddBody(float x, float y, VERLET_TYPE::Enum type, int points, int width,
                 std::initializer_list<float> pins)
    {
        ZEF::Entity* entity = entities->CreateEntity();
        entity->SetPosition({x, y});
        int index = 0;
        for (float pin : pins) {
            auto* joint = new VerletWorldJointComponent();
            joint->world_position = {pin, static_cast<float>(kBeamY + 1)};
            joint->verlet_point_index = index == 0 ? 0 : (type == VERLET_TYPE::CLOTH ? width - 1 : points);
            entities->AddComponent(entity, joint, false);
            ++index;
        }
        // Added after the joints, so the pins are already on the entity when the body arrives.
        auto* c = new VerletPhysicsComponent();
        c->type = type;
        c->num_points = points;
        c->width = width;
        c->follow_entity_transform = false;
        c->stain_cells_probability = 3;
        entities->AddComponent(entity, c, true);
        // The entity manager owns the component; this pointer is good until the entities are
        // destroyed. The order of insertion is also the order of hashing.
        bodies.push_back(c);
    }
    void Frame()
    {
        frame += 1;
        // Depends on the frame number alone. The force moves 7 cells per frame and wraps: frame
        // 146 gives 1022, frame 147 gives 1029 % 1024 = 5.
        system->mForcePoints.push_back({static_cast<float>(frame * 7 % kWorldSide), 140.0f, 40.0f, 3.0f});
        system->Update(1.0f / 60.0f);
    }
    uint64_t Hash() const
    {
        uint64_t hash = 1469598103934665603ull;
        for (const VerletPhysicsComponent* c : bodies) {
            for (int i = 0; i < c->num_points; ++i) {
                uint32_t bits[2];
                // Hashes the raw bits of the float, so even a difference in the last bit of one
                // position changes the input. Multiplying after each word makes the order of the
                // points count as well.
                std::memcpy(&bits[0], &c->positions[i].x, 4);
                std::memcpy(&bits[1], &c->positions[i].y, 4);
                hash = (hash ^ bits[0]) * 1099511628211ull;
                hash = (hash ^ bits[1]) * 1099511628211ull;
            }
        }
        return hash;
    }

    int32_t frame = 0;
    JobQueue pool;
    std::unique_ptr<grid::GridWorld> world;
    std::unique_ptr<ZEF::EntityManager> entities;
    std::unique_ptr<VerletPhysicsSystem> system;
    std::vector<VerletPhysicsComponent*> bodies;
};

void BM_VerletStep(benchmark::State& state)
{
    // Outlives the single run; 0 means that no run has stored its hash yet.
    static uint64_t first_hash = 0;
    SoftBodies soft(static_cast<unsigned>(state.range(0)));
    for (int i = 0; i < 60; ++i) {
        soft.Frame();
    }
    const uint64_t hash = soft.Hash();
    if (first_hash == 0) {
        first_hash = hash;
    } else if (hash != first_hash) {
        // No return is needed: after this call the loop below runs no iterations.
        state.SkipWithError("the bodies differ from the first run's");
    }
    for (auto _ : state) {
        soft.Frame();
    }
    state.counters["bodies"] = kRopes + kCloths;
    state.counters["workers"] = static_cast<double>(state.range(0));
    // Counters are doubles, which cannot hold every 64-bit value exactly. The remainder is below
    // 1000000007 and fits; the check above uses the full hash.
    state.counters["points"] = static_cast<double>(hash % 1000000007ull);
}
// The fixed 300 iterations make every run time the same frames, 61 to 360. max guards against
// hardware_concurrency returning 0, which would ask for a pool without workers.
BENCHMARK(BM_VerletStep)
    ->Arg(1)
    ->Arg(static_cast<int64_t>(std::max(1u, std::thread::hardware_concurrency())))
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Iterations(300);

} // namespace
