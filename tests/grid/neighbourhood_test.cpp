#include "grid/cells/neighbourhood.h"
#include "grid_test_world.h"

#include <gtest/gtest.h>

namespace {

// A test world whose reach is a fixed box, with the inner places an update area would set for it.
class ReachWorld : public TestGridWorld
{
public:
    using TestGridWorld::TestGridWorld;
    ~ReachWorld() override { mReachBox = nullptr; }

    void Reach(const grid::IntBox& box)
    {
        mBox = box;
        mReachBox = &mBox;
        mInnerPlaces = grid::Neighbourhood::PlacesOf(mBox, GetChunkMap()->GetHome());
    }

private:
    grid::IntBox mBox;
};

class NeighbourhoodTest : public ::testing::Test
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }

    static CellFactory* sFactory; // records live for the whole program, like the game's factory
    ReachWorld world{sFactory};
};

CellFactory* NeighbourhoodTest::sFactory = nullptr;

// Around the corner of four chunks and the edges of the reach box, every answer of the neighbourhood is
// the world's and the map's for the same place, whether the neighbour array knows the place or not, and
// it follows a moved cell. Inside, its slot references are the map's.
TEST_F(NeighbourhoodTest, AnswersAsTheWorldAndTheMapAcrossChunkAndReachEdges)
{
    GridChunkMap* map = world.GetChunkMap();
    const int32_t kinds[] = {sFactory->GetType("water"), sFactory->GetType("sand"),
                             sFactory->GetType("steam"), sFactory->GetType("fire")};
    for (int32_t y = -3; y < 24; ++y) {
        for (int32_t x = -3; x < 24; ++x) {
            const int32_t pick = ((x * 7 + y * 13) % 5 + 5) % 5; // places left of and above 0 too
            if (pick == 4) {
                continue;
            }
            grid::ICell* cell = world.CreateCell(x, y, kinds[pick], true);
            // A write through the slot leaves the info unknown; half the places get theirs back.
            if ((x + y) % 2 == 0) {
                map->RefreshInfo(x, y, cell);
            }
        }
    }
    map->OpenWindow(-20, -20, 20, 20);
    ASSERT_NE(map->GetHome().span, 0u);
    world.Reach({-2, -3, 18, 15});

    int32_t inside = 0;
    for (int32_t y = -4; y < 19; ++y) {
        for (int32_t x = -4; x < 22; ++x) {
            const grid::Neighbourhood near(&world, {x, y});
            inside += near.Inside() ? 1 : 0;
            for (int32_t dy = -1; dy <= 1; ++dy) {
                for (int32_t dx = -1; dx <= 1; ++dx) {
                    SCOPED_TRACE(testing::Message()
                                 << "(" << x << ", " << y << ") + (" << dx << ", " << dy << ")");
                    const SlotInfo expected = map->GetInfo(x + dx, y + dy);
                    const SlotInfo info = near.Info(map, {x, y}, dx, dy);
                    EXPECT_EQ(near.Accessible(&world, {x, y}, dx, dy),
                              world.IsAccessibleFast(x + dx, y + dy));
                    EXPECT_EQ(info.kind, expected.kind);
                    EXPECT_EQ(info.material, expected.material);
                    EXPECT_EQ(near.Cell(map, {x, y}, dx, dy), map->GetCell(x + dx, y + dy));
                    if (near.Inside()) {
                        const CellSlotRef ref = map->GetSlotRef(x + dx, y + dy);
                        EXPECT_EQ(near.Ref(dx, dy).slot, ref.slot);
                        EXPECT_EQ(near.Ref(dx, dy).info, ref.info);
                    }
                }
            }
        }
    }
    // Places 1 .. 16 across and 1 .. 13 down have all their neighbours in the home chunk and the reach.
    EXPECT_EQ(inside, 16 * 13);

    grid::Neighbourhood near(&world, {0, 5});
    EXPECT_FALSE(near.Inside());
    near.Moved({1, 5});
    ASSERT_TRUE(near.Inside());
    EXPECT_EQ(near.Cell(map, {1, 5}, -1, 1), map->GetCell(0, 6));
    near.Moved({16, 14});
    EXPECT_FALSE(near.Inside());
    map->ForgetCachedChunk();
}

// Without a reach box (the world itself running the rules) no place is inside, and the answers are the
// world's.
TEST_F(NeighbourhoodTest, AWorldWithoutInnerPlacesAsksTheWorld)
{
    world.CreateCell(3, 3, sFactory->GetType("water"), true);
    const grid::Neighbourhood near(&world, {3, 2});
    EXPECT_FALSE(near.Inside());
    EXPECT_EQ(near.Cell(world.GetChunkMap(), {3, 2}, 0, 1), world.GetChunkMap()->GetCell(3, 3));
    EXPECT_TRUE(near.Accessible(&world, {3, 2}, 0, 1));
    EXPECT_EQ(near.Info(world.GetChunkMap(), {3, 2}, 0, 1).kind, grid::kCellTypeLiquid);
}

} // namespace
