#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/files/chunk_file.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// A 64 x 64 window over one loaded chunk at the origin. The cells left in the chunk are freed at the
// end: in the game, chunk unloading does that.
class GridWorldTest : public LogCapture
{
protected:
    static void SetUpTestSuite()
    {
        sFactory = new CellFactory();
        sFactory->LoadMaterials(RepoMaterialsFile());
    }
    GridWorldTest() { world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512)); }
    ~GridWorldTest() override
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
        for (const grid::LooseCell& waiting : world.mRetryRelease) {
            delete waiting.cell;
        }
        world.mRetryRelease.clear();
        for (auto& [body, cells] : world.mFreeSolids) {
            for (grid::CSolidCell* cell : cells) {
                delete cell;
            }
        }
    }

    int32_t Id(const std::string& name) { return name.empty() ? 0 : sFactory->GetType(name); }
    grid::ICell* Put(int32_t x, int32_t y, const std::string& name)
    {
        return world.CreateCell(x, y, Id(name), true);
    }
    grid::ICell* At(int32_t x, int32_t y) { return world.GetChunkMap()->GetCell(x, y); }
    int32_t MaterialAt(int32_t x, int32_t y) { return At(x, y) ? At(x, y)->GetMaterial() : 0; }
    int32_t Count(const std::string& name)
    {
        int32_t count = 0;
        for (int32_t y = 0; y < 64; ++y) {
            for (int32_t x = 0; x < 64; ++x) {
                count += MaterialAt(x, y) == Id(name) && At(x, y) ? 1 : 0;
            }
        }
        return count;
    }

    static CellFactory* sFactory;
    grid::GridWorld world{nullptr, false, 64, 64, nullptr, sFactory};
};

CellFactory* GridWorldTest::sFactory = nullptr;

TEST_F(GridWorldTest, SetUpForbidsChunkCreationAndPublishesTheWindow)
{
    EXPECT_EQ(world.GetChunkMap()->GetChunk(5000, 5000), nullptr);
    EXPECT_FALSE(world.IsAccessible(-1, 0));
    EXPECT_TRUE(world.IsAccessible(511, 511));
    EXPECT_FLOAT_EQ(grid::GetGridWindowWidth(), 64.0f);
    EXPECT_FLOAT_EQ(grid::GetGridWindowHeight(), 64.0f);
    const grid::IntRect wake = world.GetRect();
    EXPECT_EQ(std::vector<int32_t>({wake.x, wake.y, wake.w, wake.h}),
              std::vector<int32_t>({64, 64, 128, 128}));
    EXPECT_EQ(world.GetWindowBufferA(), nullptr);
    grid::GridWorld with_buffers(nullptr, true, 8, 4, nullptr, sFactory);
    ASSERT_NE(with_buffers.GetWindowBufferA(), nullptr);
    EXPECT_EQ(with_buffers.GetWindowBufferB()[31], 0);
}

TEST_F(GridWorldTest, CreateCellPlacesReplacesOrRefuses)
{
    EXPECT_EQ(world.CreateCell(-3, 4, Id("sand"), true), nullptr) << "no chunk there";
    grid::ICell* sand = Put(3, 4, "sand");
    ASSERT_NE(sand, nullptr);
    EXPECT_EQ(At(3, 4), sand);
    EXPECT_EQ(world.CreateCell(3, 4, Id("water"), false), nullptr);
    EXPECT_EQ(At(3, 4), sand);
    grid::ICell* water = world.CreateCell(3, 4, Id("water"), true);
    ASSERT_NE(water, nullptr);
    EXPECT_EQ(At(3, 4), water);
    // A solid material becomes a body, never a loose cell; the slot is emptied by the replace.
    EXPECT_EQ(world.CreateCell(3, 4, Id("wood"), true), nullptr);
    EXPECT_EQ(At(3, 4), nullptr);
    // Creating and removing marked the cells and the one above, in the area of (3, 4).
    const grid::IntBox dirty = world.GetAreaMap().WorldDirtyMap().at(grid::AreaKey(0, 0));
    EXPECT_EQ(std::vector<int32_t>({dirty.min_x, dirty.min_y, dirty.max_x, dirty.max_y}),
              std::vector<int32_t>({3, 3, 3, 4}));
}

TEST_F(GridWorldTest, ConvertCellFollowsCurrentMaterial)
{
    struct Case
    {
        const char* present;
        const char* from;
        const char* to;
        const char* expected; // material afterwards
        bool returns_cell;
    };
    const Case cases[] = {
        {"", "", "water", "water", true},         // air -> water
        {"", "sand", "water", "", false},         // from does not match the empty slot
        {"sand", "sand", "water", "water", true}, // converted
        {"sand", "oil", "water", "sand", false},  // from does not match
        {"water", "sand", "water", "water", true} // already the target: the same cell comes back
    };
    int32_t x = 0;
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.present) + " " + c.from + "->" + c.to);
        ++x;
        grid::ICell* before = std::string(c.present).empty() ? nullptr : Put(x, 10, c.present);
        grid::ICell* result = world.ConvertCell(x, 10, Id(c.from), Id(c.to));
        EXPECT_EQ(MaterialAt(x, 10), Id(c.expected));
        EXPECT_EQ(result != nullptr, c.returns_cell);
        if (c.returns_cell) {
            EXPECT_EQ(result, At(x, 10));
        }
        if (std::string(c.present) == c.expected && before) {
            EXPECT_EQ(At(x, 10), before) << "unchanged cell kept";
        }
    }
    EXPECT_EQ(world.ConvertCell(-5, 10, 0, Id("water")), nullptr) << "no chunk";
}

TEST_F(GridWorldTest, UnrestrictedBlobFillsTheDiscInsideTheRadius)
{
    world.ConvertBlob(10, 10, Id("water"), 1, false, 0, 0);
    EXPECT_EQ(Count("water"), 1);
    EXPECT_EQ(MaterialAt(10, 10), Id("water"));
    world.ConvertBlob(30, 30, Id("oil"), 3, false, 0, 0);
    EXPECT_EQ(Count("oil"), 25); // i*i + j*j < 9: rows of 5 for |i| <= 2
    EXPECT_EQ(MaterialAt(33, 30), 0);
    EXPECT_EQ(MaterialAt(32, 32), Id("oil"));
}

TEST_F(GridWorldTest, RestrictedBlobConvertsOnlyInputReachableAlongRays)
{
    // A row of sand to the right of the centre, interrupted by oil.
    for (int32_t x = 20; x <= 26; ++x) {
        Put(x, 20, x == 23 ? "oil" : "sand");
    }
    Put(20, 21, "sand");
    // Material equal to input, a negative radius, and radius 0 change at most the centre.
    world.ConvertBlob(20, 20, Id("sand"), 3, true, Id("sand"), 0);
    world.ConvertBlob(20, 20, Id("water"), -1, true, Id("sand"), 0);
    EXPECT_EQ(Count("water"), 0);
    world.ConvertBlob(20, 20, Id("water"), 0, true, Id("sand"), 0);
    EXPECT_EQ(Count("water"), 1);
    // The centre is no longer sand: nothing happens even though sand lies along the rays.
    world.ConvertBlob(20, 20, Id("water"), 5, true, Id("sand"), 0);
    EXPECT_EQ(Count("water"), 1);
    // From a sand centre the rightward ray converts up to the oil and stops there.
    world.ConvertBlob(21, 20, Id("water"), 5, true, Id("sand"), 0);
    EXPECT_EQ(MaterialAt(22, 20), Id("water"));
    EXPECT_EQ(MaterialAt(23, 20), Id("oil"));
    EXPECT_EQ(MaterialAt(24, 20), Id("sand"));
    EXPECT_EQ(MaterialAt(20, 21), Id("water")) << "reached diagonally through the water left of it";
}

TEST_F(GridWorldTest, ForwardedRestrictedBlobMatchesTheRestrictedConversion)
{
    // The same fixture twice, once through each door: the resulting rows must agree cell for cell.
    for (int32_t y : {40, 50}) {
        for (int32_t x = 20; x <= 26; ++x) {
            Put(x, y, x == 23 ? "oil" : "sand");
        }
    }
    world.ConvertBlob(21, 40, Id("water"), 5, true, Id("sand"), 0);
    world.ForwardToImpl(21, 50, Id("water"), 5, Id("sand"), 0);
    for (int32_t x = 16; x <= 27; ++x) {
        SCOPED_TRACE(x);
        EXPECT_EQ(MaterialAt(x, 50), MaterialAt(x, 40));
    }
    EXPECT_EQ(MaterialAt(22, 50), Id("water"));
    EXPECT_EQ(MaterialAt(24, 50), Id("sand")) << "the ray stops at the oil";
}

TEST_F(GridWorldTest, ReleaseQueuesBodyConversionAndRemovesTheCell)
{
    grid::CellData* sand = sFactory->GetCellData("sand");
    const int32_t saved = sand->convert_to_box2d_material_id;
    sand->convert_to_box2d_material_id = Id("rock");
    grid::ICell* cell = Put(5, 5, "sand");
    world.ReleaseCell(cell, 5, 5);
    sand->convert_to_box2d_material_id = saved;
    EXPECT_EQ(At(5, 5), nullptr);
    ASSERT_EQ(world.mReleaseConversions.size(), 1u);
    const grid::ConversionRecord& record = world.mReleaseConversions[0];
    EXPECT_EQ(std::vector<int32_t>({record.x, record.y, record.from, record.to}),
              std::vector<int32_t>({5, 5, Id("sand"), Id("rock")}));
    EXPECT_TRUE(record.keep_colors);
    // A cell that is not in its slot any more is retried by the frame step.
    grid::ICell* loose = grid::NewCell(&world, 6, 6, sFactory->GetCellData("water"));
    world.ReleaseCell(loose, 6, 6);
    EXPECT_EQ(world.mRetryRelease, std::vector<grid::LooseCell>({{loose, {6, 6}}}));
    EXPECT_TRUE(world.mReleaseConversions.size() == 1u);
}

TEST_F(GridWorldTest, FreedSolidLeavesItsSlotAndIsListedOnce)
{
    grid::ResetFreeCellCount();
    grid::CSolidCell* solid = grid::NewSolidCell(&world, {}, 7, 7, sFactory->GetCellData("wood"));
    world.GetChunkMap()->SetCell(7, 7, solid);
    world.FreeCell(solid);
    world.FreeCell(solid);
    EXPECT_EQ(At(7, 7), nullptr);
    EXPECT_EQ(world.mFreeSolids[nullptr], std::vector<grid::CSolidCell*>({solid}));
    EXPECT_EQ(grid::GetFreeCellCount(), 2);
}

TEST_F(GridWorldTest, DisplacedLooseCellsAreQueuedAndCounted)
{
    grid::ICell* water = grid::NewCell(&world, 1, 1, sFactory->GetCellData("water"));
    grid::CSolidCell* solid = grid::NewSolidCell(&world, {}, 2, 2, sFactory->GetCellData("wood"));
    world.ReleaseDisplacedCell(nullptr, 0, 0);
    world.ReleaseDisplacedCell(solid, 2, 2);
    world.ReleaseDisplacedCell(water, 1, 1);
    EXPECT_EQ(world.mWeShouldJustReleaseThese, std::vector<grid::LooseCell>({{water, {1, 1}}}));
    EXPECT_NE(TakeLog().find("mWeShouldJustReleaseThese.size(): 1\n"), std::string::npos);
    world.mWeShouldJustReleaseThese.clear();
    delete water;
    delete solid;
}

TEST_F(GridWorldTest, MarksAndQueuesOfTheWorld)
{
    world.SetWorldRect({10, 20, 30, 40});
    EXPECT_TRUE(world.mFullRedraw);
    world.MarkChanged(-100, 100);
    const grid::IntBox redraw = world.GetRedrawRect();
    EXPECT_EQ(std::vector<int32_t>({redraw.min_x, redraw.min_y, redraw.max_x, redraw.max_y}),
              std::vector<int32_t>({0, 0, 10, 60}))
        << "grown from (0, 0) by the clamped point";
    world.ResetDirtyPoints();
    EXPECT_GT(world.GetDirtyMin().x, world.GetDirtyMax().x);
    EXPECT_GT(world.GetPendingMin().y, world.GetPendingMax().y);
    EXPECT_EQ(world.GetDirtyMin().x, 64 + 128);
    const grid::IntBox changed = world.GetChangedRect();
    EXPECT_EQ(changed.min_x | changed.min_y | changed.max_x | changed.max_y, 0);
    world.ConvertConnected(1, 1, Id("sand"), Id("sand"), true);
    EXPECT_TRUE(world.mConnectedConversions.empty());
    world.ConvertConnected(1, 1, Id("sand"), Id("water"), false);
    EXPECT_EQ(world.mConnectedConversions.size(), 1u);
}

// A loose region goes back through the image form: without its colours only its opaque cells are
// refilled, in the new material's colours; with them each keeps its colour and counts as recoloured.
TEST_F(GridWorldTest, RegionConversionRefillsThroughTheColourImage)
{
    for (int32_t x = 10; x < 13; ++x) {
        Put(x, 10, "water");
        Put(x, 20, "water");
    }
    At(11, 10)->SetColor(0x00123456u);
    world.ConvertRegionToMaterial({10, 10, Id("water"), Id("oil"), false});
    EXPECT_EQ(MaterialAt(10, 10), Id("oil"));
    EXPECT_EQ(At(11, 10), nullptr);
    EXPECT_EQ(MaterialAt(12, 10), Id("oil"));
    EXPECT_EQ(At(12, 10)->GetColor(), At(12, 10)->GetOriginalColor());

    const uint32_t kept = At(12, 20)->GetColor();
    world.ConvertRegionToMaterial({12, 20, Id("water"), Id("oil"), true});
    EXPECT_EQ(Count("water"), 0);
    ASSERT_EQ(MaterialAt(12, 20), Id("oil"));
    EXPECT_EQ(At(12, 20)->GetColor(), kept);
    EXPECT_EQ(At(12, 20)->GetOriginalColor(), grid::NudgeColor(kept));
}

// Cells converted to another kind are replaced through the world's CreateCell and release.
TEST_F(GridWorldTest, ConvertToKeepsObjectForSameKindAndReplacesOtherwise)
{
    grid::ICell* water = Put(3, 3, "water");
    water->SetHp(1);
    water->ConvertTo(&world, 3, 3, Id("water")); // own material: nothing
    EXPECT_EQ(water->GetHp(), 1);
    water->ConvertTo(&world, 3, 3, Id("oil"));
    EXPECT_EQ(At(3, 3), water);
    EXPECT_EQ(water->GetMaterial(), Id("oil"));
    EXPECT_EQ(water->GetHp(), sFactory->GetCellData("oil")->hp);
    EXPECT_EQ(water->GetAge(), 0);
    water->ConvertTo(&world, 3, 3, Id("steam")); // another kind: a new cell
    grid::ICell* steam = At(3, 3);
    ASSERT_NE(steam, nullptr);
    EXPECT_TRUE(steam->IsGas());
}

TEST_F(GridWorldTest, BurningCellConvertedToNonBurnableIsReplaced)
{
    grid::ICell* oil = Put(6, 6, "oil"); // freed by the world's replace
    static_cast<grid::ICellBurnable*>(oil)->mOnFire = true;
    oil->ConvertTo(&world, 6, 6, Id("water"));
    // A conversion in place would keep the cell burning; the replacement is a fresh water cell.
    grid::ICell* now = At(6, 6);
    ASSERT_NE(now, nullptr);
    EXPECT_EQ(now->GetMaterial(), Id("water"));
    EXPECT_FALSE(now->IsOnFire());
}

} // namespace
