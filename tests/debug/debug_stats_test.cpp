// The statistics panel's engine counters, read from a small world: two cell bodies side by side, a
// loaded chunk, flying cells, and entities with components, one of them killed; then the searches' grid,
// the world tree, a job queue, sprites, a script state and the rigid-body step's wait.
#include "as/as_test_support.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "components/physics/velocity_component.h"
#include "debug/profiler/debug_stats.h"
#include "debug/profiler/profiler_bars.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/world_tree.h"
#include "grid/particles/grid_particles.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "lua/script_sandbox.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "support/data_set_materials.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <atomic>
#include <box2d/box2d.h>
#include <chrono>
#include <gtest/gtest.h>
#include <lua.hpp>
#include <memory>
#include <thread>

namespace {

grid::IntMap StatsBlock(int32_t w, int32_t h)
{
    grid::IntMap mask(w, h);
    mask.Fill(1);
    return mask;
}

std::string StatsRow(const DebugStatsSnapshot& snapshot, float y)
{
    const auto lines = ProfilerStatisticsLines({}, snapshot, OverlayInput{}, 0);
    const auto row =
        std::find_if(lines.begin(), lines.end(), [&](const auto& line) { return line.first == y; });
    return row == lines.end() ? "" : row->second;
}

TEST(DebugStats, TheCountersComeFromTheBodiesTheCellWorldAndTheEntities)
{
    const DebugStatsSnapshot none = CollectDebugStats({});
    EXPECT_EQ(StatsRow(none, 211), "box2d_bodies: 0");
    EXPECT_EQ(StatsRow(none, 331), "components: 0");

    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
    auto bodies = std::make_unique<grid::CellBodyWorld>(world);
    const int32_t wood = DataSetMaterials().GetType("wood");
    ASSERT_NE(bodies->CreatePhysicsBody(100, 100, StatsBlock(8, 8), wood, true, nullptr), nullptr);
    ASSERT_NE(bodies->CreatePhysicsBody(108, 100, StatsBlock(8, 8), wood, true, nullptr), nullptr);
    bodies->GetBox2DWorld()->Step(1.0f / 60.0f, 1, 1);
    const int32_t sand = DataSetMaterials().GetType("sand");
    for (int i = 0; i < 3; ++i) {
        world.GetGridParticles()->CreateParticle(sand, 200.0f + i, 50.0f, 0.0f, 0.0f, false, 0, i == 2);
    }

    InitEntitySystem(false);
    ZEF::EntityManager entities(GetGlobalEventManager());
    const float ys[] = {40.0f, 310.9f, 5000.0f};
    std::vector<ZEF::Entity*> made;
    for (float y : ys) {
        made.push_back(entities.CreateEntity());
        made.back()->SetPosition({0.0f, y});
        entities.AddComponent(made.back(), new VelocityComponent(), false);
    }
    entities.AddComponent(made[0], new VelocityComponent(), false);
    // A killed entity is on its way out: it counts for neither the entities nor their lowest point.
    made[2]->Kill();

    const DebugStatsSnapshot s = CollectDebugStats({&world, bodies.get(), &entities});
    // The ground body comes with the rigid-body world; the two blocks side by side make a contact.
    EXPECT_EQ(s.box2d_body_count, bodies->GetBox2DWorld()->GetBodyCount());
    EXPECT_GE(s.box2d_body_count, 2);
    EXPECT_GE(s.box2d_contact_count, 1);
    EXPECT_EQ(s.box2d_grid_world_bodies, 2);
    EXPECT_EQ(s.grid_chunk_count, 2);
    EXPECT_EQ(s.grid_particles_count, 3);
    EXPECT_EQ(s.entity_count, 2);
    EXPECT_EQ(s.entity_max_y, 310);
    // The killed entity still holds its component until it is destroyed.
    EXPECT_EQ(s.component_count, 4);
    EXPECT_EQ(StatsRow(s, 241), "box2d_grid_world_bodies: 2");
    EXPECT_EQ(StatsRow(s, 316), "entities: 2");
    EXPECT_EQ(StatsRow(s, 331), "components: 4");

    // The game's own snapshot reads the world the physics context holds.
    const PhysicsContext kept = GetPhysicsContext();
    GetPhysicsContext().grid_world = &world;
    GetPhysicsContext().bodies = bodies.get();
    const DebugStatsSnapshot game = GetDebugStatsSnapshot();
    GetPhysicsContext() = kept;
    EXPECT_EQ(game.grid_chunk_count, 2);
    EXPECT_EQ(game.box2d_grid_world_bodies, 2);
    bodies.reset();
}

// The growth of the figures that only grow is shown for the last whole frame, one turn to the next.
TEST(DebugStats, AFrameTurnKeepsWhatGrewSinceTheLastTurn)
{
    DebugStatsFrame frame;
    frame.Turn(10, {100, 50, 40});
    EXPECT_EQ(frame.GetLastFrame().jobs_queued, 0) << "the first turn only takes the figures in";
    frame.Turn(11, {103, 57, 42});
    frame.Turn(11, {200, 200, 200}); // the same frame again: a second panel turning it
    EXPECT_EQ(frame.GetLastFrame().jobs_queued, 3);
    EXPECT_EQ(frame.GetLastFrame().sprites_reached, 7);
    EXPECT_EQ(frame.GetLastFrame().sprites_rendered, 2);
}

TEST(DebugStats, TheRowsOfTheSearchesSpritesScriptsJobsWorldTreeAndStepShowWhatTheyCount)
{
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &DataSetMaterials());
    auto bodies = std::make_unique<grid::CellBodyWorld>(world);
    ASSERT_NE(bodies->CreatePhysicsBody(100, 100, StatsBlock(8, 8), DataSetMaterials().GetType("wood"), true,
                                        nullptr),
              nullptr);
    JobQueue pool(1, 16);
    bodies->GetPhysicsWorld().QueueStep(&pool);
    bodies->GetPhysicsWorld().WaitForStep();

    // The searches' worker, waited for, and the searches it left queued.
    grid::PathFindingGrid path;
    path.InsertChunk(std::make_unique<grid::PathFindingNodeChunk>(0, 0));
    path.StartWorker(&pool, [] { std::this_thread::sleep_for(std::chrono::milliseconds(20)); });
    path.WaitForJobs();
    path.mJobsPending = 2;

    grid::WorldTree tree;
    tree.CreateChunk(5);

    lua_State* script = NewScriptState();
    ASSERT_NE(script, nullptr);
    ASSERT_EQ(luaL_dostring(script, "kept = string.rep('x', 65536)"), 0);

    DebugStatsSources sources;
    sources.bodies = bodies.get();
    sources.path_grid = &path;
    sources.world_tree = &tree;
    sources.job_pools[0] = &pool;
    sources.process_counters = true;
    DebugStatsFrame frame;
    sources.frame = &frame;

    // Over one frame: a job queued (and held running), a tree of two sprites drawn.
    as_test::TestPlatform platform;
    frame.Turn(1, ReadDebugStatsGrowth(sources));
    std::atomic<bool> gate{false};
    jobs::Job* held = pool.AddJob([&] {
        while (!gate.load()) {
            std::this_thread::yield();
        }
    });
    as::Sprite root;
    auto* child = new as::Sprite();
    const auto texture = as_test::GiveTexture(*child, 4, 4);
    root.AddChild(child);
    as::DrawSprite(&root, &platform.graphics, 0);
    frame.Turn(2, ReadDebugStatsGrowth(sources));

    const DebugStatsSnapshot s = CollectDebugStats(sources);
    gate = true;
    pool.Wait(held);
    CloseScriptState(script);

    EXPECT_GT(s.box2d_wait, 0.0f);
    EXPECT_GE(s.pathfinding_wait, 5.0f); // of the worker's 20 ms, with room for a late start on a loaded machine
    EXPECT_EQ(StatsRow(s, 376), "pathfinding_jobs_pending: 2");
    EXPECT_EQ(s.pathfinding_alloc_used, path.GetAllocatedBytes());
    EXPECT_GE(s.sprite_total, 2);
    EXPECT_EQ(StatsRow(s, 436), "sprite_total_in_rendering: 2");
    EXPECT_EQ(StatsRow(s, 451), "sprite_rendered: 1");
    EXPECT_GE(s.lua_alloc_size, 65536u);
    EXPECT_GT(s.lua_alloc_count, 0);
    EXPECT_EQ(StatsRow(s, 526), "jobs pending: 1");
    EXPECT_EQ(StatsRow(s, 541), "jobs new this frame: 1");
    EXPECT_EQ(StatsRow(s, 151), "world tree mem used: 6.10352e-05");
    EXPECT_EQ(StatsRow(s, 166), "world tree mem (all): 0.0625");
    for (const float y : {196.0f, 361.0f, 391.0f, 421.0f, 481.0f, 496.0f}) {
        const std::string row = StatsRow(s, y);
        const std::string value = row.substr(row.find(": ") + 2);
        EXPECT_TRUE(value != "0" && value != "0 ms") << row;
    }
}

} // namespace
