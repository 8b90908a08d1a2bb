#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"
#include "utils/random/random.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <utility>
#include <vector>

namespace {

std::vector<int32_t> Corners(const grid::IntBox& box)
{
    return {box.min_x, box.min_y, box.max_x, box.max_y};
}

// A world with the chunks (0..2, 0..2) loaded: the area (8, 8) lies in the middle chunk.
class UpdateAreaTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    UpdateAreaTest()
    {
        for (int32_t cy = 0; cy < 3; ++cy) {
            for (int32_t cx = 0; cx < 3; ++cx) {
                world.GetChunkMap()->SetChunk(ChunkCoord(cx, cy), new GridChunk(512, 512));
            }
        }
        world.GetAreaMap().world = &world;
    }
    ~UpdateAreaTest() override
    {
        for (auto& [body, cells] : world.mFreeSolids) {
            for (grid::CSolidCell* cell : cells) {
                delete cell;
            }
        }
    }

    grid::GridWorldThreaded* Area(int32_t ax, int32_t ay)
    {
        return world.GetAreaMap().GetOrCreateArea(ax, ay);
    }

    static CellFactory* sFactory;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, sFactory};
};

CellFactory* UpdateAreaTest::sFactory = nullptr;

TEST_F(UpdateAreaTest, AreasAreMadeOnceAndOnlyWithAWorld)
{
    grid::GridWorldThreaded* area = Area(8, 9);
    ASSERT_NE(area, nullptr);
    EXPECT_EQ(Area(8, 9), area);
    const grid::IntRect own = area->GetRect();
    EXPECT_EQ(std::vector<int32_t>({own.x, own.y, own.w, own.h}), std::vector<int32_t>({512, 576, 64, 64}));
    // Empty dirty rectangle: min past the area, max at its origin.
    EXPECT_EQ(
        Corners({area->GetDirtyMin().x, area->GetDirtyMin().y, area->GetDirtyMax().x, area->GetDirtyMax().y}),
        std::vector<int32_t>({576, 640, 512, 576}));
    EXPECT_GE(area->mUpdateCounter, 0);
    EXPECT_LE(area->mUpdateCounter, 10);
    grid::GridAreaMap without_world;
    EXPECT_EQ(without_world.GetOrCreateArea(0, 0), nullptr);
}

// An area's starting counter follows from the seed and its key alone: made after other areas, in another
// order, in another world, it starts the same, so a change of what is made elsewhere moves no area's
// full updates.
TEST_F(UpdateAreaTest, AnAreasStartingCounterFollowsFromItsKeyAlone)
{
    SetFastRandSeed(21);
    std::vector<std::pair<int32_t, int32_t>> keys;
    for (int32_t i = 0; i < 12; ++i) {
        keys.push_back({i % 4, i / 4});
    }
    std::map<std::pair<int32_t, int32_t>, int32_t> forward;
    for (const auto& [ax, ay] : keys) {
        forward[{ax, ay}] = Area(ax, ay)->mUpdateCounter;
    }
    grid::GridWorld other{nullptr, false, 64, 64, nullptr, sFactory};
    other.GetAreaMap().world = &other;
    other.GetAreaMap().GetOrCreateArea(40, 30); // one more, far away, made first
    std::map<std::pair<int32_t, int32_t>, int32_t> backward;
    for (auto at = keys.rbegin(); at != keys.rend(); ++at) {
        backward[*at] = other.GetAreaMap().GetOrCreateArea(at->first, at->second)->mUpdateCounter;
    }
    EXPECT_EQ(backward, forward);
    // Keys draw apart: the areas' full updates are spread over the frames.
    std::set<int32_t> counters;
    for (const auto& [key, counter] : forward) {
        counters.insert(counter);
    }
    EXPECT_GT(counters.size(), 3u);
}

// An area that leaves the map (retired with its chunk, or deleted as a stray) is never handed out again,
// nor is the area of another key sharing its place in the lookup cache; asking again makes a new one.
TEST_F(UpdateAreaTest, AreasLeavingTheMapAreNeverHandedOutAgain)
{
    grid::GridAreaMap& map = world.GetAreaMap();
    grid::GridWorldThreaded* retired = Area(3, 4);
    grid::GridWorldThreaded* same_slot = Area(3 + 16, 4 + 16);
    ASSERT_TRUE(map.RetireArea(retired));
    grid::GridWorldThreaded* again = Area(3, 4);
    EXPECT_NE(again, retired);
    EXPECT_EQ(map.FindArea(grid::AreaKey(3, 4)), again);
    EXPECT_EQ(Area(3 + 16, 4 + 16), same_slot);
    EXPECT_EQ(Area(3, 4), again);

    // Far outside every loaded chunk, never run and not fetched since frame 0.
    grid::GridWorldThreaded* stray = Area(200, 200);
    stray->mLastFetchFrame = -1;
    EXPECT_EQ(map.FreeStrayAreas({0, 0, 1536, 1536}, 0, {}), 1);
    EXPECT_EQ(map.FindArea(grid::AreaKey(200, 200)), nullptr);
    grid::GridWorldThreaded* remade = Area(200, 200);
    ASSERT_NE(remade, nullptr);
    EXPECT_EQ(map.FindArea(grid::AreaKey(200, 200)), remade);
    map.ReleaseRetiredAreas();
}

// A cell's area is found by floor division by 64 (so -1 lies in area -1), and an absent one is not made.
TEST_F(UpdateAreaTest, AreaAtACellIsTheExistingOneHoldingIt)
{
    grid::GridWorldThreadImpl* impl = world.GetThreadImpl();
    grid::GridWorldThreaded* area = Area(8, 9);
    grid::GridWorldThreaded* negative = Area(-1, -1);
    EXPECT_EQ(impl->GetAreaAt(512, 576), area);
    EXPECT_EQ(impl->GetAreaAt(575, 639), area);
    EXPECT_EQ(impl->GetAreaAt(-1, -64), negative);
    EXPECT_EQ(impl->GetAreaAt(576, 576), nullptr);
    EXPECT_EQ(impl->GetAreaAt(0, 0), nullptr);
    EXPECT_EQ(impl->FindArea(0, 0), nullptr);
}

TEST_F(UpdateAreaTest, WorldMarksGrowOneBoxPerArea)
{
    world.MarkDirty(70, 3, 1);
    world.MarkDirty(65, 9, 0);
    world.MarkDirty(-1, 0, 0);
    const auto& map = world.GetAreaMap().WorldDirtyMap();
    EXPECT_EQ(map.size(), 2u);
    EXPECT_EQ(Corners(map.at(grid::AreaKey(1, 0))), std::vector<int32_t>({65, 3, 70, 9}));
    EXPECT_EQ(Corners(map.at(grid::AreaKey(-1, 0))), std::vector<int32_t>({-1, 0, -1, 0}));
    EXPECT_TRUE(grid::AreaKey(-1, 5) < grid::AreaKey(0, -5));
}

TEST_F(UpdateAreaTest, SafeRectangleDropsTheMarginWhereChunksAreMissing)
{
    grid::GridWorldThreaded* area = Area(8, 8);
    EXPECT_FALSE(area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32));
    EXPECT_EQ(Corners(area->mSafeRect), std::vector<int32_t>({480, 480, 608, 608}));
    GridChunk* removed = world.GetChunkMap()->FindChunk(0, 512);

    // Without chunk (0, 1) the left margin of area (8, 8) is dropped; the other sides keep theirs.
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 1), nullptr);
    EXPECT_FALSE(area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32));
    EXPECT_EQ(Corners(area->mSafeRect), std::vector<int32_t>({512, 480, 608, 608}));
    delete removed;

    grid::GridWorldThreaded* far = world.GetAreaMap().GetOrCreateArea(100, 100);
    EXPECT_TRUE(far->ComputeSafeRect(far->GetChunkMap(), far->GetRect(), 32));
}

TEST_F(UpdateAreaTest, UpdateWithoutChunksAtTheCornersWarnsAndKeepsItsDirtyRectangle)
{
    grid::GridWorldThreaded* far = Area(100, 100);
    far->ComputeSafeRect(far->GetChunkMap(), far->GetRect(), 32);
    far->MarkDirty(6410, 6410, 1);
    TakeLog();
    far->Update();
    EXPECT_NE(TakeLog().find("!problems! @ 6368, 6368 - 6496, 6496 - \n"), std::string::npos);
    EXPECT_EQ(far->GetDirtyMin().x, 6410);
}

TEST_F(UpdateAreaTest, UpdateResetsTheDirtyRectangleAndGrowsTheChangedOne)
{
    grid::GridWorldThreaded* area = Area(8, 8);
    area->ComputeSafeRect(area->GetChunkMap(), area->GetRect(), 32);
    area->MarkDirty(520, 530, 1);
    area->MarkDirty(530, 540, 1);
    area->Update();
    EXPECT_EQ(area->GetDirtyMin().x, 576) << "reset to empty";
    EXPECT_EQ(area->GetDirtyMax().x, 512);
    EXPECT_TRUE(area->IsAccessible(480, 607));
    EXPECT_FALSE(area->IsAccessible(608, 520));
    EXPECT_EQ(Corners(area->GetChangedRect()), std::vector<int32_t>({0, 0, 530, 540}))
        << "grown from its initial zero box by the old dirty corners";
}

TEST_F(UpdateAreaTest, ReplayHandlesEveryPointerOnceAcrossAreas)
{
    grid::GridWorldThreaded* a = Area(0, 0);
    grid::GridWorldThreaded* b = Area(1, 0);
    grid::CellData* wood = sFactory->GetCellData(sFactory->GetType("wood"));
    grid::CSolidCell* solid = grid::NewSolidCell(&world, {}, 5, 5, wood);
    grid::CLiquidCell* loose =
        new grid::CLiquidCell(&world, 6, 6, sFactory->GetCellData(sFactory->GetType("sand")), 0);
    a->FreeCell(solid);
    b->FreeCell(solid);
    b->ReleaseDisplacedCell(loose, 6, 6);
    a->ReleaseDisplacedCell(solid, 5, 5); // its partner was handled already: not replayed
    EXPECT_EQ(a->CreateCell(1, 1, sFactory->GetType("water"), true), nullptr);
    EXPECT_EQ(a->ConvertCell(1, 1, 3, 3), nullptr);
    a->ConvertConnected(1, 1, 2, 2, false);
    EXPECT_EQ(a->mConversions.size() + a->mConnectedConversions.size(), 0u) << "from = to is ignored";

    grid::ResetFreeCellCount();
    grid::GridWorldThreaded::HandledSet handled;
    a->FlushQueuedPhase1(handled);
    b->FlushQueuedPhase1(handled);
    a->FlushQueuedPhase2(handled);
    b->FlushQueuedPhase2(handled);
    EXPECT_EQ(grid::GetFreeCellCount(), 1);
    // A cell handed over without a pushing body cell waits for the frame step's retry.
    EXPECT_EQ(world.mRetryRelease, std::vector<grid::LooseCell>({{loose, {6, 6}}}));
    ASSERT_NE(world.GetChunkMap()->GetCell(1, 1), nullptr);
    EXPECT_EQ(world.GetChunkMap()->GetCell(1, 1)->GetMaterial(), sFactory->GetType("water"));
    EXPECT_TRUE(a->mFreedCells.empty() && a->mReleases.empty() && a->mCreatedCells.empty());
    delete world.GetChunkMap()->GetCell(1, 1);
    world.GetChunkMap()->SetCell(1, 1, nullptr);
    delete loose;
    world.mRetryRelease.clear();
}

TEST_F(UpdateAreaTest, ReleaseCellOnAnAreaOnlyComplains)
{
    TakeLog();
    Area(0, 0)->ReleaseCell(nullptr, 1, 1);
    EXPECT_NE(
        TakeLog().find("Error ERROR ERROR! ReleaseCell hasn't been implemented for GridWorldThreaded\n"),
        std::string::npos);
}

} // namespace
