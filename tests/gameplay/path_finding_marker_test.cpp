// Grid markers stamping herds, the player's node and its sight onto the grid; the jump list's XML form
// with bad input.

#include "component_updators/path_finding/path_finding_grid_marker_system.h"
#include "component_xml_support.h"
#include "components/creatures/genome_data_component.h"
#include "path_finding_fixture.h"

#include <gtest/gtest.h>

namespace {

// Adds a marker system to the path-finding fixture, on the same entity manager and grid. A test
// places an entity with At, gives it a marker with Marker and steps with MarkerFrame, which
// updates the marker system alone: no route is searched here. The results are read straight from
// the grid's nodes.
class PathFindingMarkerTest : public PathFindingFixture
{
protected:
    void SetUp() override
    {
        PathFindingFixture::SetUp();
        mMarkers = std::make_unique<PathFindingGridMarkerSystem>(GetGlobalEventManager(), mEntities.get());
        mMarkers->InitSelf();
    }
    void TearDown() override
    {
        // Entities go while the marker system and the grid still exist, because a marker's removal
        // clears the node it had marked.
        mEntities->DestroyAllEntities();
        ZEF::FlushDeferredComponentDeletes();
        // The system was built with a raw pointer to mEntities, which the base TearDown frees, so
        // it has to go first.
        mMarkers.reset();
        PathFindingFixture::TearDown();
    }
    PathFindingGridMarkerComponent* Marker(ZEF::Entity* entity, float radius)
    {
        auto* marker = new PathFindingGridMarkerComponent();
        marker->player_marker_radius = radius;
        mEntities->AddComponent(entity, marker, true);
        // The buffer is handed over again after each added marker, as no frame of the entity
        // manager runs here to do it.
        mMarkers->SetComponentBuffer(
            mEntities->GetComponentBuffer(GetComponentTypeId<PathFindingGridMarkerComponent>()));
        return marker;
    }
    ZEF::Entity* At(float x, float y)
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        entity->SetPosition({x, y});
        return entity;
    }
    void MarkerFrame()
    {
        mMarkers->Update(1.0f / 60.0f);
        mFrame += 1;
    }

    std::unique_ptr<PathFindingGridMarkerSystem> mMarkers;
};

TEST_F(PathFindingMarkerTest, PlayerMarksItsNodeAndWhatItSeesUpToTheWall)
{
    // One node wide and the chunk's full 512 pixels high, so no ray gets round it.
    Paint(240, 0, 4, 512, kWall);
    ZEF::Entity* player = At(200.0f, 200.0f);
    mEntities->AddTag(player, "player_unit");
    PathFindingGridMarkerComponent* marker = Marker(player, 128.0f);
    // The physics context points at mFrame, so the assignment alone sets the game's frame.
    mFrame = 45; // the first ray points right (sin of 45 + 270 degrees is negative)
    MarkerFrame();
    const grid::PathFindingNode* node = mGrid.GetNodeAt(200, 200);
    EXPECT_TRUE(node->HasSearch(grid::kPathWork));
    EXPECT_EQ(node->herd_id.load(), -1); // no genome: no herd
    // A ray towards the wall marks the nodes before it, none behind it.
    int32_t marked_before = 0;
    for (int32_t x = 204; x < 240; x += 4) {
        for (int32_t y = 100; y < 300; y += 4) {
            // The stamp is the update's frame plus one: 45 gives 46.
            marked_before += mGrid.GetNodeAt(x, y)->marked_frame.load() == 46 ? 1 : 0;
        }
    }
    EXPECT_GT(marked_before, 0);
    // From x 200 a radius of 128 ends at 328, so columns 244 to 336 cover all that a ray through
    // the wall could mark.
    for (int32_t x = 244; x < 340; x += 4) {
        for (int32_t y = 0; y < 512; y += 4) {
            ASSERT_NE(mGrid.GetNodeAt(x, y)->marked_frame.load(), 46) << x << ", " << y;
        }
    }
    // Moving on clears the old node; removing the marker clears the new one at once.
    player->SetPosition({100.0f, 100.0f});
    MarkerFrame();
    EXPECT_FALSE(node->HasSearch(grid::kPathWork));
    const grid::PathFindingNode* moved = mGrid.GetNodeAt(100, 100);
    EXPECT_TRUE(moved->HasSearch(grid::kPathWork));
    // No update follows before the check, so the removal itself must clear the node.
    mEntities->RemoveComponent(player, marker);
    EXPECT_FALSE(moved->HasSearch(grid::kPathWork));
}

TEST_F(PathFindingMarkerTest, CreatureMarksItsHerdButNeverWorkAndAnUnloadedPlaceMarksNothing)
{
    ZEF::Entity* creature = At(300.0f, 100.0f);
    auto* genome = new GenomeDataComponent();
    // The herd stamped on the node comes from the genome; the player above, without one, left -1.
    genome->herd_id.value = 3;
    mEntities->AddComponent(creature, genome, true);
    PathFindingGridMarkerComponent* marker = Marker(creature, 0.0f);
    MarkerFrame();
    const grid::PathFindingNode* node = mGrid.GetNodeAt(300, 100);
    EXPECT_EQ(node->herd_id.load(), 3);
    EXPECT_FALSE(node->HasSearch(grid::kPathWork));
    creature->SetPosition({300.0f, -100.0f}); // no chunk there
    MarkerFrame();
    // The old node is cleared although the new place has no node to mark; the handle then holds
    // index -1.
    EXPECT_EQ(node->herd_id.load(), -1);
    EXPECT_EQ(marker->mNode.node_index, -1);
    MarkerFrame(); // clearing through a handle without node does nothing
    EXPECT_EQ(marker->mNode.node_index, -1);
}

TEST(PathFindingComponentXml, ABareJumpTrajectoryIsZeroAndAnEmptyListEmptiesTheJumps)
{
    InitEntitySystem(false);
    NodePtr element(kuvo::CXmlNode::CreateNewNode());
    element->SetName("PathFindingComponent");
    kuvo::CXmlNode* list = kuvo::CXmlNode::CreateNewNode();
    list->SetName("jump_trajectories");
    kuvo::CXmlNode* bare = kuvo::CXmlNode::CreateNewNode();
    bare->SetName("JumpTrajectory");
    list->AddChild(bare);
    element->AddChild(list);
    PathFindingComponent read;
    ReadXml(read, element.get());
    ASSERT_EQ(read.jump_trajectories.size(), 1u);
    EXPECT_EQ(read.jump_trajectories[0].x, 0.0f);
    EXPECT_EQ(read.jump_trajectories[0].y, 0.0f);
    EXPECT_EQ(read.jump_trajectories[0].lob, 0.0f);

    NodePtr empty(kuvo::CXmlNode::CreateNewNode());
    empty->SetName("PathFindingComponent");
    kuvo::CXmlNode* none = kuvo::CXmlNode::CreateNewNode();
    none->SetName("jump_trajectories");
    empty->AddChild(none);
    // Reads into the component that still holds one jump from the first read, so an empty list has
    // to replace the old entries, not just add none.
    ReadXml(read, empty.get());
    EXPECT_TRUE(read.jump_trajectories.empty());
}

} // namespace
