// The world views of the debug overlay: the chunk map outlines the loaded chunks, an area's cell count
// reads -1 without a table entry, and the entity markers follow their own scale and write the entity list
// when asked.
#include "component_framework/entity_manager.h"
#include "debug/debug_settings.h"
#include "debug/wang_map_view.h"
#include "debug/world_debug_view.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell_factory.h"
#include "grid/core/coarse_map.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/generation/biome.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/world/grid_world.h"
#include "zoru/gfx_test_support.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>

namespace {

TEST(WorldDebugView, AreaCellCountsAreTheStoredByteTimesSixteenOrMinusOne)
{
    grid::CoarseMap counts;
    counts.SetAreaCellCount(64, 0, 320);
    EXPECT_EQ(AreaCellCount(counts, 70, 10), 19 * 16);
    EXPECT_EQ(AreaCellCount(counts, 10, 10), 0) << "an area of a chunk with a record";
    EXPECT_EQ(AreaCellCount(counts, 600, 10), -1) << "a chunk without a record";
}

class WorldDebugViewDrawTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        GfxTest::SetUp();
        settings = DebugSettingsToviksDontTouchAndDontMoveToHeader();
        view.graphics = graphics;
        view.width = 64.0f;
        view.height = 48.0f;
        GetPhysicsContext() = PhysicsContext();
    }
    // Lit pixels of one frame in the columns [x0, x1).
    int LitPixels(const std::function<void()>& draw, int x0 = 0, int x1 = 64)
    {
        graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
        graphics->BeginRendering();
        draw();
        std::vector<uint8_t> rgb(static_cast<size_t>(64 * 48 * 3));
        graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
        int lit = 0;
        for (size_t i = 0; i + 2 < rgb.size(); i += 3) {
            const int x = static_cast<int>(i / 3) % 64;
            lit += x >= x0 && x < x1 && (rgb[i] | rgb[i + 1] | rgb[i + 2]) != 0 ? 1 : 0;
        }
        return lit;
    }

    DebugSettingsToviksDontTouchAndDontMoveToHeader settings;
    WorldDebugView view;
};

TEST_F(WorldDebugViewDrawTest, TheChunkMapOutlinesTheLoadedChunks)
{
    CellFactory materials;
    grid::GridWorld world(nullptr, false, 512, 512, nullptr, &materials);
    view.world = &world;
    // A chunk is 512 × 0.05 = 25.6 pixels on the map, from (32, 12).
    EXPECT_EQ(LitPixels([&] { DrawChunkMap(view, settings); }), 0);
    world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
    EXPECT_GT(LitPixels([&] { DrawChunkMap(view, settings); }, 32, 60), 40);
    EXPECT_EQ(LitPixels([&] { DrawChunkMap(view, settings); }, 0, 31), 0);
}

TEST_F(WorldDebugViewDrawTest, EntityMarkersUseTheirScaleAndWriteTheListWhenAsked)
{
    InitEntitySystem(false);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    ZEF::Entity* entity = entities->CreateEntity();
    entity->SetPosition({50.0f, 30.0f});
    entity->mName = "probe";
    view.entities = entities;
    settings.mEntityDrawTags = false;
    EXPECT_GT(LitPixels([&] { DrawEntityMarkers(view, settings, true); }, 40, 64), 10);
    settings.mEntityScale = 0.5f;
    EXPECT_EQ(LitPixels([&] { DrawEntityMarkers(view, settings, false); }, 40, 64), 0);
    EXPECT_GT(LitPixels([&] { DrawEntityMarkers(view, settings, false); }, 15, 35), 10);
    std::ifstream file("temptemp/entities.txt");
    std::stringstream text;
    text << file.rdbuf();
    EXPECT_NE(text.str().find(": 50, 30 -  - probe\n"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("probe", text.str().find("probe") + 1), std::string::npos) << "one dump";
    entities->DestroyEntity(entity);
}

} // namespace

namespace {

// The wang map lies over the screen from its pivot at 10 world pixels a map pixel, is read once per
// showing and read again after it was switched off.
TEST_F(WorldDebugViewDrawTest, TheWangMapIsReadWhenShownAndAgainAfterASwitchOff)
{
    std::filesystem::create_directories("temptemp");
    // 4 × 4 map pixels, the left half opaque white.
    std::vector<uint8_t> pixels(4 * 4 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 2; ++x) {
            std::fill_n(&pixels[static_cast<size_t>((y * 4 + x) * 4)], 4, static_cast<uint8_t>(255));
        }
    }
    gfx_test::WritePng(kWangMapImage, 4, 4, 4, pixels);
    WangMapView wang;
    // Camera corner and offset at -5: the pivot is map pixel (0, 0), at the screen's origin; at one
    // screen pixel a world pixel the white half covers x 0 to 20.
    const DebugVec2 corner(-5.0f, -5.0f);
    EXPECT_GT(LitPixels([&] { wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 1.0f); }, 0, 19), 300);
    EXPECT_EQ(LitPixels([&] { wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 1.0f); }, 21, 64), 0);
    std::filesystem::remove(kWangMapImage);
    EXPECT_GT(LitPixels([&] {
                  wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 1.0f);
              }),
              0)
        << "kept while shown";
    wang.Unload();
    EXPECT_EQ(LitPixels([&] { wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 1.0f); }), 0);
    EXPECT_FALSE(wang.IsLoaded());
    gfx_test::WritePng(kWangMapImage, 4, 4, 4, pixels);
    // A missing image is tried once per showing.
    EXPECT_EQ(LitPixels([&] { wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 1.0f); }), 0);
    wang.Unload();
    EXPECT_GT(LitPixels([&] { wang.Draw(graphics, corner, {0.0f, 0.0f}, 1.0f, 0.5f); }), 0);
}

} // namespace

namespace {

// The biome line stands at 0.45 of the way down the span of the biome at the top of each column.
TEST_F(WorldDebugViewDrawTest, TheBiomeLineCrossesTheScreenInsideTheBiomesSpan)
{
    Biome hills;
    Biome caves;
    hills.noise_biome_edges = caves.noise_biome_edges = false;
    FlatProceduralTerrain terrain(nullptr, 0);
    // One column: hills on rows 0 and 1, caves on rows 2 and 3, 512 world pixels a row.
    ASSERT_TRUE(terrain.SetBiomeMap({&hills, &hills, &caves, &caves}, 1, 4, 0.0, 0.0));
    float top = 0.0f;
    float bottom = 0.0f;
    ASSERT_TRUE(terrain.GetBiomeSpanAt(10.0, 1536.0, &top, &bottom));
    EXPECT_EQ(top, 1024.0f);
    EXPECT_EQ(bottom, 2048.0f);

    // The screen's top at world y 440, in the hills: their line at 460.8 shows 20.8 pixels down.
    view.camera.position = DebugVec2(0.0f, -440.0f);
    view.screen_to_world = [](const DebugVec2& p) { return p + DebugVec2(0.0f, 440.0f); };
    EXPECT_EQ(LitPixels([&] { DrawBiomeHeight(view); }), 0) << "no terrain, no line";
    view.terrain = &terrain;
    EXPECT_GE(LitPixels([&] { DrawBiomeHeight(view); }), 60);
    view.camera.position = DebugVec2(0.0f, -1000.0f);
    view.screen_to_world = [](const DebugVec2& p) { return p + DebugVec2(0.0f, 1000.0f); };
    EXPECT_EQ(LitPixels([&] { DrawBiomeHeight(view); }), 0)
        << "the caves' line at 1484.8 is below the screen";
}

// Where a noisy border lends a point of the hills' last row to the caves, the line follows the caves.
TEST_F(WorldDebugViewDrawTest, TheBiomeLineTakesTheBiomeOfTheNoisyBorder)
{
    Biome hills;
    Biome caves;
    FlatProceduralTerrain terrain(nullptr, 0);
    ASSERT_TRUE(terrain.SetBiomeMap({&hills, &hills, &caves, &caves}, 1, 4, 0.0, 0.0));
    double lent = -1.0;
    for (double y = 1023.0; y > 990.0 && lent < 0.0; y -= 1.0) {
        lent = terrain.GetBiomeAt(10.0, y) == &caves ? y : -1.0;
    }
    ASSERT_GT(lent, 0.0) << "no point of the hills' last row lent to the caves";
    float top = 0.0f;
    float bottom = 0.0f;
    ASSERT_TRUE(terrain.GetBiomeSpanAt(10.0, lent, &top, &bottom));
    EXPECT_EQ(top, 1024.0f);
    EXPECT_EQ(bottom, 2048.0f);
    ASSERT_TRUE(terrain.GetBiomeSpanAt(10.0, 600.0, &top, &bottom));
    EXPECT_EQ(top, 0.0f) << "inside the hills, their own span";
}

} // namespace
