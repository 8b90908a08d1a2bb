// What the flying cells read from the game: the hit boxes of tagged entities near an area, the game
// time and the loaded chunks' area as their update window.

#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/hooks/grid_particle_hooks.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "support/global_entity_test.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using kuvo::math::CVector2;
using ZEF::Entity;

class GridParticleHooksTest : public GlobalEntityTest
{
protected:
    // An empty tag leaves the entity untagged, which gives the test a box that the tag search must
    // pass over.
    Entity* Make(const CVector2<float>& position, const std::string& tag)
    {
        Entity* entity = NewEntity();
        entity->SetPosition(position);
        if (!tag.empty()) {
            mManager->AddTag(entity, tag);
        }
        return entity;
    }
    HitboxComponent* Box(Entity* entity, bool enabled = true)
    {
        return AddNewComponent<HitboxComponent>(entity, enabled);
    }
};

TEST_F(GridParticleHooksTest, TaggedEnabledHitBoxesNearTheAreaArePlacedByPositionOffsetAndScale)
{
    Entity* scaled = Make({100.0f, 50.0f}, "hittable");
    // The scale multiplies the box's offset but not its extents. The offset (1, -1) becomes (2,
    // -3), while the box still reaches 5 to each side, so it spans 97 to 107 in x and 42 to 52 in
    // y.
    scaled->SetScale({2.0f, 3.0f});
    Box(scaled)->offset = {1.0f, -1.0f};
    Box(scaled, false);                                             // disabled
    Box(Make({100.0f, 50.0f}, ""));                                 // not tagged
    Box(Make({300.0f, 50.0f}, "hittable"));                         // far from the area
    // Its box starts at 125 - 5 = 120, exactly the area's right edge. Touching counts as near, so
    // this one is expected in the result.
    HitboxComponent* edge = Box(Make({125.0f, 50.0f}, "hittable")); // touches the area's edge

    const std::vector<types::aabb> boxes =
        CollectHitBoxesNear(*mManager, {90.0f, 40.0f, 120.0f, 60.0f}, "hittable");
    ASSERT_EQ(boxes.size(), 2u);
    EXPECT_FLOAT_EQ(boxes[0].min_x, 100.0f + 2.0f - 5.0f);
    EXPECT_FLOAT_EQ(boxes[0].min_y, 50.0f - 3.0f - 5.0f);
    EXPECT_FLOAT_EQ(boxes[0].max_x, 100.0f + 2.0f + 5.0f);
    EXPECT_FLOAT_EQ(boxes[0].max_y, 50.0f - 3.0f + 5.0f);
    EXPECT_FLOAT_EQ(boxes[1].min_x, 125.0f + edge->aabb_min_x);
    EXPECT_TRUE(CollectHitBoxesNear(*mManager, {90.0f, 40.0f, 120.0f, 60.0f}, "no_such_tag").empty());
}

TEST_F(GridParticleHooksTest, ParticlesTakeTheGameTimeAndTheLoadedChunksAsTheirWindow)
{
    CellFactory materials;
    // The world keeps working with the factory through a pointer, so the factory is declared first
    // and is destroyed after it.
    grid::GridWorld world(nullptr, true, 64, 48, nullptr, &materials, {});
    // The two chunks meet only at a corner. The window is the box round both, from 0 to 1024 in x
    // and -512 to 512 in y, so it also spans the two places where no chunk was set.
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    world.GetChunkMap()->SetChunk(ChunkCoord(1, -1), new GridChunk(512, 512));
    GridParticles& particles = *world.GetGridParticles();
    InstallGridParticleHooks(
        world, [&world] { return LoadedChunkArea(world); }, [] { return 12.5; }, mManager);

    particles.IMPL_Update(1.0f / 60.0f);
    // The time is the 12.5 supplied by the callback; the step of 1/60 passed to the update is not
    // added to it.
    EXPECT_DOUBLE_EQ(particles.GetTime(), 12.5);
    EXPECT_EQ(particles.mBounds.min_x, 0);
    EXPECT_EQ(particles.mBounds.min_y, -512);
    EXPECT_EQ(particles.mBounds.max_x, 1024);
    EXPECT_EQ(particles.mBounds.max_y, 512);
}

} // namespace
