// The threaded cell update as the frame step runs it: which areas run, the dirty bookkeeping between
// frames, and the same result whatever the number of worker threads.
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/coarse_map.h"
#include "grid/generation/biome.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/cell_body_hooks.h"
#include "grid/world/cell_world_sounds.h"
#include "grid/world/grid_world.h"
#include "grid_test_world.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"
#include "support/seed_platform.h"
#include "utils/jobs/job_queue.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <thread>
#include <utility>
#include <vector>

namespace {

// A world of width x height cells in the loaded chunk (0, 0), with a rock frame around it.
class UpdateWorld
{
public:
    UpdateWorld(int32_t width, int32_t height, JobQueue* pool)
        : world(nullptr, false, width, height, nullptr, &DataSetMaterials(), {pool, nullptr})
    {
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        for (int32_t x = 0; x < width; ++x) {
            Put(x, 0, "rock");
            Put(x, height - 1, "rock");
        }
        for (int32_t y = 0; y < height; ++y) {
            Put(0, y, "rock");
            Put(width - 1, y, "rock");
        }
    }
    ~UpdateWorld()
    {
        GridChunk* chunk = world.GetChunkMap()->FindChunk(0, 0);
        for (int i = 0; i < chunk->GetSize(); ++i) {
            delete chunk->GetData()[i];
            chunk->GetData()[i] = nullptr;
        }
    }

    int32_t Id(const std::string& name) { return DataSetMaterials().GetType(name); }
    void Put(int32_t x, int32_t y, const std::string& name) { world.CreateCell(x, y, Id(name), true); }
    int32_t MaterialAt(int32_t x, int32_t y)
    {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        return cell ? cell->GetMaterial() : 0;
    }
    std::vector<int32_t> Snapshot()
    {
        std::vector<int32_t> cells;
        for (int32_t y = 0; y < world.GetHeight(); ++y) {
            for (int32_t x = 0; x < world.GetWidth(); ++x) {
                cells.push_back(MaterialAt(x, y));
            }
        }
        return cells;
    }
    int32_t Count(const std::string& name)
    {
        int32_t count = 0;
        for (int32_t m : Snapshot()) {
            count += m == Id(name) ? 1 : 0;
        }
        return count;
    }
    grid::GridWorldThreadImpl& Impl() { return *world.GetThreadImpl(); }
    std::set<std::pair<int32_t, int32_t>> ActiveKeys()
    {
        std::set<std::pair<int32_t, int32_t>> keys;
        for (grid::GridWorldThreaded* area : Impl().GetActiveList()) {
            keys.insert({area->mAreaX, area->mAreaY});
        }
        return keys;
    }

    grid::GridWorld world;
};

// A tunable set for a scope.
template <typename T> class Tunable
{
public:
    Tunable(T& variable, T value) : mVariable(variable), mKept(variable) { mVariable = value; }
    ~Tunable() { mVariable = mKept; }
    Tunable(const Tunable&) = delete;
    Tunable& operator=(const Tunable&) = delete;

private:
    T& mVariable;
    T mKept;
};

// A platform whose clock and measured frame rate the test sets.
class PacedPlatform final : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return {}; }
    uint32_t GetRandomSeed() override { return 77; }
    double GetTime() override { return time; }
    int GetFrameRate() override { return fps; }

    double time = 0.0;
    int fps = 60;
};

class GridWorldUpdateTest : public LogCapture
{
protected:
    GridWorldUpdateTest()
    {
        std::srand(5);
        SetFastRandSeed(5);
    }
    JobQueue pool{3, 4096};
};

TEST_F(GridWorldUpdateTest, HugeDirtyBoxesAreRefusedWithTheirMessage)
{
    UpdateWorld w(256, 256, &pool);
    grid::GridWorldThreadImpl& impl = w.Impl();
    impl.GetAreaMap()->world = &w.world;
    // 11 x 11 areas: differences 10 x 10 = 100, accepted.
    impl.IMPL_AddUpdateAABB({0, 0}, {10 * 64, 10 * 64}, 1, nullptr, nullptr, false, false);
    EXPECT_EQ(impl.GetActiveList().count, 121);
    EXPECT_EQ(TakeLog().find("huge area"), std::string::npos);
    impl.IMPL_AddUpdateAABB({0, 0}, {10 * 64, 11 * 64}, 1, nullptr, nullptr, false, false);
    EXPECT_EQ(impl.GetActiveList().count, 121);
    EXPECT_NE(TakeLog().find("GridWorldThreadImpl::IMPL_AddUpdateAABB() - trying to add a huge area. Might "
                             "cause crashes\n"),
              std::string::npos);
}

TEST_F(GridWorldUpdateTest, BoxOnAnAreaBorderMarksBothAreasWithClampedCorners)
{
    UpdateWorld w(256, 256, &pool);
    grid::GridWorldThreadImpl& impl = w.Impl();
    impl.GetAreaMap()->world = &w.world;
    impl.IMPL_AddUpdateAABB({70, 70}, {80, 80}, 1, nullptr, nullptr, true, false);
    EXPECT_EQ(w.ActiveKeys(), (std::set<std::pair<int32_t, int32_t>>{{1, 1}}));
    grid::GridWorldThreaded* inside = impl.FindArea(1, 1);
    EXPECT_EQ(inside->GetDirtyMin().x, 70);
    EXPECT_EQ(inside->GetDirtyMax().x, 80);
    EXPECT_EQ(inside->mUpdateCounter, 100);

    impl.IMPL_AddUpdateAABB({120, 70}, {130, 72}, 1, nullptr, nullptr, false, false);
    EXPECT_EQ(w.ActiveKeys(), (std::set<std::pair<int32_t, int32_t>>{{1, 1}, {2, 1}}));
    grid::GridWorldThreaded* right = impl.FindArea(2, 1);
    EXPECT_EQ(right->GetDirtyMin().x, 128); // clamped into the right area
    EXPECT_EQ(right->GetDirtyMax().x, 130);
    EXPECT_EQ(inside->GetDirtyMax().x, 128); // clamped to the left area's far edge
}

// An outer world takes the marks of the areas whose origin it holds, clamped into its own rectangle,
// and those areas are left alone; with the terrain flag every area marked gets its terrain dirty.
TEST_F(GridWorldUpdateTest, AnOuterWorldTakesTheMarksOfTheAreasItHoldsAndTheTerrainFlagEveryArea)
{
    UpdateWorld w(512, 512, &pool);
    grid::GridWorldThreadImpl& impl = w.Impl();
    impl.GetAreaMap()->world = &w.world;
    grid::GridWorldThreaded* outer = impl.GetOrCreateArea(5, 5); // (320, 320) to (384, 384)
    impl.IMPL_AddUpdateAABB({300, 330}, {330, 340}, 1, nullptr, outer, false, true);
    EXPECT_EQ(w.ActiveKeys(), (std::set<std::pair<int32_t, int32_t>>{{4, 5}}));
    grid::GridWorldThreaded* left = impl.FindArea(4, 5);
    EXPECT_TRUE(left->mTerrainDirty);
    EXPECT_EQ(left->GetDirtyMax().x, 320);
    EXPECT_FALSE(outer->mTerrainDirty);
    EXPECT_EQ(outer->GetDirtyMin().x, 320);
    EXPECT_EQ(outer->GetDirtyMax().x, 330);
}

// A terrain mark that drops the terrain releases the tile of every area it finds (and makes none), so
// the tile is built again; an area whose terrain is that old joins the active list.
TEST_F(GridWorldUpdateTest, ATerrainMarkThatDropsTheTerrainReleasesTheTilesOfTheAreasThere)
{
    UpdateWorld w(512, 512, &pool);
    grid::GridWorldThreadImpl& impl = w.Impl();
    impl.GetAreaMap()->world = &w.world;
    grid::GridWorldThreaded* area = impl.GetOrCreateArea(1, 1);
    ASSERT_NE(area->mTerrainTile, nullptr);
    area->mTerrainTile->support.GetData()[5] = grid::kSupportGround;
    area->mTerrainTile->materials[0] = 7;
    area->mLastTerrainFrame = 40;
    area->mLastUpdateFrame = 50;
    impl.MarkTerrainDirty({70, 70}, {200, 80}, true, nullptr);
    EXPECT_EQ(impl.FindArea(2, 1), nullptr);
    EXPECT_TRUE(area->mTerrainDirty);
    EXPECT_EQ(area->mLastTerrainFrame, -100);
    EXPECT_EQ(area->mTerrainTile->support.GetData()[5], 0);
    EXPECT_EQ(area->mTerrainTile->materials[0], 0);
    EXPECT_EQ(w.ActiveKeys(), (std::set<std::pair<int32_t, int32_t>>{{1, 1}}));
}

// The chunk writer's box (max exclusive) puts the areas there on the drop list and forgets the world's
// dirty boxes there; the next update takes them off the lists.
TEST_F(GridWorldUpdateTest, AnUnloadedChunksAreasAreDroppedWithTheirDirtyBoxes)
{
    // The rigid-body layer's side: which tiles the dropped areas give up.
    struct ReleasedTiles : grid::ICellBodyHooks
    {
        void ReleaseTerrainBodies(grid::TerrainTile& tile) override { released.insert(&tile); }
        std::set<grid::TerrainTile*> released;
    } hooks;
    UpdateWorld w(512, 512, &pool);
    w.world.SetBodyHooks(&hooks);
    w.world.Update(1.0f / 60.0f);
    grid::GridWorldThreadImpl& impl = w.Impl();
    impl.ActivateAreaAt({200, 200});
    impl.ActivateAreaAt({264, 200});
    impl.ActivateAreaAt({400, 400});
    w.world.MarkDirty(200, 200, 1);
    w.world.MarkDirty(400, 400, 1);
    const std::set<grid::TerrainTile*> dropped_tiles{impl.FindArea(3, 3)->mTerrainTile,
                                                     impl.FindArea(4, 3)->mTerrainTile};
    impl.RemoveUpdateAreas({192, 192, 320, 256});
    const auto& dirty = impl.GetAreaMap()->WorldDirtyMap();
    EXPECT_EQ(dirty.count(grid::AreaKey(3, 3)), 0u);
    EXPECT_EQ(dirty.count(grid::AreaKey(6, 6)), 1u);
    EXPECT_EQ(impl.GetAreaMap()->drop_list.size(), 2u);
    w.world.Update(1.0f / 60.0f);
    EXPECT_EQ(w.ActiveKeys().count({3, 3}), 0u);
    EXPECT_EQ(w.ActiveKeys().count({4, 3}), 0u);
    EXPECT_EQ(w.ActiveKeys().count({6, 6}), 1u);
    EXPECT_EQ(hooks.released, dropped_tiles) << "each dropped area gives up its terrain bodies";
    w.world.SetBodyHooks(nullptr);
}

// Every area forgets the chunk it looked up last when a chunk's areas are dropped, wherever they lie:
// the chunk about to be freed may be the one an area far away holds.
TEST_F(GridWorldUpdateTest, DroppingAChunksAreasEmptiesEveryAreasChunkCache)
{
    UpdateWorld w(512, 512, &pool);
    w.world.Update(1.0f / 60.0f);
    grid::GridWorldThreadImpl& impl = w.Impl();
    GridChunkMap* view = impl.GetOrCreateArea(1, 1)->GetChunkMap();
    ASSERT_NE(view, nullptr);
    GridChunk* held = view->GetChunk(70, 70);
    GridChunk* replacement = new GridChunk(512, 512);
    w.world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), replacement);
    ASSERT_EQ(view->FindChunk(70, 70), held) << "the area's cache still holds the chunk it looked up";
    impl.RemoveUpdateAreas({2048, 2048, 2560, 2560});
    EXPECT_EQ(view->FindChunk(70, 70), replacement);
    w.world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), held);
    delete replacement;
}

// The update ends by refreshing the route nodes under the areas that ran.
TEST_F(GridWorldUpdateTest, TheRouteNodesUnderTheAreasThatRanAreRefreshed)
{
    UpdateWorld w(512, 512, &pool);
    grid::PathFindingGrid& nodes = w.world.GetPathFindingGrid();
    nodes.InsertChunk(grid::BuildPathFindingNodeChunk(*w.world.GetChunkMap()->FindChunk(0, 0), 0, 0, 3));
    ASSERT_EQ(nodes.GetNodeAt(101, 101)->Terrain(), 0);
    for (int32_t y = 100; y < 104; ++y) {
        for (int32_t x = 100; x < 104; ++x) {
            w.Put(x, y, "rock");
        }
    }
    w.world.Update(1.0f / 60.0f);
    EXPECT_EQ(nodes.GetNodeAt(101, 101)->Terrain(), grid::kPathSolid | grid::kPathFull);
}

// Areas made far beyond every chunk ever loaded (a body falling through unloaded ground makes one every
// 64 cells), that never ran and were left alone for ten seconds, are deleted by the sweep, which comes a
// frame in sixty; those near the chunks, and one that ran, stay.
TEST_F(GridWorldUpdateTest, StrayAreasFarFromTheLoadedChunksAreDeletedAfterTenSeconds)
{
    UpdateWorld w(512, 512, &pool);
    w.world.Update(1.0f / 60.0f);
    grid::GridWorldThreadImpl& impl = w.Impl();
    ASSERT_NE(impl.GetOrCreateArea(200, 200), nullptr);
    ASSERT_NE(impl.GetOrCreateArea(9, 9), nullptr); // within a chunk of the loaded one
    impl.GetOrCreateArea(200, 210)->mLastUpdateFrame = 1; // one that once ran
    int32_t gone_at = -1;
    for (int32_t frame = 0; frame < 700 && gone_at < 0; ++frame) {
        w.world.Update(1.0f / 60.0f);
        if (!impl.FindArea(200, 200)) {
            gone_at = w.world.GetFrameNum();
        }
    }
    EXPECT_EQ(gone_at, 660) << "the first sweep, a frame in sixty, after six hundred frames alone";
    EXPECT_NE(impl.FindArea(9, 9), nullptr);
    EXPECT_NE(impl.FindArea(200, 210), nullptr);
}

// The update sets the world's dirty points back to the empty box of its wake-up rectangle.
TEST_F(GridWorldUpdateTest, TheUpdateResetsTheWorldsDirtyPoints)
{
    UpdateWorld w(512, 512, &pool);
    w.world.MarkDirty(205, 235, 1);
    const grid::IntRect wake = w.world.GetRect();
    ASSERT_NE(w.world.GetDirtyMax().x, wake.x);
    w.world.Update(1.0f / 60.0f);
    EXPECT_EQ(w.world.GetDirtyMin().x, wake.x + wake.w);
    EXPECT_EQ(w.world.GetDirtyMin().y, wake.y + wake.h);
    EXPECT_EQ(w.world.GetDirtyMax().x, wake.x);
    EXPECT_EQ(w.world.GetDirtyMax().y, wake.y);
}

// What an area changed reaches the world's redraw box at the end of the update.
TEST_F(GridWorldUpdateTest, AnAreasChangedCellsReachTheWorldsRedrawBox)
{
    UpdateWorld w(512, 512, &pool);
    for (int i = 0; i < 10; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    w.world.ResetRedrawRect();
    w.Put(300, 300, "sand");
    w.world.Update(1.0f / 60.0f);
    const grid::IntBox& redraw = w.world.GetRedrawRect();
    EXPECT_LE(redraw.min_x, 300);
    EXPECT_GE(redraw.max_x, 300);
    EXPECT_LE(redraw.min_y, 300);
    EXPECT_GE(redraw.max_y, 301);
}

// Every area's boxes and terrain flag, and the active list in its order.
struct MarkState
{
    std::vector<std::pair<int32_t, int32_t>> active;
    std::vector<std::vector<int32_t>> areas;
    bool operator==(const MarkState&) const = default;
};

MarkState MarksOf(grid::GridWorldThreadImpl& impl)
{
    MarkState state;
    for (grid::GridWorldThreaded* area : impl.GetActiveList()) {
        state.active.push_back({area->mAreaX, area->mAreaY});
    }
    for (const auto& [key, area] : impl.GetAreaMap()->areas) {
        const grid::IntBox changed = area->GetChangedRect();
        state.areas.push_back({area->mAreaX, area->mAreaY, area->GetDirtyMin().x, area->GetDirtyMin().y,
                               area->GetDirtyMax().x, area->GetDirtyMax().y, changed.min_x, changed.min_y,
                               changed.max_x, changed.max_y, area->mTerrainDirty ? 1 : 0});
    }
    return state;
}

// A body's box marked in one walk leaves every area and the active list as the wake, the terrain mark
// and the changed mark made one after the other do: too large to wake (first, so that its terrain mark
// reaches only the two areas known before), inside one area, over four, over an area that waits for its
// terrain, without the wake, and without the changed mark.
TEST_F(GridWorldUpdateTest, ABodysBoxMarkedInOneWalkMarksAsTheThreeMarksDo)
{
    struct Box
    {
        grid::IntPoint min;
        grid::IntPoint max;
        bool wake;
        bool changed;
    };
    const std::vector<Box> boxes{
        {{0, 0}, {11 * 64, 12 * 64}, true, true}, {{70, 70}, {90, 92}, true, true},
        {{120, 50}, {140, 70}, true, true},       {{300, 300}, {310, 330}, true, true},
        {{10, 200}, {30, 260}, false, true},      {{200, 20}, {230, 40}, true, false}};
    const auto run = [&boxes](UpdateWorld& w, bool one_walk) {
        grid::GridWorldThreadImpl& impl = w.Impl();
        impl.GetAreaMap()->world = &w.world;
        impl.IMPL_AddUpdateAABB({260, 260}, {262, 262}, 1, nullptr, nullptr, false, false);
        grid::GridWorldThreaded* waiting = impl.GetOrCreateArea(4, 5);
        waiting->mLastUpdateFrame = 40;
        impl.BeginListing();
        for (const Box& b : boxes) {
            if (one_walk) {
                impl.MarkBodyBox(b.min, b.max, b.wake, b.changed);
                continue;
            }
            if (b.wake) {
                impl.IMPL_AddUpdateAABB(b.min, b.max, 1, nullptr, nullptr, false, false);
                impl.MarkTerrainDirty(b.min, b.max, false, nullptr);
            }
            if (b.changed) {
                impl.MarkChangedRect(b.min, b.max);
            }
        }
        impl.EndListing();
        return MarksOf(impl);
    };
    UpdateWorld apart(512, 512, &pool);
    UpdateWorld together(512, 512, &pool);
    const MarkState expected = run(apart, false);
    ASSERT_EQ(expected.active.size(), 7u);
    EXPECT_TRUE(run(together, true) == expected);
    EXPECT_NE(TakeLog().find("huge area"), std::string::npos);
}

TEST_F(GridWorldUpdateTest, WakeUpVisitsEachAreaOfTheWakeUpRectangleOnceInEachRound)
{
    UpdateWorld w(256, 256, &pool);
    ASSERT_EQ(w.world.GetRect().x, 64); // the default wake-up rectangle (64, 64, 128, 128)
    ASSERT_EQ(w.world.GetRect().w, 128);
    for (int frame = 0; frame < 8; ++frame) {
        w.world.Update(1.0f / 60.0f); // the frame's own cells settle their marks
    }
    const std::set<std::pair<int32_t, int32_t>> expected{{1, 1}, {2, 1}, {1, 2}, {2, 2}};
    for (int round = 0; round < 3; ++round) {
        std::set<std::pair<int32_t, int32_t>> woken;
        for (int frame = 0; frame < 4; ++frame) {
            w.world.Update(1.0f / 60.0f);
            const auto keys = w.ActiveKeys();
            ASSERT_EQ(keys.size(), 1u) << "a quiet world runs only the woken area";
            woken.insert(*keys.begin());
        }
        EXPECT_EQ(woken, expected);
    }
}

TEST_F(GridWorldUpdateTest, QuietAreaLeavesTheActiveListUnlessMarkedAgain)
{
    UpdateWorld w(512, 512, &pool);
    w.world.Update(1.0f / 60.0f);
    w.world.MarkDirty(300, 300, 1); // area (4, 4)
    w.world.Update(1.0f / 60.0f);
    EXPECT_EQ(w.ActiveKeys().count({4, 4}), 1u);
    for (int i = 0; i < 3; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(w.ActiveKeys().count({4, 4}), 0u);
}

TEST_F(GridWorldUpdateTest, TheAreasThatRanReachTheSoundsAtTheEndAtTheUpdatesOwnStep)
{
    UpdateWorld w(512, 512, &pool);
    std::vector<std::vector<grid::GridWorldThreaded*>> handed;
    std::vector<float> steps;
    grid::GetCellWorldSounds().areas = [&](grid::GridWorldThreaded* const* areas, int32_t count, float dt) {
        handed.emplace_back(areas, areas + count);
        steps.push_back(dt);
    };
    w.world.MarkDirty(300, 300, 1);
    w.world.Update(1.0f / 30.0f); // a slow frame: the cell update still stands for 1/60 s
    ASSERT_EQ(handed.size(), 1u);
    grid::CountedList<grid::GridWorldThreaded*>& ran = w.Impl().GetActiveList();
    EXPECT_EQ(handed[0], std::vector<grid::GridWorldThreaded*>(ran.begin(), ran.begin() + ran.count));
    EXPECT_GE(handed[0].size(), 2u) << "the marked area and the woken one";
    EXPECT_EQ(steps[0], 1.0f / 60.0f);

    // Without a loaded chunk no area runs, and the sounds hear nothing of the frame.
    grid::GridWorld unloaded(nullptr, false, 512, 512, nullptr, &DataSetMaterials(), {&pool, nullptr});
    unloaded.MarkDirty(300, 300, 1);
    unloaded.Update(1.0f / 60.0f);
    EXPECT_EQ(handed.size(), 1u);
    grid::GetCellWorldSounds().areas = nullptr;
}

TEST_F(GridWorldUpdateTest, TheFlexibleBudgetFollowsThePlatformsFrameRateBetweenTheTunables)
{
    PacedPlatform platform;
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    {
        UpdateWorld w(256, 256, &pool);
        const Tunable<bool> flexible(GRID_FLEXIBLE_MAX_UPDATES, true);
        const Tunable<int> most(GRID_MAX_UPDATES_PER_FRAME, 100);
        const Tunable<int> least(GRID_MIN_UPDATES_PER_FRAME, 40);
        const auto second = [&](int fps) {
            platform.time += 1.5;
            platform.fps = fps;
            w.world.Update(1.0f / 60.0f);
            return w.Impl().GetBudget();
        };
        // 128 at the start, divided by 1.5 each slow second down to the floor.
        EXPECT_EQ(second(30), 85);
        EXPECT_EQ(second(30), 56);
        EXPECT_EQ(second(30), 40);
        EXPECT_EQ(second(30), 40);
        // Times 1.4 each fast second, up to the ceiling; within a second nothing changes.
        EXPECT_EQ(second(60), 56);
        platform.time -= 1.0;
        EXPECT_EQ(second(60), 56);
        EXPECT_EQ(second(60), 78);
        EXPECT_EQ(second(60), 100);
    }
    zoru::IPlatform::SetInstance(previous);
}

TEST(GridAreaBiomes, ANewAreaTakesTheCoarseMapFlagOfTheBiomeAtItsCentre)
{
    struct EmptyTerrain : ProceduralTerrain
    {
        grid::CellData* GetMaterialAt(int32_t /*x*/, int32_t /*y*/) override { return nullptr; }
    } terrain;
    Biome quiet;
    Biome plain;
    for (Biome* biome : {&quiet, &plain}) {
        biome->noise_biome_edges = false;
        biome->big_noise_biome_edges = false;
    }
    quiet.coarse_map_cell_count_always_zero = true;
    ASSERT_TRUE(terrain.SetBiomeMap({&quiet, &plain}, 2, 1, 0.0, 0.0));
    grid::GridWorld world(nullptr, false, 512, 512, &terrain, &DataSetMaterials());
    world.Update(1.0f / 60.0f); // the area map learns its world
    grid::GridAreaMap& areas = *world.GetThreadImpl()->GetAreaMap();
    EXPECT_TRUE(areas.GetOrCreateArea(7, 0)->mBiomeFlag) << "centre x 480, in the first tile";
    EXPECT_FALSE(areas.GetOrCreateArea(8, 0)->mBiomeFlag) << "centre x 544, in the second";
}

// The route searches run beside the frame's first steps. A slow worker (a loaded machine) must not let
// the update return first: the creatures would then get their routes a frame later, and the node refresh
// would write what the searches read.
TEST_F(GridWorldUpdateTest, UpdateReturnsOnlyOnceTheRouteSearchesHaveEnded)
{
    UpdateWorld w(256, 256, &pool);
    grid::PathFindingGrid& nodes = w.world.GetPathFindingGrid();
    std::atomic<bool> ended{false};
    nodes.StartWorker(&pool, [&ended] {
        std::this_thread::sleep_for(std::chrono::milliseconds(300));
        ended.store(true);
    });
    w.world.Update(1.0f / 60.0f);
    EXPECT_TRUE(ended.load());
    EXPECT_FALSE(nodes.IsWorkerRunning());
}

TEST_F(GridWorldUpdateTest, BudgetKeepsTheNearestAreasAndRotatesThePostponed)
{
    UpdateWorld w(512, 512, &pool);
    const Tunable<int> budget(GRID_MAX_UPDATES_PER_FRAME, 10);
    for (int32_t y = 8; y < 500; y += 64) {
        for (int32_t x = 8; x < 500; x += 64) {
            w.world.MarkDirty(x, y, 1);
        }
    }
    w.world.Update(1.0f / 60.0f);
    // Areas of the last row and column have no loaded chunk beyond them and never run: 7 x 7 remain.
    EXPECT_EQ(w.Impl().GetActiveList().count, 10);
    EXPECT_EQ(w.Impl().GetPostponedList().count, 39);
    // Nearest first to the wake-up rectangle's centre (128, 128).
    const auto distance = [](grid::GridWorldThreaded* a) {
        const int32_t dx = a->mOwnRect.x + 32 - 128;
        const int32_t dy = a->mOwnRect.y + 32 - 128;
        return dx * dx + dy * dy;
    };
    int32_t farthest_active = 0;
    for (grid::GridWorldThreaded* area : w.Impl().GetActiveList()) {
        farthest_active = std::max(farthest_active, distance(area));
    }
    for (grid::GridWorldThreaded* area : w.Impl().GetPostponedList()) {
        EXPECT_GE(distance(area), farthest_active);
    }
    // The postponed areas rotate in as the active ones go quiet.
    std::set<grid::GridWorldThreaded*> ran;
    for (int frame = 0; frame < 30; ++frame) {
        for (grid::GridWorldThreaded* area : w.Impl().GetActiveList()) {
            ran.insert(area);
        }
        w.world.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(ran.size(), 49u);
}

// The four passes run one after the other; a pass hands its first areas to the pool as jobs, with T
// workers at most max(T + 1, ceil(n / 4 / (T + 1) * T)) + 1 of them for the frame's n areas, and runs the
// rest on the calling thread. 49 areas run here: 16, 12, 12 and 9 in the four passes.
TEST(GridWorldPasses, APassMakesAtMostItsShareOfJobsAndRunsTheRestItself)
{
    DataSetMaterials();
    struct Case
    {
        unsigned workers;
        bool custom_pool;
        int64_t jobs;
    };
    const Case cases[] = {
        {1, true, 8 + 8 + 8 + 8},    // limit max(2, 7) = 7
        {3, true, 11 + 11 + 11 + 9}, // limit max(4, 10) = 10
        {7, true, 12 + 12 + 12 + 9}, // limit max(8, 11) = 11
        {3, false, 0},               // every area on the calling thread
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.workers << " workers, custom pool " << c.custom_pool);
        JobQueue pool(c.workers, 4096);
        const Tunable<bool> custom(USE_CUSTOM_THREADPOOL, c.custom_pool);
        UpdateWorld w(512, 512, &pool);
        for (int32_t y = 8; y < 500; y += 64) {
            for (int32_t x = 8; x < 500; x += 64) {
                w.world.MarkDirty(x, y, 1);
            }
        }
        const int64_t before = pool.GetJobsQueued();
        w.world.Update(1.0f / 60.0f);
        ASSERT_EQ(w.Impl().GetActiveList().count, 49);
        EXPECT_EQ(pool.GetJobsQueued() - before, c.jobs);
    }
}

// With the shelf waves on, an area marked near its top under an active area runs first, in a wave of
// its own, and not again in the passes; the waves go to the pool only with the custom pool on.
TEST(GridWorldPasses, ShelfWavesRunTheirAreasOnceAndUseThePoolOnlyWithTheCustomPool)
{
    DataSetMaterials();
    const Tunable<bool> shelves(PHYSICS_FIX_SHELF_BUG, true);
    for (const bool custom_pool : {true, false}) {
        SCOPED_TRACE(custom_pool);
        JobQueue pool(3, 4096);
        const Tunable<bool> custom(USE_CUSTOM_THREADPOOL, custom_pool);
        UpdateWorld w(512, 512, &pool);
        for (int i = 0; i < 10; ++i) {
            w.world.Update(1.0f / 60.0f); // the frame's areas go quiet
        }
        w.world.MarkDirty(8, 2, 1);
        w.world.MarkDirty(8, 66, 1); // 2 under the top of the area below the first
        const int64_t before = pool.GetJobsQueued();
        w.world.Update(1.0f / 60.0f);
        auto& active = w.Impl().GetActiveList();
        ASSERT_TRUE(w.ActiveKeys().count({0, 1}));
        ASSERT_LE(active.count, 5) << "few enough areas that each pass makes a job of each";
        EXPECT_EQ(pool.GetJobsQueued() - before, custom_pool ? active.count : 0);
        for (grid::GridWorldThreaded* area : active) {
            EXPECT_EQ(area->mLastUpdateFrame, area->GetFrameNum()) << area->mAreaX << "," << area->mAreaY;
        }
    }
}

// Runs `frame` once on each of eight worlds whose passes' order differs (it follows the frame), with the
// shelf waves on, after the world's frame of rock has gone quiet.
template <typename Frame> void OnEightShelfWorlds(const Frame& frame)
{
    DataSetMaterials();
    const Tunable<bool> shelves(PHYSICS_FIX_SHELF_BUG, true);
    for (uint32_t seed = 1; seed <= 8; ++seed) {
        SCOPED_TRACE(seed);
        SeedPlatform platform(seed);
        zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
        JobQueue pool(3, 4096);
        UpdateWorld w(512, 512, &pool);
        for (uint32_t i = 0; i < 10 + seed; ++i) {
            w.world.Update(1.0f / 60.0f);
        }
        frame(w);
        zoru::IPlatform::SetInstance(previous);
    }
}

// Two sand grains in column 100, one at row `top` (the top row of an area, air under it and rock beside
// it) and one on the row above (the bottom row of the area over it).
void PutGrainsAcross(UpdateWorld& w, int32_t top)
{
    w.Put(99, top, "rock");
    w.Put(101, top, "rock");
    w.Put(100, top, "sand");
    w.Put(100, top - 1, "sand");
}

// With the shelf waves an area marked at its top runs before the active area above it: a sand grain at
// the bottom of the upper area falls into the place the grain under it, at the top of the lower area,
// left in the same frame. Without the waves the passes' order would decide.
TEST(GridWorldPasses, AShelfAreaRunsBeforeTheAreaAboveIt)
{
    OnEightShelfWorlds([](UpdateWorld& w) {
        PutGrainsAcross(w, 128);
        w.world.Update(1.0f / 60.0f);
        EXPECT_EQ(w.MaterialAt(100, 127), 0) << "the upper grain fell into the lower one's place";
    });
}

// A shelf area that waits for a running neighbour keeps the shelf area above it waiting too: the area
// above is blocked until the one under it has run, and let go then. Area (2, 3) runs in the first wave and
// holds back its diagonal neighbour (1, 2); (1, 1) above that runs in the wave after it, and still before
// (1, 0) over it, which runs in the passes: each grain at the bottom of an area falls into the place the
// grain at the top of the area under it leaves.
TEST(GridWorldPasses, AShelfAreaHeldBackByARunningNeighbourStillRunsBeforeTheAreaAboveIt)
{
    OnEightShelfWorlds([](UpdateWorld& w) {
        PutGrainsAcross(w, 128);        // (1, 1) over (1, 2)
        PutGrainsAcross(w, 64);         // (1, 0) over (1, 1)
        w.world.MarkDirty(150, 150, 1); // (2, 2) active over (2, 3)
        w.world.MarkDirty(150, 194, 1); // (2, 3) marked at its top
        w.world.Update(1.0f / 60.0f);
        EXPECT_EQ(w.MaterialAt(100, 127), 0) << "the grain at the bottom of (1, 1) fell after (1, 2) ran";
        EXPECT_EQ(w.MaterialAt(100, 63), 0) << "(1, 1), let go by (1, 2), ran in a wave before (1, 0)";
    });
}

// Shelf areas side by side never run in the same wave: the second waits for the next, where it sees the
// explosion the first queued. Two strips of burning gunpowder along the tops of two neighbouring areas,
// under active areas, go off in no frame together.
TEST(GridWorldPasses, NeighbouringShelfAreasRunInWavesOneAfterTheOther)
{
    DataSetMaterials();
    const Tunable<bool> shelves(PHYSICS_FIX_SHELF_BUG, true);
    SeedPlatform platform(4321);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(3, 4096);
    UpdateWorld w(512, 512, &pool);
    int frame = 0;
    std::map<int, std::set<int>> strips_by_frame;
    w.world.SetExplosionHandler([&](const ConfigExplosion&, float x, float /*y*/) {
        strips_by_frame[frame].insert(x < 64.0f ? 0 : 1);
    });
    for (int i = 0; i < 10; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    for (const int32_t x0 : {4, 68}) {
        for (int32_t x = x0; x < x0 + 56; ++x) {
            w.Put(x, 76, "rock");
            for (int32_t y = 64; y < 76; ++y) {
                w.Put(x, y, (x + y) % 9 == 0 ? "fire" : "gunpowder");
            }
        }
    }
    for (frame = 0; frame < 30; ++frame) {
        w.world.MarkDirty(30, 30, 1); // the areas above stay active
        w.world.MarkDirty(94, 30, 1);
        w.world.Update(1.0f / 60.0f);
    }
    zoru::IPlatform::SetInstance(previous);
    std::set<int> strips;
    for (const auto& [f, in_frame] : strips_by_frame) {
        EXPECT_EQ(in_frame.size(), 1u) << "frame " << f;
        strips.insert(in_frame.begin(), in_frame.end());
    }
    EXPECT_EQ(strips.size(), 2u) << "both strips must go off for the test to mean anything";
}

// Over the 300 x 200 world, six cells in ten (by a fixed draw) gunpowder, one in six of those fire.
void PutBurningGunpowder(UpdateWorld& w)
{
    uint32_t seed = 5;
    for (int32_t y = 1; y < 199; ++y) {
        for (int32_t x = 1; x < 299; ++x) {
            const int32_t r = grid::RandomUpTo(seed, 9);
            if (r < 6) {
                w.Put(x, y, r == 0 ? "fire" : "gunpowder");
            }
        }
    }
}

// An area goes off only while no explosion is queued in the frame, its own or one of the passes before
// it: over the burning gunpowder scene every frame's explosions come from the areas of one pass. (Those
// within two cells of an area's edge are left out: a cell may have moved over the edge before it blew.)
TEST(GridWorldPasses, AnAreaOfALaterPassSeesTheExplosionsTheEarlierPassesQueued)
{
    DataSetMaterials();
    SeedPlatform platform(1234567);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(3, 4096);
    std::srand(11);
    SetFastRandSeed(11);
    UpdateWorld w(300, 200, &pool);
    int frame = 0;
    std::map<int, std::set<int>> passes_by_frame;
    size_t counted = 0;
    w.world.SetExplosionHandler([&](const ConfigExplosion&, float fx, float fy) {
        const int32_t x = static_cast<int32_t>(fx);
        const int32_t y = static_cast<int32_t>(fy);
        const auto near_edge = [](int32_t v) { return (v & 63) < 2 || (v & 63) > 61; };
        if (!near_edge(x) && !near_edge(y)) {
            passes_by_frame[frame].insert(((x >> 6) & 1) + 2 * ((y >> 6) & 1));
            ++counted;
        }
    });
    PutBurningGunpowder(w);
    for (frame = 0; frame < 40; ++frame) {
        w.world.Update(1.0f / 60.0f);
    }
    zoru::IPlatform::SetInstance(previous);
    ASSERT_GT(counted, 10u) << "the scene must explode for the test to mean anything";
    for (const auto& [f, passes] : passes_by_frame) {
        EXPECT_EQ(passes.size(), 1u) << "frame " << f;
    }
}

// The update writes each area's cell count into the coarse map: max(count / 16 - 1, 0) in the byte of
// the area within its chunk's record.
TEST_F(GridWorldUpdateTest, TheCoarseMapHoldsTheCellCountOfEachAreaThatRan)
{
    UpdateWorld w(512, 512, &pool);
    for (int32_t y = 100; y < 116; ++y) {
        for (int32_t x = 70; x < 95; ++x) {
            w.Put(x, y, "rock"); // 400 cells in area (1, 1)
        }
    }
    w.Impl().ActivateAreaAt({70, 100});
    w.world.Update(1.0f / 60.0f);
    const grid::CoarseMap::Record* record = w.world.GetCoarseMap().FindRecord(70, 100);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)[1 * 8 + 1], 400 / 16 - 1);

    // An empty area of a chunk without a record makes none; one cell-filled area there does.
    w.world.GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
    const int32_t records = w.world.GetCoarseMap().GetRecordCount();
    w.Impl().ActivateAreaAt({600, 100});
    w.world.Update(1.0f / 60.0f);
    EXPECT_EQ(w.world.GetCoarseMap().FindRecord(600, 100), nullptr);
    EXPECT_EQ(w.world.GetCoarseMap().GetRecordCount(), records);
    for (int32_t x = 600; x < 640; ++x) {
        w.Put(x, 100, "rock");
    }
    w.Impl().ActivateAreaAt({600, 100});
    w.world.Update(1.0f / 60.0f);
    record = w.world.GetCoarseMap().FindRecord(600, 100);
    ASSERT_NE(record, nullptr);
    EXPECT_EQ((*record)[1 * 8 + (600 - 512) / 64], 40 / 16 - 1);
    EXPECT_EQ(w.world.GetCoarseMap().GetRecordCount(), records + 1);
    GridChunk* second = w.world.GetChunkMap()->FindChunk(512, 0);
    for (int i = 0; i < second->GetSize(); ++i) {
        delete second->GetData()[i];
        second->GetData()[i] = nullptr;
    }
}

TEST_F(GridWorldUpdateTest, TheUpdateLogsItsAreaSizeWhenMade)
{
    TakeLog();
    UpdateWorld w(128, 128, &pool);
    EXPECT_NE(TakeLog().find("GridThreads size: 64\n"), std::string::npos);
}

// A full counted list grows to 4 entries while it holds fewer, else by a third (rounded down), and never
// shrinks: steady frames allocate nothing.
TEST(CountedList, AFullListGrowsToFourThenByAThird)
{
    struct Case
    {
        size_t capacity;
        size_t grown;
    };
    for (const Case& c : {Case{0, 4}, Case{3, 4}, Case{4, 5}, Case{6, 8}, Case{128, 170}}) {
        SCOPED_TRACE(c.capacity);
        grid::CountedList<int32_t> list(c.capacity);
        for (size_t i = 0; i <= c.capacity; ++i) {
            list.Append(static_cast<int32_t>(i));
        }
        EXPECT_EQ(list.items.size(), c.grown);
        EXPECT_EQ(list.count, static_cast<int32_t>(c.capacity) + 1);
        EXPECT_EQ(list[static_cast<int32_t>(c.capacity)], static_cast<int32_t>(c.capacity));
        list.count = 0;
        list.Append(7);
        EXPECT_EQ(list.items.size(), c.grown);
    }
}

// What a frame's scheduling draws (the area given the full update, the order of the passes) follows
// from the seed, the frame and the active list: a world that once ran an extra area far away draws, in
// every later frame whose active list is the same, what the world without it draws.
TEST_F(GridWorldUpdateTest, AnExtraAreaFarAwayMovesNoLaterFramesSchedule)
{
    struct FrameDraws
    {
        std::vector<std::pair<int32_t, int32_t>> active;
        int32_t pick = -1;
        std::vector<std::pair<int32_t, int32_t>> parities;
    };
    const auto run = [this](bool extra) {
        SetFastRandSeed(9);
        UpdateWorld w(512, 512, &pool);
        for (int32_t y = 20; y < 60; ++y) {
            for (int32_t x = 20; x < 180; ++x) {
                w.Put(x, y, (x + y) % 3 == 0 ? "water" : "sand");
            }
        }
        if (extra) {
            w.world.MarkDirty(300, 350, 1); // air, in an area of its own: it runs once, then goes quiet
        }
        std::vector<FrameDraws> frames;
        for (int frame = 0; frame < 30; ++frame) {
            w.world.Update(1.0f / 60.0f);
            FrameDraws& draws = frames.emplace_back();
            for (grid::GridWorldThreaded* area : w.Impl().GetActiveList()) {
                draws.active.push_back({area->mAreaX, area->mAreaY});
            }
            draws.pick = w.Impl().GetFullUpdatePick();
            for (const grid::IntPoint& parity : w.Impl().GetParities()) {
                draws.parities.push_back({parity.x, parity.y});
            }
        }
        return frames;
    };
    const std::vector<FrameDraws> alone = run(false);
    const std::vector<FrameDraws> with_extra = run(true);
    int compared = 0;
    for (size_t frame = 0; frame < alone.size(); ++frame) {
        if (alone[frame].active != with_extra[frame].active) {
            continue;
        }
        SCOPED_TRACE(frame);
        ++compared;
        EXPECT_EQ(with_extra[frame].pick, alone[frame].pick);
        EXPECT_EQ(with_extra[frame].parities, alone[frame].parities);
    }
    EXPECT_GE(compared, 20);
}

TEST_F(GridWorldUpdateTest, SandAndWaterSettleAndEveryCellIsKept)
{
    UpdateWorld w(192, 192, &pool);
    for (int32_t y = 20; y < 60; ++y) {
        for (int32_t x = 40; x < 150; ++x) {
            w.Put(x, y, (x + y) % 3 == 0 ? "water" : "sand");
        }
    }
    const int32_t sand = w.Count("sand");
    const int32_t water = w.Count("water");
    for (int i = 0; i < 400; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(w.Count("sand"), sand);
    EXPECT_EQ(w.Count("water"), water);
    int32_t high = 0;
    for (int32_t y = 1; y < 100; ++y) {
        for (int32_t x = 1; x < 191; ++x) {
            high += w.MaterialAt(x, y) == w.Id("sand") ? 1 : 0;
        }
    }
    EXPECT_EQ(high, 0) << "sand left in the upper half";
}

// Half the inside of a 300 x 200 world: sand, water, fire, oil and steam at random.
void FillMixedScene(UpdateWorld& w)
{
    uint32_t seed = 99;
    const char* kinds[] = {"sand", "water", "fire", "oil", "steam"};
    for (int32_t y = 1; y < 199; ++y) {
        for (int32_t x = 1; x < 299; ++x) {
            const int32_t r = grid::RandomUpTo(seed, 10);
            if (r < 5) {
                w.Put(x, y, kinds[r]);
            }
        }
    }
}

// Same world, same seeds, 1 or 7 workers: the checkerboard keeps concurrently updated areas apart
// and every random draw comes from the area's own state, so the cells must come out identical.
std::vector<int32_t> RunMixedWorld(unsigned workers, int frames)
{
    DataSetMaterials();
    SeedPlatform platform(1234567);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(workers, 4096);
    std::srand(11);
    SetFastRandSeed(11);
    UpdateWorld w(300, 200, &pool);
    FillMixedScene(w);
    for (int i = 0; i < frames; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    std::vector<int32_t> cells = w.Snapshot();
    zoru::IPlatform::SetInstance(previous);
    return cells;
}

TEST(GridWorldThreadInvariance, OneAndSevenWorkersGiveIdenticalCells)
{
    const std::vector<int32_t> start = RunMixedWorld(1, 0);
    const std::vector<int32_t> one = RunMixedWorld(1, 300);
    const std::vector<int32_t> seven = RunMixedWorld(7, 300);
    ASSERT_EQ(one.size(), seven.size());
    size_t differing = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        differing += one[i] != seven[i] ? 1 : 0;
    }
    EXPECT_EQ(differing, 0u);
    size_t moved = 0;
    for (size_t i = 0; i < one.size(); ++i) {
        moved += one[i] != start[i] ? 1 : 0;
    }
    EXPECT_GT(moved, one.size() / 10) << "the world must have changed for the comparison to mean anything";
}

// Burning gunpowder over the whole scene asks for an explosion in many areas of every pass, and only
// the first of a frame may go off. The passes on a pool and those without one give the same explosions
// and cells.
struct GunpowderRun
{
    std::vector<int32_t> cells;
    std::vector<std::pair<int32_t, int32_t>> explosions;
};

GunpowderRun RunBurningGunpowder(unsigned workers)
{
    DataSetMaterials();
    SeedPlatform platform(1234567);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    std::unique_ptr<JobQueue> pool = workers > 0 ? std::make_unique<JobQueue>(workers, 4096) : nullptr;
    std::srand(11);
    SetFastRandSeed(11);
    UpdateWorld w(300, 200, pool.get());
    GunpowderRun run;
    w.world.SetExplosionHandler([&run](const ConfigExplosion&, float x, float y) {
        run.explosions.push_back({static_cast<int32_t>(x), static_cast<int32_t>(y)});
    });
    PutBurningGunpowder(w);
    for (int i = 0; i < 40; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    run.cells = w.Snapshot();
    zoru::IPlatform::SetInstance(previous);
    return run;
}

TEST(GridWorldThreadInvariance, PassesOnAPoolGiveTheExplosionsAndCellsOfPassesWithout)
{
    const GunpowderRun alone = RunBurningGunpowder(0);
    ASSERT_GT(alone.explosions.size(), 10u) << "the scene must explode for the comparison to mean anything";
    for (unsigned workers : {2u, 7u}) {
        SCOPED_TRACE(workers);
        const GunpowderRun pooled = RunBurningGunpowder(workers);
        EXPECT_EQ(pooled.explosions, alone.explosions);
        EXPECT_TRUE(pooled.cells == alone.cells);
    }
}

// FNV-1a over the material name of every position, row by row ("-" for an empty one): the names keep
// the hash independent of where a material sits in the registry.
uint64_t HashCells(const std::vector<int32_t>& cells)
{
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](const std::string& text) {
        for (const char c : text) {
            hash = (hash ^ static_cast<uint8_t>(c)) * 1099511628211ull;
        }
        hash = (hash ^ 0xFFu) * 1099511628211ull;
    };
    for (const int32_t material : cells) {
        add(material > 0 ? DataSetMaterials().GetName(material) : "-");
    }
    return hash;
}

// The mixed scene after 200 frames, pinned. A change of this hash means the cell world now computes a
// different world from the same seed: that is only ever right for a deliberate change of the cell
// rules, their random draws or the scene's materials, and then the new value is pinned in the same
// commit with the reason. Every worker count must give the pinned value. Last pinned when a liquid
// falling fast onto a falling liquid not yet moved in the frame came to be handed to the world, which
// puts it back after the pass.
TEST(GridWorldDeterminism, MixedSceneHashIsPinnedOnOneTwoAndSevenWorkers)
{
    constexpr uint64_t kPinnedHash = 0x1a6e2832d2718fbeull;
    for (unsigned workers : {1u, 2u, 7u}) {
        SCOPED_TRACE(workers);
        EXPECT_EQ(HashCells(RunMixedWorld(workers, 200)), kPinnedHash);
    }
}

// FNV-1a over what a cell of the mixed scene carries after the frames: material, state, age, hit
// points, fire, and a liquid's position, velocities and counters bit for bit, so that a change of how
// cells are stored or updated that moves any of it shows here even when the materials stay put.
// Colours are left out: they depend on what earlier tests of the process did to the shared registry.
uint64_t RunMixedWorldStateHash(unsigned workers, int frames)
{
    DataSetMaterials();
    SeedPlatform platform(1234567);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(workers, 4096);
    std::srand(11);
    SetFastRandSeed(11);
    UpdateWorld w(300, 200, &pool);
    FillMixedScene(w);
    for (int i = 0; i < frames; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    uint64_t hash = 14695981039346656037ull;
    const auto add = [&hash](uint32_t v) {
        for (int b = 0; b < 4; ++b) {
            hash = (hash ^ ((v >> (8 * b)) & 0xFFu)) * 1099511628211ull;
        }
    };
    const auto bits = [](float f) {
        uint32_t u = 0;
        std::memcpy(&u, &f, sizeof(u));
        return u;
    };
    for (int32_t y = 0; y < 200; ++y) {
        for (int32_t x = 0; x < 300; ++x) {
            grid::ICell* cell = w.world.GetChunkMap()->GetCell(x, y);
            if (!cell) {
                add(0xFFFFFFFFu);
                continue;
            }
            for (const int32_t v :
                 {cell->GetMaterial(), cell->GetState(), cell->GetAge(), cell->GetHp(),
                  static_cast<int32_t>(cell->IsOnFire()), static_cast<int32_t>(cell->GetFireTemperature())}) {
                add(static_cast<uint32_t>(v));
            }
            if (cell->IsLiquid()) {
                auto* liquid = static_cast<grid::CLiquidCell*>(cell);
                add(bits(liquid->mVelocityX));
                add(bits(liquid->mVelocityY));
                // The place the cell stored before the slot alone told it: the pinned hashes keep it.
                add(static_cast<uint32_t>(x) ^ (static_cast<uint32_t>(y) << 16));
                add(liquid->mSettleCounter | (liquid->mStatic ? 0x100u : 0u));
            }
        }
    }
    zoru::IPlatform::SetInstance(previous);
    return hash;
}

// The state of every cell after 100 frames, pinned like the materials above: the storage and
// rules of the cells may change only in ways that leave it as it is (last pinned with the hand-over of
// falling liquids, as above).
TEST(GridWorldDeterminism, MixedSceneCellStateIsPinnedOnOneTwoAndSevenWorkers)
{
    constexpr uint64_t kPinnedStateHash = 0x31b980839be34aa0ull;
    for (unsigned workers : {1u, 2u, 7u}) {
        SCOPED_TRACE(workers);
        EXPECT_EQ(RunMixedWorldStateHash(workers, 100), kPinnedStateHash);
    }
}

// A field of 40 % sand, 30 % water and 10 % fire inside a rock frame, run for 600 frames; the count of
// every material by name at the start and after every 50 frames.
std::vector<std::map<std::string, int32_t>> RunFireField(unsigned workers)
{
    DataSetMaterials();
    SeedPlatform platform(7654321);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(workers, 4096);
    std::srand(3);
    SetFastRandSeed(3);
    UpdateWorld w(202, 152, &pool);
    uint32_t seed = 17;
    for (int32_t y = 1; y < 151; ++y) {
        for (int32_t x = 1; x < 201; ++x) {
            const int32_t r = grid::RandomUpTo(seed, 99);
            if (r < 80) {
                w.Put(x, y, r < 40 ? "sand" : (r < 70 ? "water" : "fire"));
            }
        }
    }
    std::vector<std::map<std::string, int32_t>> counts;
    for (int frame = 0; frame <= 600; ++frame) {
        if (frame % 50 == 0) {
            std::map<std::string, int32_t>& now = counts.emplace_back();
            for (const int32_t material : w.Snapshot()) {
                ++now[material > 0 ? DataSetMaterials().GetName(material) : "-"];
            }
            // Cells handed over in a pass wait in the world's queues until a place frees above them.
            for (const auto* queue : {&w.world.mRetryRelease, &w.world.mWeShouldJustReleaseThese}) {
                for (const grid::LooseCell& waiting : *queue) {
                    ++now[DataSetMaterials().GetName(waiting.cell->GetMaterial())];
                }
            }
        }
        w.world.Update(1.0f / 60.0f);
    }
    zoru::IPlatform::SetInstance(previous);
    return counts;
}

// What the field's reactions allow: nothing takes sand or rock; water puts fire out and boils into
// steam beside it, steam cools back into water, so water and steam together stay the water placed;
// nothing in the field burns, so fire only dies out, in smoke; no other material appears. The
// counts do not depend on the number of workers.
TEST(GridWorldConservation, FireFieldCountsStayWithinWhatTheReactionsAllow)
{
    const std::vector<std::map<std::string, int32_t>> one = RunFireField(1);
    const std::vector<std::map<std::string, int32_t>> seven = RunFireField(7);
    EXPECT_EQ(one, seven);
    std::map<std::string, int32_t> start = one.front();
    ASSERT_GT(start["fire"], 0);
    ASSERT_GT(start["water"], 0);
    int32_t most_steam = 0;
    for (const auto* run : {&one, &seven}) {
        for (size_t i = 0; i < run->size(); ++i) {
            SCOPED_TRACE(i * 50);
            std::map<std::string, int32_t> now = (*run)[i];
            EXPECT_EQ(now["sand"], start["sand"]);
            EXPECT_EQ(now["rock"], start["rock"]);
            EXPECT_EQ(now["water"] + now["steam"], start["water"]);
            EXPECT_LE(now["fire"], start["fire"]);
            most_steam = std::max(most_steam, now["steam"]);
            for (const auto& [name, count] : now) {
                const bool allowed = name == "-" || name == "sand" || name == "rock" || name == "water" ||
                                     name == "steam" || name == "fire" || name == "smoke";
                EXPECT_TRUE(allowed) << name << " " << count;
            }
        }
    }
    EXPECT_EQ(one.back().count("fire") ? one.back().at("fire") : 0, 0) << "the fire must have gone out";
    EXPECT_GT(most_steam, 0) << "some of the water must have boiled";
}

class FireAndWaterTest : public GridWorldUpdateTest
{
protected:
    void Fill(UpdateWorld& w, int32_t x0, int32_t y0, int32_t x1, int32_t y1, const std::string& name)
    {
        for (int32_t y = y0; y < y1; ++y) {
            for (int32_t x = x0; x < x1; ++x) {
                w.Put(x, y, name);
            }
        }
    }
};

// A fire lying on a pool and reaching into it goes out with puffs of steam, and the steam comes back
// as water: the pool keeps most of its water.
TEST_F(FireAndWaterTest, FireOnAPoolGoesOutAndLeavesMostOfTheWater)
{
    UpdateWorld w(160, 128, &pool);
    Fill(w, 1, 80, 159, 127, "water");
    Fill(w, 40, 60, 120, 90, "fire");
    const int32_t water = w.Count("water");
    for (int i = 0; i < 900; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(w.Count("fire"), 0);
    EXPECT_GE(w.Count("water"), water * 9 / 10);
}

// Steam lying on water does not boil it; it rises, cools into water where it meets open air and
// rains back, and nothing else happens to either, so water and steam together stay the same.
TEST_F(FireAndWaterTest, SteamRisesAndRainsBackWithoutBoilingTheWaterItTouches)
{
    UpdateWorld w(128, 160, &pool);
    Fill(w, 1, 130, 127, 159, "water");
    Fill(w, 1, 110, 127, 130, "steam");
    const int32_t water = w.Count("water");
    const int32_t total = water + w.Count("steam");
    bool rose = false;
    for (int i = 0; i < 1200; ++i) {
        w.world.Update(1.0f / 60.0f);
        const int32_t now = w.Count("water");
        ASSERT_GE(now, water) << "frame " << i;
        // A cell handed over in the frame's pass waits in the world's queue until a place frees above it.
        const auto waiting =
            static_cast<int32_t>(w.world.mRetryRelease.size() + w.world.mWeShouldJustReleaseThese.size());
        ASSERT_EQ(now + w.Count("steam") + waiting, total) << "frame " << i;
        for (int32_t x = 1; x < 127 && !rose; ++x) {
            rose = w.MaterialAt(x, 40) == w.Id("steam");
        }
    }
    EXPECT_TRUE(rose) << "no steam got far above where it started";
    EXPECT_LT(w.Count("steam"), (total - water) / 10) << "most of the steam must have rained back";
}

// Positions of the chunk whose neighbour info claims a kind or material other than its cell's.
size_t CountWrongSlotInfos(GridChunk& chunk)
{
    size_t wrong = 0;
    for (int i = 0; i < chunk.GetSize(); ++i) {
        const SlotInfo info = chunk.Infos()[i];
        const SlotInfo truth = SlotInfoOf(chunk.Slots()[i]);
        if (info.kind != kSlotUnknown && (info.kind != truth.kind || info.material != truth.material)) {
            ++wrong;
        }
    }
    return wrong;
}

// The rules read kinds and materials from the neighbour array instead of the cells: after moves,
// burning, conversions in place, new and removed cells it must still tell the truth everywhere, and a
// cell written through a bare write slot is asked directly.
TEST(GridWorldNeighbourArray, TellsEachCellsKindAndMaterialAfterAMixedScene)
{
    DataSetMaterials();
    SeedPlatform platform(1234567);
    zoru::IPlatform* previous = zoru::IPlatform::SetInstance(&platform);
    JobQueue pool(3, 4096);
    UpdateWorld w(300, 200, &pool);
    FillMixedScene(w);
    // Lava over the water turns into rock in place.
    for (int32_t x = 1; x < 299; x += 2) {
        w.Put(x, 1, "lava");
    }
    GridChunkMap& map = *w.world.GetChunkMap();
    GridChunk& chunk = *map.FindChunk(0, 0);
    EXPECT_EQ(CountWrongSlotInfos(chunk), 0u);
    for (int i = 0; i < 200; ++i) {
        w.world.Update(1.0f / 60.0f);
    }
    EXPECT_FALSE(chunk.IsInfoStale());
    EXPECT_EQ(CountWrongSlotInfos(chunk), 0u);

    grid::ICell** slot = map.GetCellPtr(150, 100);
    delete *slot;
    *slot = grid::NewCell(&w.world, 150, 100, DataSetMaterials().GetCellData(w.Id("steam")));
    EXPECT_EQ(map.GetInfo(150, 100).kind, grid::kCellTypeGas);
    EXPECT_EQ(map.GetInfo(150, 100).material, w.Id("steam"));
    w.world.CreateCell(150, 100, w.Id("water"), true);
    EXPECT_EQ(chunk.Infos()[100 * 512 + 150].kind, grid::kCellTypeLiquid);
    zoru::IPlatform::SetInstance(previous);
}

} // namespace
