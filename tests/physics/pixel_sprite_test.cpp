// Pixel sprites: materials by name, following a body from its captured state, the active-area flag,
// pixel edits that split the picture, and the binary record.

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/grid_test_world.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/cell_bodies/pixel_sprite.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "support/data_set_materials.h"
#include "support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A filled w x h picture.
std::shared_ptr<as::SpriteImage> Block(int32_t w, int32_t h)
{
    auto image = std::make_shared<as::SpriteImage>(w, h);
    image->Fill(0xFF3050A0u);
    return image;
}

class PixelSprites : public LogCapture
{
protected:
    PixelSprites()
    {
        GetPixelSpriteHooks() = {};
        GetPixelSpriteHooks().cells = &DataSetMaterials();
        world.GetChunkMap()->SetChunk(ChunkCoord(0, 0), new GridChunk(512, 512));
        bodies = std::make_unique<grid::CellBodyWorld>(world);
    }
    ~PixelSprites() override
    {
        sprites.clear();
        bodies.reset();
        GetPixelSpriteHooks() = {};
    }
    PixelSprite& Make(std::shared_ptr<as::SpriteImage> image, int32_t ax, int32_t ay, float x, float y)
    {
        sprites.push_back(std::make_unique<PixelSprite>());
        sprites.back()->InitFromImage(world, std::move(image), ax, ay, x, y);
        return *sprites.back();
    }

    grid::GridWorld world{nullptr, false, 512, 512, nullptr, &DataSetMaterials()};
    std::unique_ptr<grid::CellBodyWorld> bodies;
    std::vector<std::unique_ptr<PixelSprite>> sprites;
};

TEST_F(PixelSprites, MaterialsByNameLogTheFirstMaterialAndUnknownNames)
{
    PixelSprite sprite;
    TakeLog();
    sprite.SetMaterial("wood");
    EXPECT_EQ(sprite.mMaterial, DataSetMaterials().GetType("wood"));
    EXPECT_EQ(TakeLog(), "");
    sprite.SetMaterial(DataSetMaterials().GetName(0));
    EXPECT_EQ(sprite.mMaterial, 0);
    EXPECT_NE(TakeLog().find("PixelSprite::SetMaterial() - couldn't find material: "), std::string::npos);
    sprite.SetMaterial("no_such_material");
    EXPECT_EQ(sprite.mMaterial, -1);
    EXPECT_NE(TakeLog().find("couldn't find material: no_such_material"), std::string::npos);
    EXPECT_EQ(PixelSprite().mMaterial, DataSetMaterials().GetType("wood_loose"));
    TakeLog();
    // Without a material table (no cell world) a sprite has none, and that is no error.
    GetPixelSpriteHooks().cells = nullptr;
    EXPECT_EQ(PixelSprite().mMaterial, -1);
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(PixelSprites, ABoundSpriteFollowsTheBodyStateTakenBeforeTheStep)
{
    PixelSprite& sprite = Make(Block(4, 2), 1, 1, 100.0f, 50.0f);
    b2Body* body = sprite.GetBody();
    ASSERT_NE(body, nullptr);
    EXPECT_NEAR(Box2DToWorld(body->GetPosition()).x, 99.0f, 1e-3f);

    // Turned by 90 degrees about its origin: the pivot is the body-local point (1, 1) in the world.
    bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition(), static_cast<float>(M_PI / 2));
    body->SetAwake(false);
    sprite.Update(0.0f);
    EXPECT_NEAR(sprite.GetPosition().x, 100.0f, 1e-3f) << "the body is read only from its captured state";
    sprite.CaptureBodyState();
    sprite.Update(0.0f);
    EXPECT_NEAR(sprite.GetPosition().x, 98.0f, 1e-3f);
    EXPECT_NEAR(sprite.GetPosition().y, 50.0f, 1e-3f);
    EXPECT_NEAR(sprite.xform.rotation.ex.x, 0.0f, 1e-6f);
    EXPECT_NEAR(sprite.xform.rotation.ex.y, 1.0f, 1e-6f);

    // The body world takes the copies before each step.
    bodies->GetPhysicsWorld().SetTransform(body, WorldToBox2D(b2Vec2(200.0f, 60.0f)), 0.0f);
    bodies->EndFrame();
    sprite.Update(0.0f);
    EXPECT_NEAR(sprite.GetPosition().x, 201.0f, 1e-3f);

    const int32_t count = world.GetBox2DWorld()->GetBodyCount();
    sprites.clear();
    EXPECT_EQ(world.GetBox2DWorld()->GetBodyCount(), count - 1);

    // A body world that goes first takes the bodies of its sprites along.
    PixelSprite& last = Make(Block(2, 2), 0, 0, 50.0f, 50.0f);
    ASSERT_NE(last.GetBody(), nullptr);
    bodies.reset();
    EXPECT_EQ(last.GetBody(), nullptr);
    sprites.clear();
}

TEST_F(PixelSprites, ASpriteBodyKeepsTheTerrainUnderItWhereNoBodyOfCellsIs)
{
    // A tree planted on the ground: the body world drops the terrain collision of every area away from
    // moving bodies, and the tree's body is one of them.
    const int32_t rock = DataSetMaterials().GetType("rock");
    for (int32_t y = 300; y < 340; ++y) {
        for (int32_t x = 100; x < 260; ++x) {
            world.CreateCell(x, y, rock, true);
        }
    }
    PixelSprite& tree = Make(Block(10, 30), 5, 30, 180.0f, 300.0f);
    ASSERT_NE(tree.GetBody(), nullptr);
    for (int32_t frame = 0; frame < 300; ++frame) {
        world.Update(1.0f / 60.0f);
        bodies->ConvertFarBodies({0, 0, 512, 512});
        bodies->EndFrame();
        tree.Update(1.0f / 60.0f);
    }
    EXPECT_NEAR(tree.GetPosition().y, 300.0f, 1.0f) << "it sank through the ground";
}

TEST_F(PixelSprites, TheAreasBehindASpriteFallingOutOfTheLoadedChunksAreFreed)
{
    // Nothing under it: the sprite falls out of the one chunk and on through ground never loaded,
    // keeping the areas around it awake. Those it left behind go with their terrain tiles, so that
    // their number stops growing while it still falls.
    PixelSprite& tree = Make(Block(10, 30), 5, 30, 180.0f, 300.0f);
    ASSERT_NE(tree.GetBody(), nullptr);
    const auto run = [&](int32_t frames) {
        for (int32_t frame = 0; frame < frames; ++frame) {
            world.Update(1.0f / 60.0f);
            bodies->EndFrame();
            tree.Update(1.0f / 60.0f);
        }
    };
    const auto areas = [this] { return world.GetThreadImpl()->GetAreaMap()->areas.size(); };
    const auto tiles = [this] {
        size_t n = 0;
        world.GetTerrainTiles().ForEachTile([&n](grid::TerrainTile&) { ++n; });
        return n;
    };
    run(1200);
    const float y_then = tree.GetPosition().y;
    const size_t areas_then = areas();
    const size_t tiles_then = tiles();
    run(1200);
    EXPECT_GT(tree.GetPosition().y, y_then + 10000.0f) << "it still falls";
    // The same ten seconds of its way are kept, give or take a sweep.
    EXPECT_LE(areas(), areas_then + 12);
    EXPECT_LE(tiles(), tiles_then + 12);
    EXPECT_TRUE(world.GetThreadImpl()->GetAreaMap()->FindArea(grid::AreaKey(2, 2)))
        << "areas of the chunk stay";
}

TEST_F(PixelSprites, OnlyASpriteAskedToCheckIsFlaggedOutsideTheActiveArea)
{
    GetPixelSpriteHooks().active_area = [](grid::IntRect& out) {
        out = {0, 0, 64, 64};
        return true;
    };
    PixelSprite sprite;
    sprite.SetPosition(500.0f, 10.0f);
    sprite.Update(0.0f);
    EXPECT_FALSE(sprite.mOutside);
    sprite.mCheckActiveArea = true;
    sprite.Update(0.0f);
    EXPECT_TRUE(sprite.mOutside);
}

TEST_F(PixelSprites, CuttingASpriteKeepsTheAnchoredPieceAndReleasesTheOther)
{
    PixelSprite& sprite = Make(Block(5, 3), 0, 1, 100.0f, 50.0f);
    sprite.SetMaterial("sand");
    sprite.UpdatePixels(nullptr);
    as::SpriteImage& image = *sprite.image_data;
    for (int32_t y = 0; y < 3; ++y) {
        sprite.SetPixel(&image.GetData()[2 + y * 5], 0);
    }
    EXPECT_TRUE(sprite.mPixelsChanged);
    sprite.UpdatePixels(nullptr);
    EXPECT_FALSE(sprite.mEmptied);
    int32_t kept = 0;
    for (int32_t i = 0; i < 15; ++i) {
        kept += sprite.image_data->GetData()[i] != 0 ? 1 : 0;
    }
    EXPECT_EQ(kept, 6);
    EXPECT_NE(sprite.image_data->GetData()[0], 0u);
    // The right piece became sand at the picture's place: origin (100, 49), columns 3 and 4.
    for (const auto& [x, y] : {std::pair{103, 49}, {104, 51}}) {
        grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
        ASSERT_NE(cell, nullptr) << x << "," << y;
        EXPECT_EQ(cell->GetMaterial(), DataSetMaterials().GetType("sand"));
    }

    // Setting a pixel to the value it holds changes nothing.
    sprite.mTextureChanged = false;
    sprite.SetPixel(&sprite.image_data->GetData()[0], sprite.image_data->GetData()[0]);
    EXPECT_FALSE(sprite.mTextureChanged);
    // Cutting the anchor pixel's piece away empties the sprite.
    for (const int32_t i : {0, 1, 5, 6, 10, 11}) {
        sprite.SetPixel(&sprite.image_data->GetData()[i], 0);
    }
    sprite.UpdatePixels(nullptr);
    EXPECT_TRUE(sprite.mEmptied);
}

// A released piece loses the pixels over occupied cells, each found at its own world place truncated:
// left of x = 0 the origin is not truncated first.
TEST_F(PixelSprites, AReleasedPieceIsClearedWhereItsPixelsLieOverCells)
{
    world.GetChunkMap()->SetChunk(ChunkCoord(-1, 0), new GridChunk(512, 512));
    PixelSprite& sprite = Make(Block(7, 2), 0, 0, -2.5f, 50.0f);
    sprite.SetMaterial("sand");
    sprite.mCleanOverlappingPixels = true;
    sprite.UpdatePixels(nullptr);
    const int32_t sand = DataSetMaterials().GetType("sand");
    ASSERT_NE(world.CreateCell(0, 50, sand, true), nullptr);
    as::SpriteImage& image = *sprite.image_data;
    sprite.SetPixel(&image.GetData()[1], 0);
    sprite.SetPixel(&image.GetData()[1 + 7], 0);
    sprite.UpdatePixels(nullptr);
    // Column 3 of the top row lies at x = 0.5, over the cell at 0: it is not placed at 1.
    EXPECT_EQ(world.GetChunkMap()->GetCell(1, 50), nullptr);
    ASSERT_NE(world.GetChunkMap()->GetCell(1, 51), nullptr);
    ASSERT_NE(world.GetChunkMap()->GetCell(4, 50), nullptr);
}

// The stand-alone update after a column is cut out: the piece with the anchor stays, else the largest,
// the first found (from the top row, each row from the left) among equals; lone pixels do not count
// as pieces, so a bar cut into two of them stays as it is.
TEST(PixelSpriteEdits, TheStandAloneUpdateKeepsTheAnchoredOrLargestPieceAndReleasesNothing)
{
    struct Case
    {
        int32_t w;
        int32_t h;
        int32_t cut;
        int32_t ax;
        int32_t ay;
        std::vector<int32_t> kept_columns;
    };
    const Case cases[] = {
        {5, 3, 2, 0, 1, {0, 1}},    {5, 3, 2, 4, 1, {3, 4}}, {5, 3, 2, 2, 1, {0, 1}},
        {6, 3, 2, 2, 1, {3, 4, 5}}, {3, 1, 1, 0, 0, {0, 2}},
    };
    for (const Case& c : cases) {
        PixelSprite sprite;
        sprite.image_data = Block(c.w, c.h);
        sprite.mAnchorX = c.ax;
        sprite.mAnchorY = c.ay;
        for (int32_t y = 0; y < c.h; ++y) {
            sprite.SetPixel(sprite.image_data->GetData() + c.cut + y * c.w, 0);
        }
        ASSERT_TRUE(sprite.mPixelsChanged);
        sprite.UpdateEdits(nullptr);
        EXPECT_FALSE(sprite.mPixelsChanged);
        EXPECT_FALSE(sprite.mEmptied);
        std::vector<int32_t> columns;
        for (int32_t x = 0; x < c.w; ++x) {
            int32_t set = 0;
            for (int32_t y = 0; y < c.h; ++y) {
                set += sprite.image_data->GetData()[x + y * c.w] != 0 ? 1 : 0;
            }
            ASSERT_TRUE(set == 0 || set == c.h) << x;
            if (set == c.h) {
                columns.push_back(x);
            }
        }
        EXPECT_EQ(columns, c.kept_columns) << c.w << "x" << c.h << " anchor " << c.ax;
    }
}

TEST(PixelImageSplit, PiecesAreFourConnectedLargestFirstAndSinglesApart)
{
    as::SpriteImage bar(3, 1);
    bar.GetData()[0] = 1;
    bar.GetData()[2] = 2;
    std::vector<uint32_t> singles;
    EXPECT_TRUE(SplitPixelImage(bar, &singles).empty());
    EXPECT_EQ(singles, (std::vector<uint32_t>{1, 2}));

    // Two 2 x 2 squares and a diagonal pair: the squares are pieces, the first found wins the tie.
    as::SpriteImage image(7, 2);
    for (const int32_t i : {0, 1, 7, 8, 4, 5, 11, 12}) {
        image.GetData()[i] = i == 0 ? 9u : 1u;
    }
    const std::vector<as::SpriteImage> pieces = SplitPixelImage(image);
    ASSERT_EQ(pieces.size(), 2u);
    EXPECT_EQ(pieces[0].GetData()[0], 9u);
    EXPECT_EQ(pieces[1].GetData()[4], 1u);
    EXPECT_EQ(FindFirstSetPixel(image, 1).x, 0);
    EXPECT_EQ(FindFirstSetPixel(as::SpriteImage(2, 2), 0).x, -1);
}

TEST_F(PixelSprites, TheBinaryRecordKeepsTransformFlagsMaterialAndEditedPixels)
{
    PixelSprite& sprite = Make(Block(3, 2), 1, 1, 40.0f, 30.0f);
    sprite.SetMaterial("sand");
    sprite.mDiggable = false;
    sprite.SetPixel(&sprite.image_data->GetData()[4], 0xFF00FF00u);
    network_utils::CSerialSaver saver;
    sprite.Serialize(&saver);

    PixelSprite loaded;
    network_utils::CSerialLoader loader(saver.mBuffer);
    loaded.Serialize(&loader);
    EXPECT_FALSE(loader.HasFailed());
    EXPECT_EQ(loaded.GetPosition().x, 40.0f);
    EXPECT_EQ(loaded.mAnchorX, 1);
    EXPECT_FALSE(loaded.mDiggable);
    EXPECT_EQ(loaded.mMaterial, DataSetMaterials().GetType("sand"));
    ASSERT_NE(loaded.image_data, nullptr);
    EXPECT_EQ(loaded.image_data->GetWidth(), 3);
    EXPECT_EQ(loaded.image_data->GetData()[4], 0xFF00FF00u);

    // A damaged record stops without reading past its end.
    PixelSprite cut;
    network_utils::CSerialLoader short_loader(saver.mBuffer.substr(0, saver.mBuffer.size() - 5));
    cut.Serialize(&short_loader);
    EXPECT_TRUE(short_loader.HasFailed());

    // A pixel count that wraps in 32 bits (65536 x 65537 gives 65536) fails instead of allocating, even
    // with bytes enough for the wrapped count behind it.
    const std::string header = saver.mBuffer.substr(0, saver.mBuffer.size() - (8 + 4 * 6));
    const std::string huge =
        header + std::string("\x00\x01\x00\x00\x00\x01\x00\x01", 8) + std::string(4 * 65536, '\0');
    PixelSprite wrapped;
    network_utils::CSerialLoader huge_loader(huge);
    wrapped.Serialize(&huge_loader);
    EXPECT_TRUE(huge_loader.HasFailed());
    EXPECT_EQ(wrapped.image_data->GetWidth(), 0);
}

TEST_F(PixelSprites, ASpriteReadBackStandsOnANewBodyAtItsSavedPose)
{
    PixelSprite& sprite = Make(Block(4, 2), 1, 1, 100.0f, 50.0f);
    b2Body* body = sprite.GetBody();
    bodies->GetPhysicsWorld().SetTransform(body, body->GetPosition(), static_cast<float>(M_PI / 2));
    sprite.CaptureBodyState();
    sprite.Update(0.0f);
    network_utils::CSerialSaver saver;
    sprite.Serialize(&saver);

    sprites.push_back(std::make_unique<PixelSprite>());
    PixelSprite& loaded = *sprites.back();
    network_utils::CSerialLoader loader(saver.mBuffer);
    loaded.Serialize(&loader);
    ASSERT_TRUE(loaded.NeedsImageBody());
    loaded.CreateImageBody(world);
    ASSERT_NE(loaded.GetBody(), nullptr);
    EXPECT_FALSE(loaded.NeedsImageBody());
    EXPECT_NEAR(loaded.GetBody()->GetAngle(), static_cast<float>(M_PI / 2), 1e-5f);
    const b2Vec2 was = Box2DToWorld(body->GetPosition());
    const b2Vec2 now = Box2DToWorld(loaded.GetBody()->GetPosition());
    EXPECT_NEAR(now.x, was.x, 1e-3f);
    EXPECT_NEAR(now.y, was.y, 1e-3f);
    loaded.Update(0.0f);
    EXPECT_NEAR(loaded.GetPosition().x, sprite.GetPosition().x, 1e-3f) << "the pivot stays where it was";
    EXPECT_NEAR(loaded.GetPosition().y, sprite.GetPosition().y, 1e-3f);

    // A sprite that never had a body of its own pixels gets none.
    PixelSprite plain;
    EXPECT_FALSE(plain.NeedsImageBody());
}

// [SECTION] World lookups

// A free sprite (no body, no world) of a w x h block with its pivot at the anchor pixel.
std::unique_ptr<PixelSprite> FreeSprite(int32_t w, int32_t h, float ax, float ay, float x, float y,
                                        float angle)
{
    auto sprite = std::make_unique<PixelSprite>();
    sprite->image_data = Block(w, h);
    sprite->texture_size = {static_cast<float>(w), static_cast<float>(h)};
    sprite->centre_offset = {ax, ay};
    sprite->SetPosition(x, y);
    sprite->xform.rotation.SetAngle(angle);
    return sprite;
}

TEST_F(PixelSprites, ACircleTouchesTheTurnedRectangleOfALiveSprite)
{
    constexpr float kQuarter = 1.5707963f;
    struct Case
    {
        float angle;
        float x, y, radius;
        bool overlaps;
    };
    // A 10 x 4 block pivoted at its top-left corner at (100, 100): unturned it covers x 100..110,
    // y 100..104; a quarter turn lays it along y 100..110, x 96..100.
    const Case cases[] = {
        {0.0f, 95.0f, 102.0f, 5.0f, false},      {0.0f, 95.0f, 102.0f, 5.1f, true},  // a rim on the edge: no
        {0.0f, 105.0f, 102.0f, 0.1f, true},                                          // centre inside
        {0.0f, 113.0f, 108.0f, 4.9f, false},     {0.0f, 113.0f, 108.0f, 5.1f, true}, // the corner, 5 away
        {kQuarter, 105.0f, 102.0f, 4.9f, false}, {kQuarter, 98.0f, 108.0f, 0.5f, true},
    };
    for (const Case& c : cases) {
        auto sprite = FreeSprite(10, 4, 0.0f, 0.0f, 100.0f, 100.0f, c.angle);
        EXPECT_EQ(sprite->TouchesCircle({c.x, c.y}, c.radius), c.overlaps)
            << c.angle << " " << c.x << "," << c.y << " r " << c.radius;
    }
    auto emptied = FreeSprite(10, 4, 0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    emptied->mEmptied = true;
    EXPECT_FALSE(emptied->TouchesCircle({105.0f, 102.0f}, 10.0f));
    EXPECT_FALSE(PixelSprite().TouchesCircle({0.0f, 0.0f}, 100.0f)) << "no size, no outline";
    // The size is the texture's: pixels alone give the sprite no rectangle.
    auto unsized = FreeSprite(10, 4, 0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    unsized->texture_size = {0.0f, 4.0f};
    EXPECT_FALSE(unsized->TouchesCircle({105.0f, 102.0f}, 10.0f));
}

TEST_F(PixelSprites, TheWorldPointFindsThePixelUnderItThroughPivotTurnAndScale)
{
    auto sprite = FreeSprite(10, 4, 5.0f, 2.0f, 100.0f, 100.0f, 0.0f);
    uint32_t* pixels = sprite->image_data->GetData();
    EXPECT_EQ(sprite->GetPixelAt(100.5f, 100.5f), &pixels[5 + 2 * 10]); // the pivot pixel
    EXPECT_EQ(sprite->GetPixelAt(95.5f, 98.5f), &pixels[0]);
    EXPECT_EQ(sprite->GetPixelAt(94.5f, 98.5f), nullptr) << "left of the picture";
    pixels[1] = 0;
    EXPECT_EQ(sprite->GetPixelAt(96.5f, 98.5f), nullptr) << "an empty pixel";
    pixels[2] = 0x00FFFFFFu;
    EXPECT_EQ(sprite->GetPixelAt(97.5f, 98.5f), nullptr) << "a clear pixel with colour bits";

    // A quarter turn: image x runs down the world's y, image y along the world's negative x.
    sprite->xform.rotation.SetAngle(1.5707963f);
    EXPECT_EQ(sprite->GetPixelAt(100.5f, 103.5f), &pixels[8 + 1 * 10]);
    sprite->xform.rotation.SetAngle(0.0f);
    sprite->SetScale(2.0f, 2.0f);
    EXPECT_EQ(sprite->GetPixelAt(109.5f, 103.5f), &pixels[9 + 3 * 10]);
}

TEST_F(PixelSprites, TheGameWorldsSpritesInACircleAreCollectedTheDiggableOnesAlone)
{
    auto near = FreeSprite(4, 4, 0.0f, 0.0f, 100.0f, 100.0f, 0.0f);
    auto hard = FreeSprite(4, 4, 0.0f, 0.0f, 110.0f, 100.0f, 0.0f);
    hard->mDiggable = false;
    auto far = FreeSprite(4, 4, 0.0f, 0.0f, 200.0f, 100.0f, 0.0f);
    std::vector<PixelSprite*> found;
    CollectPixelSpritesInCircle({105.0f, 102.0f}, 20.0f, found, false);
    EXPECT_TRUE(found.empty()) << "no game world list";
    const std::vector<PixelSprite*> listed{near.get(), hard.get(), far.get()};
    GetPixelSpriteHooks().listed = [&listed] { return &listed; };
    CollectPixelSpritesInCircle({105.0f, 102.0f}, 20.0f, found, false);
    EXPECT_EQ(found, (std::vector<PixelSprite*>{near.get(), hard.get()}));
    found.clear();
    CollectPixelSpritesInCircle({105.0f, 102.0f}, 20.0f, found, true);
    EXPECT_EQ(found, std::vector<PixelSprite*>{near.get()});
}

} // namespace
