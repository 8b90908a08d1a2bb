/*
 * Checks how the world's sprite types choose their shader, filter and quads, how particles and
 * plants step and end, and how a sprite tree is rasterized into images. The drawing tests call
 * as::DrawSprite and then read the quads, calls and wrap modes recorded by the test platform's
 * graphics. Shaders come from a Programs object that the fixture registers globally for the length
 * of a test, and they are compared by address. The render state and rasterizer tests need neither,
 * so they stand outside the fixture.
 */
#include "as/as_test_support.h"
#include "component_updators/world_props/sprite_rasterizer.h"
#include "game_utils/actionscript/particles.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// Has no behaviour; only its address matters, to tell which program a quad was drawn with.
class FakeProgram final : public zoru::IShader
{
};

class Programs final : public ISpritePrograms
{
public:
    zoru::IShader* GetProgram(int index) override
    {
        // Any other index gives null, so a sprite that asks for the wrong program fails the shader
        // comparison.
        return index == 0 ? &plain : index == 1 ? &cell : index == 3 ? &smooth : nullptr;
    }
    int GetDefaultFilterMode() override { return filter; }
    int filter = 2;
    FakeProgram plain;
    FakeProgram cell;
    FakeProgram smooth;
};

class WorldSprites : public ::testing::Test
{
protected:
    // The members are built before this body runs and destroyed after the destructor's body, so
    // the registered pointer is cleared while programs still exists.
    WorldSprites() { SetSpritePrograms(&programs); }
    ~WorldSprites() override { SetSpritePrograms(nullptr); }

    as_test::TestPlatform platform;
    Programs programs;
};

TEST_F(WorldSprites, ShadedSpriteTakesItsProgramUnlessTheRenderListDecides)
{
    // Program index 3, which is the smooth one here, and filter mode 1; drawing puts the filter
    // mode on the sprite.
    ShadedSprite sprite(3, 1);
    const auto texture = as_test::GiveTexture(sprite, 4, 4);
    as::DrawSprite(&sprite, &platform.graphics, 0);
    ASSERT_EQ(platform.graphics.quads.size(), 1u);
    EXPECT_EQ(platform.graphics.quads[0].shader, &programs.smooth);
    EXPECT_EQ(sprite.texture_filter_mode, 1);
    // With keep set, drawing leaves the shader as it finds it. It is set to null first, so a
    // program taken after all would show in the second quad.
    sprite.shader = nullptr;
    sprite.keep = 1;
    as::DrawSprite(&sprite, &platform.graphics, 0);
    EXPECT_EQ(platform.graphics.quads[1].shader, nullptr);
}

TEST_F(WorldSprites, VegetationCrossFadesItsTwoRectanglesThroughTheCellProgram)
{
    VegetationSprite sprite;
    const auto texture = as_test::GiveTexture(sprite, 8, 4);
    sprite.SetRect(0.0f, 0.0f, 4.0f, 4.0f);
    sprite.second_rect = RectF{4.0f, 0.0f, 4.0f, 4.0f};
    // A blend of 0.25 draws the first rectangle at alpha 0.75 and the second at 0.25. As bytes
    // these are truncated: 191.25 to 191 and 63.75 to 63.
    sprite.blend = 0.25f;
    as::DrawSprite(&sprite, &platform.graphics, 0);
    ASSERT_EQ(platform.graphics.quads.size(), 2u);
    EXPECT_EQ(platform.graphics.quads[0].vertices[0].a, static_cast<std::uint8_t>(0.75f * 255.0f));
    EXPECT_EQ(platform.graphics.quads[1].vertices[0].a, static_cast<std::uint8_t>(0.25f * 255.0f));
    EXPECT_EQ(platform.graphics.quads[0].shader, &programs.cell);
    // The two alphas are for the quads only; the sprite's own alpha has to be unchanged after the
    // draw, or it would fade further with each frame.
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 1.0f);
    // Without a blend the second rectangle is not submitted at all, so the count goes from 2 to 3
    // and not to 4.
    sprite.blend = 0.0f;
    as::DrawSprite(&sprite, &platform.graphics, 0);
    EXPECT_EQ(platform.graphics.quads.size(), 3u);
}

// Adds one to a counter when destroyed, which makes the layer's ownership visible. The counter
// must outlive the particle.
class CountedParticle final : public CParticle
{
public:
    explicit CountedParticle(int* deaths) : CParticle(new as::Sprite()), mDeaths(deaths) {}
    ~CountedParticle() override { ++*mDeaths; }

private:
    int* mDeaths;
};

TEST_F(WorldSprites, ParticleLayerDeletesEachOwnedParticleOnce)
{
    int deaths = 0;
    {
        ParticleEffects layer;
        layer.AddParticle(new CountedParticle(&deaths));
        layer.AddParticle(new CountedParticle(&deaths));
        layer.ClearParticles();
        EXPECT_EQ(deaths, 2);
        EXPECT_TRUE(layer.GetParticles().empty());
        // Left in the layer on purpose: the destructor at the end of the scope has to delete this
        // one and must not touch the two already cleared, which makes three deaths in all.
        layer.AddParticle(new CountedParticle(&deaths));
    }
    EXPECT_EQ(deaths, 3);
}

TEST_F(WorldSprites, GrowingPlantHoldsEachFrameThenFadesIntoTheNext)
{
    // One row of four frames, each 5 wide, so frame n starts at x = 5 x n.
    std::vector<as::RectAnimation> sheet(1);
    sheet[0].name = "vegetation_growth";
    sheet[0].frame_count = 4;
    sheet[0].frame_width = 5;
    sheet[0].frame_height = 8;
    sheet[0].frames_per_row = 4;
    sheet[0].frame_wait = 0.5f;
    sheet[0].loop = false;
    VegetationSprite sprite;
    sprite.SetRectAnimations(&sheet);
    sprite.PlayRectAnimation("vegetation_growth");
    struct Case
    {
        float progress;
        int frame;
        float blend;
    };
    // Four frames give c = 23 x p: frame floor(c / 6), fading into the next over c mod 6 from 5 to 6.
    const Case cases[] = {{0.0f, 0, 0.0f}, {0.2f, 0, 0.0f}, {0.25f, 0, 0.75f}, {0.5f, 1, 0.5f},
                          {0.6f, 2, 0.0f}, {1.0f, 3, 0.0f}, {1.5f, 3, 0.0f},   {-1.0f, 0, 0.0f}};
    // At 0.25, c is 5.75: still frame 0, three quarters into the next. At 0.5, c is 11.5: frame 1,
    // half faded. At 1, c is 23: frame 3 with 5 left over, just where a fade would start, so the
    // last frame never fades towards a frame that does not exist. Progress outside 0 to 1 is held
    // to the nearer end.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.progress);
        sprite.ShowGrowth(c.progress);
        EXPECT_EQ(sprite.current_frame, c.frame);
        EXPECT_NEAR(sprite.blend, c.blend, 1e-4f);
        ASSERT_NE(sprite.source_rect, nullptr);
        EXPECT_FLOAT_EQ(sprite.source_rect->x, 5.0f * static_cast<float>(c.frame));
        // The second rectangle counts only during a fade; at blend 0 it is not drawn.
        if (c.blend > 0.0f) {
            EXPECT_FLOAT_EQ(sprite.second_rect.x, 5.0f * static_cast<float>(c.frame + 1));
        }
    }
}

TEST_F(WorldSprites, PlantWhoseWatchFailsIsMarkedDeadAndNoLongerAsked)
{
    VegetationSprite sprite;
    int asked = 0;
    bool standing = true;
    // Returning false means the plant has lost its ground. The sprite then marks itself dead and
    // has to stop calling, so three updates ask only twice.
    sprite.Attach(
        [&](float&) {
            ++asked;
            return standing;
        },
        false);
    sprite.Update(0.1f);
    EXPECT_FALSE(sprite.dead);
    standing = false;
    sprite.Update(0.1f);
    sprite.Update(0.1f);
    EXPECT_TRUE(sprite.dead);
    EXPECT_EQ(asked, 2);
}

TEST_F(WorldSprites, ParticleLayerStepsItsParticlesAndDropsTheFinished)
{
    ParticleEffects layer;
    auto* sprite = new as::Sprite();
    // The sprite is both a child of the layer, which draws it, and the body of the particle, which
    // moves it. Dropping the particle has to take it out of the children too.
    layer.AddChild(sprite);
    CParticle* particle = new CParticle(sprite);
    particle->lifetime = 0.1f;
    particle->velocity = {10.0f, 0.0f};
    layer.AddParticle(particle);
    layer.Update(0.05f);
    ASSERT_EQ(layer.GetParticles().size(), 1u);
    // Speed 10 for 0.05 s moves it by 0.5.
    EXPECT_FLOAT_EQ(sprite->GetX(), 0.5f);
    // The age is now 0.15, past the lifetime of 0.1.
    layer.Update(0.1f);
    EXPECT_TRUE(layer.GetParticles().empty());
    EXPECT_TRUE(layer.GetChildren().empty());
}

TEST_F(WorldSprites, BackgroundRectangleIsAddedOnceInFrontOfTheOthers)
{
    const std::uint8_t pixels[4 * 4 * 4] = {};
    const std::vector<std::uint8_t> png = zoru::EncodePng(4, 4, 4, pixels, 16);
    platform.WriteFile("data/bg.png", std::string(png.begin(), png.end()));
    // The size the graphics reports for this file is set here and is not that of the 4 x 4 image
    // written above.
    platform.graphics.texture_sizes["data/bg.png"] = {64, 32};
    as::Sprite container;
    container.AddChild(new as::Sprite());
    AddBackgroundRect(container, 512, 1024, 512, 1100.0f, 1536.0f, "data/bg.png");
    // Repeats the call with the same file and place: the tile is already there, so the container
    // keeps two children and the wrap mode is set once.
    AddBackgroundRect(container, 512, 1024, 512, 1100.0f, 1536.0f, "data/bg.png");
    ASSERT_EQ(container.GetChildren().size(), 2u);
    EXPECT_EQ(platform.graphics.wrap_modes, std::vector<int>{0x2901}); // repeating
    // The new tile goes to index 0, ahead of the child that was there before.
    auto* rect = dynamic_cast<SpriteRect*>(container.GetChildren()[0]);
    ASSERT_NE(rect, nullptr);
    // The name joins the file and the tile's x and y as asked for, 1024, even though the tile is
    // then placed lower.
    EXPECT_EQ(rect->GetName(), "data/bg.png512.1024");
    EXPECT_FLOAT_EQ(rect->GetX(), 512.0f);
    // The tile would span 1024 to 1536, but the upper limit of 1100 cuts it: it starts at 1100 and
    // is 1536 - 1100 = 436 high.
    EXPECT_FLOAT_EQ(rect->GetY(), 1100.0f);
    ASSERT_NE(rect->source_rect, nullptr);
    EXPECT_FLOAT_EQ(rect->source_rect->h, 436.0f);
    // A missing image still adds a tile, only without a texture.
    AddBackgroundRect(container, 0, 0, 512, 0.0f, 512.0f, "data/missing.png");
    ASSERT_EQ(container.GetChildren().size(), 3u);
    EXPECT_EQ(dynamic_cast<as::Sprite*>(container.GetChildren()[0])->texture, nullptr);
}

// A background tile draws through the plain sprite program with the game's filter mode, whatever
// program and filter the sprite was given.
TEST_F(WorldSprites, BackgroundRectangleDrawsThroughThePlainProgramWithTheGamesFilter)
{
    // Differs from the sprite's own mode of 2 set below, so the parameter shows which of the two
    // was used.
    programs.filter = 1;
    SpriteRect sprite;
    const auto texture = as_test::GiveTexture(sprite, 16, 16);
    sprite.SetRect(8.0f, 0.0f, 32.0f, 16.0f);
    sprite.shader = &programs.smooth;
    sprite.texture_filter_mode = 2;
    as::DrawSprite(&sprite, &platform.graphics, 0);
    ASSERT_EQ(platform.graphics.quads.size(), 1u);
    EXPECT_EQ(platform.graphics.quads[0].shader, &programs.plain);
    const std::vector<std::string>& calls = platform.graphics.calls;
    EXPECT_NE(std::find(calls.begin(), calls.end(), "SetShaderParameter tex 1 texture"), calls.end());
}

// Under a turn a plain sprite's quad turns; a background tile keeps the plain quad's first and third
// corners and squares the other two between them.
TEST_F(WorldSprites, BackgroundRectangleIsSubmittedAxisAlignedBetweenItsFirstAndThirdCorners)
{
    as::Sprite plain;
    SpriteRect tile;
    // Holds the returned textures until both sprites are drawn and compared.
    std::vector<std::shared_ptr<void>> textures;
    // Both sprites get the same texture size, place, turn and scale, so any difference between the
    // quads comes from the tile's own drawing.
    for (as::Sprite* sprite : {&plain, static_cast<as::Sprite*>(&tile)}) {
        textures.push_back(as_test::GiveTexture(*sprite, 16, 8));
        sprite->SetPosition(40.0f, 30.0f);
        sprite->SetRotation(0.5f);
        sprite->SetScale(2.34f, 2.34f);
        as::DrawSprite(sprite, &platform.graphics, 0);
    }
    ASSERT_EQ(platform.graphics.quads.size(), 2u);
    const auto& turned = platform.graphics.quads[0].vertices;
    const auto& square = platform.graphics.quads[1].vertices;
    ASSERT_EQ(square.size(), 4u);
    // Corners 0 and 1 share their x in an unturned quad; this makes sure that the plain one really
    // turned, without which the comparison would prove nothing.
    EXPECT_NE(turned[1].x, turned[0].x);
    for (int i : {0, 2}) {
        EXPECT_FLOAT_EQ(square[i].x, turned[i].x);
        EXPECT_FLOAT_EQ(square[i].y, turned[i].y);
    }
    // Corner 1 takes its x from corner 0 and its y from corner 2, and corner 3 the other way
    // round, which squares the quad.
    EXPECT_FLOAT_EQ(square[1].x, turned[0].x);
    EXPECT_FLOAT_EQ(square[1].y, turned[2].y);
    EXPECT_FLOAT_EQ(square[3].x, turned[2].x);
    EXPECT_FLOAT_EQ(square[3].y, turned[0].y);
    // Only the positions are squared; the texture coordinates stay those of the plain quad.
    for (int i = 0; i < 4; ++i) {
        EXPECT_FLOAT_EQ(square[i].s, turned[i].s);
        EXPECT_FLOAT_EQ(square[i].t, turned[i].t);
    }
}

TEST(RenderStatePush, PopRestoresTransformAndColour)
{
    RenderState state;
    state.color = {0.5f, 1.0f, 1.0f, 1.0f};
    kuvo::math::CXForm<float> xform;
    xform.position = kuvo::math::CVector2<float>(3.0f, 4.0f);
    xform.scale = kuvo::math::CVector2<float>(2.0f, 2.0f);
    // A push multiplies the colour, 0.5 x 0.5 = 0.25, and combines the transform with the one in
    // force, here the identity. The pop has to bring back the values from before and not divide
    // them out.
    state.PushRenderState(xform, {0.5f, 0.5f, 0.5f, 0.5f});
    EXPECT_FLOAT_EQ(state.color[0], 0.25f);
    EXPECT_FLOAT_EQ(state.transform.position.x, 3.0f);
    state.PopRenderState();
    EXPECT_FLOAT_EQ(state.color[0], 0.5f);
    EXPECT_FLOAT_EQ(state.transform.position.x, 0.0f);
    EXPECT_FLOAT_EQ(state.transform.scale.x, 1.0f);
}

struct Rasterized
{
    int x = 0;
    int y = 0;
    as::SpriteImage image;
    int tag = 0;
};

// Rasterizes a sprite tree and collects each image handed to the callback, in order. The request
// points at locals, which is enough because the callbacks have all run by the time RasterizeSprite
// returns.
std::vector<Rasterized> Rasterize(as::Sprite& sprite, int tag)
{
    std::vector<Rasterized> out;
    RenderState state;
    RasterizeRequest request;
    request.object = &sprite;
    request.tag = tag;
    request.state = &state;
    // The image arrives as a reference and is copied into the list, so it can be read after the
    // call.
    request.callback = [&out](void*, int x, int y, const as::SpriteImage& image, int t) {
        out.push_back({x, y, image, t});
    };
    RasterizeSprite(request);
    return out;
}

TEST(SpriteRasterizer, ImagesAreCopiedScaledAndTinted)
{
    as::Sprite sprite;
    sprite.image_data = std::make_shared<as::SpriteImage>(4, 2);
    for (int x = 0; x < 4; ++x) {
        (*sprite.image_data)[x][0] = 0xff0000ffu;
        (*sprite.image_data)[x][1] = 0xff00ff00u;
    }
    sprite.SetPosition(10.0f, 20.0f);
    // The centre is taken off the position: 10 - 2 = 8 and 20 - 1 = 19.
    sprite.centre_offset = as::Vec2(2.0f, 1.0f);
    std::vector<Rasterized> out = Rasterize(sprite, 5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].image.GetWidth(), 4);
    EXPECT_EQ(out[0].image.Get(1, 1), 0xff00ff00u);
    EXPECT_EQ(out[0].x, 8);
    EXPECT_EQ(out[0].y, 19);
    EXPECT_EQ(out[0].tag, 5);

    // Scaling by 2 in x makes a new image 8 wide, while the height stays 2.
    sprite.SetScale(2.0f, 1.0f);
    out = Rasterize(sprite, 5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].image.GetWidth(), 8);
    EXPECT_EQ(out[0].image.GetHeight(), 2);

    sprite.SetScale(1.0f, 1.0f);
    // The tint halves the second byte only: 255 x 0.5 = 127.5, truncated to 127, or 0x7f.
    sprite.color = {1.0f, 0.5f, 1.0f, 1.0f};
    out = Rasterize(sprite, 5);
    ASSERT_EQ(out.size(), 1u);
    EXPECT_EQ(out[0].image.Get(0, 1), 0xff007f00u);
    // A tag of -1 switches rasterizing off for the whole request.
    EXPECT_TRUE(Rasterize(sprite, -1).empty());
}

TEST(SpriteRasterizer, ChildrenFollowInsideTheirParentAndDeadOnesAreSkipped)
{
    as::Sprite parent;
    parent.SetPosition(100.0f, 0.0f);
    auto* dead = new as::Sprite();
    auto* live = new as::Sprite();
    for (as::Sprite* child : {dead, live}) {
        child->image_data = std::make_shared<as::SpriteImage>(2, 2);
        parent.AddChild(child);
    }
    // Both children have an image, so this flag alone keeps the first one out. The parent has no
    // image and gives no entry of its own.
    dead->dead = true;
    live->SetPosition(5.0f, 0.0f);
    const std::vector<Rasterized> out = Rasterize(parent, 0);
    ASSERT_EQ(out.size(), 1u);
    // The child's 5 is added to the parent's 100.
    EXPECT_EQ(out[0].x, 105);
}

} // namespace
