// Pixel scene placement into a world with rigid bodies: cleared cells, joint pixels, corner chunks and
// biomes, settled ages, scenes whose image did not load, and the debug texts of a waiting scene.

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "procedural_utils/pixel_scenes/pixel_scene_placement.h"
#include "procedural_utils/worldgen_tunables.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "zoru/image_file.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <memory>

namespace {

using worldgen::PixelScene;
using worldgen::PlacementResult;

CellFactory& Materials()
{
    static CellFactory* factory = [] {
        DataSetRoot root;
        auto* f = new CellFactory();
        f->LoadMaterials("data/materials.xml");
        // An air colour that is not black, which scenes never read as a material.
        static grid::CellData air;
        air.name = "air";
        air.wang_color = 0xFF123123u;
        f->AddCellData(&air);
        return f;
    }();
    return *factory;
}

uint32_t ColorOf(const std::string& material)
{
    return Materials().GetCellData(material)->wang_color | 0xFF000000u;
}

Biome Plain(const std::string& name)
{
    Biome biome;
    biome.name = name;
    biome.noise_biome_edges = false;
    return biome;
}

// Two loaded chunks side by side, (0, 0) and (512, 0), over two biomes, with the world's bodies.
class PixelScenePlacement : public LogCapture
{
protected:
    PixelScenePlacement()
    {
        terrain.SetBiomeMap({&left, &right}, 2, 1, 0.0, 0.0);
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        world.GetChunkMap()->SetChunk(ChunkCoord(1, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
    }
    ~PixelScenePlacement() override { bodies.reset(); }

    // A scene of the rows given, each pixel a colour.
    static PixelScene Make(int32_t x, int32_t y, const std::vector<std::vector<uint32_t>>& rows)
    {
        auto image = std::make_shared<worldgen::SceneImage>(static_cast<int32_t>(rows[0].size()),
                                                            static_cast<int32_t>(rows.size()));
        for (size_t j = 0; j < rows.size(); ++j) {
            for (size_t i = 0; i < rows[j].size(); ++i) {
                image->GetData()[i + j * rows[0].size()] = rows[j][i];
            }
        }
        PixelScene scene;
        scene.pos_x = x;
        scene.pos_y = y;
        scene.material_filename = "data/test_scene.png";
        scene.mImage = image;
        return scene;
    }
    PlacementResult Place(const PixelScene& scene)
    {
        return worldgen::LoadPixelScene(scene, terrain, &world);
    }
    grid::ICell* At(int32_t x, int32_t y) { return world.GetChunkMap()->GetCell(x, y); }
    void FillSand(int32_t x, int32_t y, int32_t w)
    {
        for (int32_t i = 0; i < w; ++i) {
            world.CreateCell(x + i, y, Materials().GetType("sand"), true);
        }
    }

    Biome left = Plain("left");
    Biome right = Plain("right");
    worldgen::BiomeTerrain terrain{7};
    grid::GridWorld world{nullptr, false, 1024, 512, nullptr, &Materials()};
    std::unique_ptr<grid::CellBodyWorld> bodies;
};

TEST_F(PixelScenePlacement, AirClearsAlwaysTransparentOnlyWhenCleaningAndBlackNever)
{
    const uint32_t air = Materials().GetAirColor() | 0xFF000000u;
    const uint32_t black = 0xFF000000u;
    for (const bool clean : {false, true}) {
        const int32_t y = clean ? 20 : 10;
        FillSand(100, y, 3);
        PixelScene scene = Make(100, y, {{air, 0u, black}});
        scene.clean_area_before = clean;
        ASSERT_EQ(Place(scene), PlacementResult::kPlaced);
        EXPECT_EQ(At(100, y), nullptr) << clean;
        EXPECT_EQ(At(101, y) == nullptr, clean) << clean;
        EXPECT_NE(At(102, y), nullptr) << clean;
    }
}

TEST_F(PixelScenePlacement, PlacedCellsAreSettledAndTheScenesTableWins)
{
    const uint32_t sand = ColorOf("sand");
    const uint32_t water = ColorOf("water");
    ASSERT_EQ(Place(Make(50, 50, {{sand, water}})), PlacementResult::kPlaced);
    ASSERT_NE(At(50, 50), nullptr);
    EXPECT_EQ(At(50, 50)->GetMaterial(), Materials().GetType("sand"));
    EXPECT_EQ(At(50, 50)->GetAge(), 10000);
    EXPECT_EQ(At(51, 50)->GetMaterial(), Materials().GetType("water"));
    EXPECT_EQ(At(51, 50)->GetAge(), 10000);

    // The scene's own table wins over the material with that wang colour.
    PixelScene mapped = Make(60, 50, {{sand}});
    mapped.ColorsToMaterial[sand & 0xFFFFFFu] = Materials().GetType("water");
    ASSERT_EQ(Place(mapped), PlacementResult::kPlaced);
    EXPECT_EQ(At(60, 50)->GetMaterial(), Materials().GetType("water"));
}

TEST_F(PixelScenePlacement, AJointPixelInsideASolidJoinsItsBodyAndPinsItToTheGround)
{
    const uint32_t w = ColorOf("wood");
    const uint32_t j = 0xFFEE00EEu;
    const PixelScene scene =
        Make(200, 100, {{w, w, w, w, w}, {w, w, w, w, w}, {w, w, j, w, w}, {w, w, w, w, w}, {w, w, w, w, w}});
    ASSERT_EQ(Place(scene), PlacementResult::kPlaced);
    ASSERT_EQ(bodies->GetBodies().size(), 1u);
    b2Body* body = bodies->GetBodies()[0];
    EXPECT_EQ(GetPhysicsBridge(body)->mCells.size(), 25u);
    ASSERT_NE(At(202, 102), nullptr);
    EXPECT_EQ(At(202, 102)->GetBody(), body);
    ASSERT_EQ(bodies->GetJoints().size(), 1u);
    EXPECT_EQ(bodies->GetJoints()[0].bodyB, bodies->GetGroundBody());
    EXPECT_EQ(bodies->GetJoints()[0].bodyA, body);

    // A joint pixel with nothing solid under it is reported.
    TakeLog();
    ASSERT_EQ(Place(Make(300, 100, {{w, w}, {j, w}})), PlacementResult::kPlaced);
    EXPECT_NE(TakeLog().find("couldn't find physics cells for joint at: 0, 1"), std::string::npos);
}

TEST_F(PixelScenePlacement, ScenesWaitForChunksAndGiveUpAcrossBiomes)
{
    const uint32_t sand = ColorOf("sand");
    std::vector<std::vector<uint32_t>> wide(3, std::vector<uint32_t>(30, sand));
    // Bottom-right corner in the unloaded chunk below.
    EXPECT_EQ(Place(Make(100, 510, wide)), PlacementResult::kNotYet);
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 1), new GridChunk(512, 512));
    EXPECT_EQ(Place(Make(100, 510, wide)), PlacementResult::kPlaced);

    // Corners in the two biomes: given up, unless the checks are skipped.
    PixelScene across = Make(490, 10, wide);
    EXPECT_EQ(Place(across), PlacementResult::kGivenUp);
    EXPECT_EQ(At(495, 10), nullptr);
    across.skip_biome_checks = true;
    EXPECT_EQ(Place(across), PlacementResult::kPlaced);
    EXPECT_NE(At(495, 10), nullptr);

    // An image that did not load waits instead of counting as placed.
    PixelScene unloaded = Make(10, 10, {{sand}});
    unloaded.mImage = std::make_shared<worldgen::SceneImage>();
    EXPECT_EQ(Place(unloaded), PlacementResult::kNotYet);
}

// With the pixel-scene debugging on, a scene that waits for a chunk marks its four corners: a green "1"
// where the chunk is loaded, a red "0" where it is not, kept until cleared; with it off nothing is shown.
TEST_F(PixelScenePlacement, AWaitingSceneShowsTheStateOfItsCornersChunksWhenDebugging)
{
    std::vector<worldgen::DebugText> shown;
    terrain.GetGameHooks().debug_text = [&shown](const worldgen::DebugText& text) { shown.push_back(text); };
    const std::vector<std::vector<uint32_t>> wide(3, std::vector<uint32_t>(30, ColorOf("sand")));
    EXPECT_EQ(Place(Make(1000, 100, wide)), PlacementResult::kNotYet);
    EXPECT_TRUE(shown.empty());
    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = true;
    EXPECT_EQ(Place(Make(1000, 100, wide)), PlacementResult::kNotYet);
    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = false;
    ASSERT_EQ(shown.size(), 4u);
    const struct
    {
        int32_t x, y;
        bool loaded;
    } corners[] = {{1000, 100, true}, {1000, 103, true}, {1030, 100, false}, {1030, 103, false}};
    for (size_t i = 0; i < 4; ++i) {
        EXPECT_EQ(shown[i].x, corners[i].x);
        EXPECT_EQ(shown[i].y, corners[i].y);
        EXPECT_EQ(shown[i].g, corners[i].loaded ? 1.0f : 0.0f) << i;
        EXPECT_EQ(shown[i].r, corners[i].loaded ? 0.0f : 1.0f) << i;
        EXPECT_EQ(shown[i].text, corners[i].loaded ? "1" : "0") << i;
        EXPECT_EQ(shown[i].frames, -1) << i;
    }
}

// With the debugging on, a scene given up across biomes names the biome at each corner (cyan where the
// next corner of the ring shares it, red where not), and a placed scene leaves a green box over itself
// labelled with its file, place and the game's frame; both stay.
TEST_F(PixelScenePlacement, GivenUpAndPlacedScenesLeaveTheirMarksWhenDebugging)
{
    std::vector<worldgen::DebugText> shown;
    terrain.GetGameHooks().debug_text = [&shown](const worldgen::DebugText& text) { shown.push_back(text); };
    terrain.GetGameHooks().frame_number = [] { return 77; };
    const std::vector<std::vector<uint32_t>> wide(3, std::vector<uint32_t>(30, ColorOf("sand")));
    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = true;
    const PlacementResult across = Place(Make(490, 10, wide));
    const PlacementResult placed = Place(Make(100, 20, wide));
    worldgen::GetWorldgenTunables().DEBUG_PIXEL_SCENES = false;
    EXPECT_EQ(across, PlacementResult::kGivenUp);
    EXPECT_EQ(placed, PlacementResult::kPlaced);
    ASSERT_EQ(shown.size(), 5u);
    // The ring top-left, bottom-left, top-right, bottom-right: the left pair and the right pair agree.
    const struct
    {
        int32_t x, y;
        const char* biome;
        bool same_as_next;
    } corners[] = {{490, 10, "left", true}, {490, 13, "left", false}, {520, 10, "right", true},
                   {520, 13, "right", false}};
    for (size_t i = 0; i < 4; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(shown[i].x, corners[i].x);
        EXPECT_EQ(shown[i].y, corners[i].y);
        EXPECT_EQ(shown[i].text, corners[i].biome);
        EXPECT_EQ(shown[i].r, corners[i].same_as_next ? 0.0f : 1.0f);
        EXPECT_EQ(shown[i].g, corners[i].same_as_next ? 1.0f : 0.0f);
        EXPECT_EQ(shown[i].b, corners[i].same_as_next ? 1.0f : 0.0f);
        EXPECT_EQ(shown[i].frames, -1);
        EXPECT_FALSE(shown[i].box);
    }
    const worldgen::DebugText& box = shown[4];
    EXPECT_TRUE(box.box);
    EXPECT_EQ(box.frames, -1);
    EXPECT_EQ(box.x, 100);
    EXPECT_EQ(box.y, 20);
    EXPECT_EQ(box.box_x, 130);
    EXPECT_EQ(box.box_y, 23);
    EXPECT_EQ(box.text, "data/test_scene.png at pos (100, 20) - at (77)\n");
    EXPECT_EQ(box.r, 0.0f);
    EXPECT_EQ(box.g, 1.0f);
    EXPECT_EQ(box.b, 0.0f);
    EXPECT_EQ(TakeLog().rfind("PIXEL SCENE SUCCESS! data/test_scene.png - at pos( 100, 20 )\n", 0), 0u);
}

TEST_F(PixelScenePlacement, TheQueueStepPlacesThroughTheTerrainAndRecordsTheBackground)
{
    PixelScene scene = Make(30, 30, {{ColorOf("sand")}});
    scene.background_filename = "data/test_scene_background.png";
    scene.mGridWorld = &world;
    terrain.AddPixelScene(scene);
    EXPECT_NE(At(30, 30), nullptr);
    EXPECT_TRUE(terrain.GetPixelScenes().mBufferedPixelScenes.empty());
    ASSERT_EQ(terrain.GetGameHooks().backgrounds.size(), 1u);
    EXPECT_TRUE(terrain.GetGameHooks().backgrounds[0].special);
}

// A scene image past the pixel cap is refused with one line naming the file and the cap and never
// queued: each of its pixels would be placed in one frame. One at the cap is queued and placed.
TEST_F(PixelScenePlacement, AnImagePastThePixelCapIsRefusedAndNotQueued)
{
    ScratchWorkingFolder folder("pixel_scene_cap");
    std::filesystem::create_directories("data");
    kuvo::CArray2D<uint32_t> image(40, 30);
    image.Fill(ColorOf("sand"));
    ASSERT_TRUE(zoru::SaveImage("data/big_scene.png", image));
    const int saved = PIXEL_SCENE_PIXELS_MAX;
    struct Case
    {
        int cap;
        bool queued;
    };
    for (const Case& c : {Case{40 * 30 - 1, false}, Case{40 * 30, true}}) {
        SCOPED_TRACE(c.cap);
        PIXEL_SCENE_PIXELS_MAX = c.cap;
        terrain.GetPixelScenes().mBufferedPixelScenes.clear();
        PixelScene scene;
        scene.pos_x = 30 + c.cap % 2 * 100;
        scene.pos_y = 30;
        scene.material_filename = "data/big_scene.png";
        scene.skip_biome_checks = true;
        TakeLog();
        terrain.AddPixelScene(scene);
        const std::string log = TakeLog();
        const std::string refusal = "Pixel scene image data/big_scene.png is 40 x 30 pixels, more than " +
                                    std::to_string(c.cap) + " (PIXEL_SCENE_PIXELS_MAX): refused\n";
        EXPECT_EQ(log.find(refusal) != std::string::npos, !c.queued) << log;
        EXPECT_EQ(log.find("didn't load"), std::string::npos) << log;
        EXPECT_EQ(terrain.GetPixelScenes().mBufferedPixelScenes.size(), c.queued ? 1u : 0u);
    }
    PIXEL_SCENE_PIXELS_MAX = saved;
}

} // namespace
