// The statistics panel's engine counters, read from a small world: two cell bodies side by side, a
// loaded chunk, flying cells, and entities with components, one of them killed.
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "components/physics/velocity_component.h"
#include "debug/profiler/debug_stats.h"
#include "debug/profiler/profiler_bars.h"
#include "gameplay_utils/physics_context.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/cell_body_world.h"
#include "support/data_set_materials.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <gtest/gtest.h>
#include <memory>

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

} // namespace
