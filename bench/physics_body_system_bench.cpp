// The body system with 1,000 crates: one game frame of the cell world's step plus the body system's
// pass, beside the step alone over the same 1,000 crate bodies made without entities and beside the
// world's step without crates. The crates fall (every cell changes its slot each frame), rest on rock
// shelves (after they have settled), or, in the drift case, float with gravity off, drifting (and
// turning) slowly. All run on the calling thread (the step
// too), in a fresh world per case, seeded alike in every run, but the drift on two cores, where one worker
// of the world's pool runs the area passes beside the calling thread and works out the bodies' aims ahead
// of their write-back, as the game runs on two cores.
//
// The frame cases also tell what each system costs of the same frames, in milliseconds a frame: the
// bodies' write-back into the cells (write_back_ms); the route grid's refresh of the updated areas
// (route_refresh_ms); the rest of the cell world's step (cells_ms: the area passes and their replay,
// with the grid particles, releases, freed body cells and conversions around them); the rest of the
// body world's frame start (contacts, joints, terrain collision) with its rigid-body step (box2d_ms);
// the body system's pass (body_system_ms); and what is left (rest_ms: the clock reads between them).
// No stage is left out: the six add up to frame_ms, the same clock's time of the whole frame, which
// stays within noise of the benchmark's own time a frame.
#include "bench_data_set.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "component_updators/physics/body_image_cells.h"
#include "component_updators/physics/physics_body_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "zoru/fileio/disk_file_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"

#include <benchmark/benchmark.h>
#include <chrono>
#include <filesystem>
#include <memory>

namespace {

constexpr int kWorldSide = 1024;
constexpr int kCrates = 1000;
constexpr int kColumns = 40;
constexpr int kSpacing = 24;

kuvo::math::CVector2<float> CratePlace(int i)
{
    return {40.0f + static_cast<float>((i % kColumns) * kSpacing),
            40.0f + static_cast<float>((i / kColumns) * kSpacing)};
}

// Every run makes the same scene: the world's generators take their seeds from the platform, which
// here is the installed one but for its seeds, and the bodies' splashes and the areas' counters draw
// from the global generators, seeded too.
constexpr uint32_t kWorldSeed = 1234567;
constexpr int kFastRandSeed = 5;
constexpr double kGlobalRandomSeed = 12345.0;

class SeededPlatform final : public zoru::IPlatform
{
public:
    explicit SeededPlatform(zoru::IPlatform& installed) : mInstalled(installed) {}

    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return mInstalled.GetGraphics(); }
    void* GetAuxiliaryDevice() override { return mInstalled.GetAuxiliaryDevice(); }
    zoru::FileSystem* GetFileSystem() override { return mInstalled.GetFileSystem(); }
    zoru::Mouse* GetMouse() override { return mInstalled.GetMouse(); }
    std::string GetKeyName(int keycode) override { return mInstalled.GetKeyName(keycode); }
    int GetFrameNum() override { return mInstalled.GetFrameNum(); }
    double GetTime() override { return mInstalled.GetTime(); }
    std::string GetWorkingDir() override { return mInstalled.GetWorkingDir(); }
    std::uint32_t GetRandomSeed() override { return mSeed = mSeed * 1103515245u + 12345u; }

private:
    zoru::IPlatform& mInstalled;
    std::uint32_t mSeed = kWorldSeed;
};

struct World
{
    // `workers`: the world's update pool (none: everything on the calling thread).
    explicit World(unsigned workers = 0)
        : previous(zoru::IPlatform::SetInstance(&platform)),
          pool(workers > 0 ? std::make_unique<JobQueue>(workers, 4096) : nullptr)
    {
        SetFastRandSeed(kFastRandSeed);
        SetGlobalRandomSeed(kGlobalRandomSeed);
        grid = std::make_unique<grid::GridWorld>(nullptr, false, kWorldSide, kWorldSide, nullptr, &Materials(),
                                                 grid::GridJobPools{pool.get(), nullptr});
        AddChunksOverSquare(*grid, kWorldSide);
        AddRouteNodesOverSquare(*grid, kWorldSide);
        bodies = std::make_unique<grid::CellBodyWorld>(*grid);
        GetPhysicsContext() = PhysicsContext();
        GetPhysicsContext().grid_world = grid.get();
        GetPhysicsContext().bodies = bodies.get();
        for (int x = 0; x < kWorldSide; ++x) {
            for (int y = kWorldSide - 40; y < kWorldSide - 20; ++y) {
                grid->CreateCell(x, y, Materials().GetType("sand"), true);
            }
        }
    }
    ~World()
    {
        bodies.reset();
        grid.reset();
        GetPhysicsContext() = PhysicsContext();
        zoru::IPlatform::SetInstance(previous);
    }
    SeededPlatform platform{*zoru::IPlatform::Instance()};
    zoru::IPlatform* previous = nullptr;
    std::unique_ptr<JobQueue> pool;
    std::unique_ptr<grid::GridWorld> grid;
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

void BM_CrateWorldAlone(benchmark::State& state)
{
    World world;
    for (auto _ : state) {
        world.grid->Update(1.0f / 60.0f);
    }
}
BENCHMARK(BM_CrateWorldAlone)->Unit(benchmark::kMillisecond)->Iterations(120);

void BM_CrateStepAlone(benchmark::State& state)
{
    World world;
    const BodyImageCells crate = ReadBodyImageCells(*LoadImageCached("data/entities/props/crate.png"));
    for (int i = 0; i < kCrates; ++i) {
        const kuvo::math::CVector2<float> at = CratePlace(i);
        world.bodies->CreatePhysicsBody(static_cast<int32_t>(at.x) - 10, static_cast<int32_t>(at.y) - 10,
                                        crate.mask, Materials().GetType("wood"), false, &crate.colors);
    }
    for (auto _ : state) {
        world.grid->Update(1.0f / 60.0f);
    }
    state.counters["bodies"] = static_cast<double>(world.bodies->GetBodies().size());
}
BENCHMARK(BM_CrateStepAlone)->Unit(benchmark::kMillisecond)->Iterations(120);

double SecondsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The timed frames' seconds by system, summed.
struct SystemTimes
{
    // One frame of the world and the body system.
    void Frame(World& world, PhysicsBodySystem& system)
    {
        const double routes_before = world.grid->GetPathFindingGrid().GetRefreshSeconds();
        const auto start = std::chrono::steady_clock::now();
        world.grid->Update(1.0f / 60.0f);
        const double grid_step = SecondsSince(start);
        const auto grid_done = std::chrono::steady_clock::now();
        system.Update(1.0f / 60.0f);
        body_system += SecondsSince(grid_done);
        frame += SecondsSince(start);
        const grid::CellBodyWorld::FrameSeconds& bodies = world.bodies->GetLastFrameSeconds();
        const double routes = world.grid->GetPathFindingGrid().GetRefreshSeconds() - routes_before;
        write_back += bodies.write_back;
        box2d += bodies.begin - bodies.write_back + bodies.end;
        route_refresh += routes;
        cells += grid_step - bodies.begin - bodies.end - routes;
    }
    void Report(benchmark::State& state) const
    {
        const auto per_frame = [&state](const char* name, double seconds) {
            state.counters[name] = benchmark::Counter(seconds * 1000.0, benchmark::Counter::kAvgIterations);
        };
        per_frame("write_back_ms", write_back);
        per_frame("cells_ms", cells);
        per_frame("route_refresh_ms", route_refresh);
        per_frame("box2d_ms", box2d);
        per_frame("body_system_ms", body_system);
        per_frame("rest_ms", frame - write_back - cells - route_refresh - box2d - body_system);
        per_frame("frame_ms", frame);
    }

    double write_back = 0.0;
    double cells = 0.0;
    double route_refresh = 0.0;
    double box2d = 0.0;
    double body_system = 0.0;
    double frame = 0.0;
};

// The crate entities at their places, with the body system reading their bodies.
void LoadCrates(ZEF::EntityManager& entities, PhysicsBodySystem& system,
                kuvo::math::CVector2<float> (*place)(int) = CratePlace)
{
    system.InitSelf();
    for (int i = 0; i < kCrates; ++i) {
        LoadEntity("data/entities/props/crate.xml", &entities, place(i));
    }
    system.SetComponentBuffer(entities.GetComponentBuffer(GetComponentTypeId<PhysicsBodyComponent>()));
}

void BM_CrateBodySystemFrame(benchmark::State& state)
{
    World world;
    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    {
        PhysicsBodySystem system(GetGlobalEventManager(), &entities);
        LoadCrates(entities, system);
        SystemTimes times;
        for (auto _ : state) {
            times.Frame(world, system);
        }
        times.Report(state);
        state.counters["bodies"] = static_cast<double>(world.bodies->GetBodies().size());
        entities.DestroyAllEntities();
    }
}
BENCHMARK(BM_CrateBodySystemFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

// Half a cell a second: a crate's cells change slots every other second. Argument 1 adds a tenth of a
// turn a second, which moves a few of each crate's cells almost every frame.
constexpr float kDriftSpeed = 0.5f;   // cells per second
constexpr float kDriftTurning = 0.1f; // radians per second

void DriftFrames(benchmark::State& state, unsigned workers)
{
    World world(workers);
    world.bodies->GetPhysicsWorld().GetWorld()->SetGravity(b2Vec2(0.0f, 0.0f));
    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    {
        PhysicsBodySystem system(GetGlobalEventManager(), &entities);
        LoadCrates(entities, system);
        // The first frame makes the bodies; from then on every one drifts, awake.
        world.grid->Update(1.0f / 60.0f);
        system.Update(1.0f / 60.0f);
        for (b2Body* body : world.bodies->GetBodies()) {
            body->SetSleepingAllowed(false);
            body->SetLinearVelocity(b2Vec2(WorldToBox2DScale(kDriftSpeed), 0.0f));
            body->SetAngularVelocity(state.range(0) != 0 ? kDriftTurning : 0.0f);
        }
        SystemTimes times;
        for (auto _ : state) {
            times.Frame(world, system);
        }
        times.Report(state);
        state.counters["bodies"] = static_cast<double>(world.bodies->GetBodies().size());
        entities.DestroyAllEntities();
    }
}
void BM_CrateDriftFrame(benchmark::State& state)
{
    DriftFrames(state, 0);
}
BENCHMARK(BM_CrateDriftFrame)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

// The same on two cores, as the game runs there: the calling thread and one worker of the world's pool,
// which runs the area passes beside it and works out the bodies' aims ahead of their write-back.
void BM_CrateDriftFrameOnTwoCores(benchmark::State& state)
{
    DriftFrames(state, 1);
}
BENCHMARK(BM_CrateDriftFrameOnTwoCores)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->Iterations(120);

// Each row of crates stands on a rock shelf right under it; the frames before the timed ones let them
// land and settle, as crates lying about a level do. The columns stand a pixel closer than the falling
// ones so that the last keeps out of the world's last column of areas, whose edge gets no terrain to
// stand on.
constexpr int kSettleFrames = 180;
constexpr int kRestSpacing = kSpacing - 1;

kuvo::math::CVector2<float> RestPlace(int i)
{
    return {40.0f + static_cast<float>((i % kColumns) * kRestSpacing), CratePlace(i).y};
}

void BM_CrateRestFrame(benchmark::State& state)
{
    World world;
    const int32_t rock = Materials().GetType("rock");
    for (int row = 0; row < kCrates / kColumns; ++row) {
        const int y = static_cast<int>(RestPlace(row * kColumns).y) + 10;
        for (int x = 20; x < 60 + kColumns * kRestSpacing; ++x) {
            world.grid->CreateCell(x, y, rock, true);
            world.grid->CreateCell(x, y + 1, rock, true);
        }
    }
    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    {
        PhysicsBodySystem system(GetGlobalEventManager(), &entities);
        LoadCrates(entities, system, RestPlace);
        for (int i = 0; i < kSettleFrames; ++i) {
            world.grid->Update(1.0f / 60.0f);
            system.Update(1.0f / 60.0f);
        }
        SystemTimes times;
        for (auto _ : state) {
            times.Frame(world, system);
        }
        times.Report(state);
        int32_t awake = 0;
        for (b2Body* body : world.bodies->GetBodies()) {
            awake += body->IsAwake() ? 1 : 0;
        }
        state.counters["bodies"] = static_cast<double>(world.bodies->GetBodies().size());
        state.counters["awake"] = static_cast<double>(awake);
        entities.DestroyAllEntities();
    }
}
BENCHMARK(BM_CrateRestFrame)->Unit(benchmark::kMillisecond)->Iterations(120);

} // namespace
