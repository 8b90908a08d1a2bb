/*
 * Checks the sprite tree against recording fakes: drawing, lookup, deletion, coordinates, picking,
 * updates and tweens. The draw tests build small trees, call DrawSprite and inspect the quads and
 * state calls that the fake graphics recorded. A sprite owns its children and deletes them with
 * itself, so children are made with new while roots mostly sit on the stack. Textures are held by
 * plain pointer and must outlive the draw. Tweens live in a global list that the tween fixture
 * empties after each test.
 */
#include "as_test_support.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "support/scratch_working_folder.h"
#include "zoru/image_file.h"

#include <cmath>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>

namespace {

using as::Sprite;
using as::Vec2;
using as_test::GiveTexture;
using as_test::TestPlatform;

// Deletes itself into a flag, to see subtrees go.
class MortalSprite : public Sprite
{
public:
    // Counts through a pointer, so the counter must be declared before the sprites that use it and
    // outlive them.
    explicit MortalSprite(int* deaths_) : deaths(deaths_) {}
    // The destructor overrides that of Sprite, so a delete through a Sprite pointer is counted
    // too.
    ~MortalSprite() override { ++*deaths; }
    int* deaths;
};

class SpriteDraw : public ::testing::Test
{
protected:
    TestPlatform platform;
    // Refers into platform and must stay declared after it, since members are initialised in order
    // of declaration.
    as_test::RecordingGraphics& graphics = platform.graphics;
};

TEST_F(SpriteDraw, QuadCornersComposeParentFirstAroundTheCentreOffset)
{
    Sprite root;
    root.SetPosition(100.0f, 50.0f);
    root.SetScale(2.0f, 2.0f);
    auto* child = new Sprite();
    // The local owns the texture and keeps it alive through the draw. The sprite has just a plain
    // pointer to it.
    const auto texture = GiveTexture(*child, 16, 8);
    child->SetPosition(10.0f, 0.0f);
    child->centre_offset = Vec2(8.0f, 4.0f);
    child->SetRotation(static_cast<float>(M_PI / 2));
    root.AddChild(child);

    as::DrawSprite(&root, &graphics, 0);

    ASSERT_EQ(graphics.quads.size(), 1u);
    const auto& quad = graphics.quads[0];
    EXPECT_EQ(quad.primitive_type, zoru::PRIMITIVE_TYPE::TRIANGLE_FAN);
    EXPECT_EQ(quad.texture, texture.get());
    // Corner (-8, -4) rotated a quarter turn is (4, -8); moved by (10, 0), then scaled by 2 and moved.
    const float expected[4][2] = {{128, 34}, {112, 34}, {112, 66}, {128, 66}};
    // The corners run from top left down the left side and back up the right. The second is (-8,
    // 4), which turns to (-4, -8), moves to (6, -8), and is scaled and moved to (112, 34).
    for (int i = 0; i < 4; ++i) {
        EXPECT_NEAR(quad.vertices[static_cast<std::size_t>(i)].x, expected[i][0], 1e-3f) << i;
        EXPECT_NEAR(quad.vertices[static_cast<std::size_t>(i)].y, expected[i][1], 1e-3f) << i;
    }
    EXPECT_FLOAT_EQ(quad.vertices[2].s, 1.0f);
    EXPECT_FLOAT_EQ(quad.vertices[2].t, 1.0f);
    // A drawn sprite records the current frame, which is 7 on this platform.
    EXPECT_EQ(child->last_drawn_frame, 7);
}

TEST_F(SpriteDraw, SourceRectSelectsTexturePixels)
{
    Sprite sprite;
    const auto texture = GiveTexture(sprite, 64, 32);
    // The rectangle spans x 16 to 32 of 64 and y 8 to 16 of 32, so both texture coordinates run
    // from 0.25 to 0.5. The quad takes the rectangle's size, not the texture's.
    sprite.SetRect(16.0f, 8.0f, 16.0f, 8.0f);
    as::DrawSprite(&sprite, &graphics, 0);
    ASSERT_EQ(graphics.quads.size(), 1u);
    EXPECT_FLOAT_EQ(graphics.quads[0].vertices[0].s, 0.25f);
    EXPECT_FLOAT_EQ(graphics.quads[0].vertices[0].t, 0.25f);
    EXPECT_FLOAT_EQ(graphics.quads[0].vertices[2].s, 0.5f);
    EXPECT_FLOAT_EQ(graphics.quads[0].vertices[2].t, 0.5f);
    EXPECT_FLOAT_EQ(graphics.quads[0].vertices[2].x, 16.0f);
}

TEST_F(SpriteDraw, ColoursMultiplyDownTheTree)
{
    Sprite parent;
    parent.color = {0.5f, 1.0f, 1.0f, 0.5f};
    auto* child = new Sprite();
    const auto texture = GiveTexture(*child, 4, 4);
    child->color = {1.0f, 0.5f, 1.0f, 0.5f};
    parent.AddChild(child);
    as::DrawSprite(&parent, &graphics, 0);
    ASSERT_EQ(graphics.quads.size(), 1u);
    const auto& v = graphics.quads[0].vertices[0];
    // (0.5, 0.5, 1, 0.25) packed as int(value * 255).
    EXPECT_EQ(v.r, 127);
    // 0.5 * 255 is 127.5 and is cut to 127, not rounded up. Alpha is 0.25 * 255 = 63.75, cut to
    // 63.
    EXPECT_EQ(v.g, 127);
    EXPECT_EQ(v.b, 255);
    EXPECT_EQ(v.a, 63);
}

TEST_F(SpriteDraw, InvisibleOrZeroScaleSpritesDrawNothingBelowThem)
{
    // Kind 0 has zero scale on one axis, kind 1 is hidden and kind 2 has no texture. The first two
    // stop the whole subtree, while the third skips just its own quad.
    for (int kind = 0; kind < 3; ++kind) {
        // The recorder keeps adding quads, so each case starts with an empty list.
        graphics.quads.clear();
        Sprite parent;
        const auto parent_texture = GiveTexture(parent, 4, 4);
        auto* child = new Sprite();
        const auto child_texture = GiveTexture(*child, 4, 4);
        parent.AddChild(child);
        if (kind == 0) {
            parent.SetScale(0.0f, 1.0f);
        } else if (kind == 1) {
            parent.visible = false;
        } else {
            parent.texture = nullptr; // no texture: children still drawn
        }
        as::DrawSprite(&parent, &graphics, 0);
        EXPECT_EQ(graphics.quads.size(), kind == 2 ? 1u : 0u) << kind;
    }
}

TEST_F(SpriteDraw, CullsQuadsBeyondTheInternalSizeButDrawsTouchingOnes)
{
    struct Case
    {
        float x;
        bool drawn;
    };
    // The internal width is 320 and the sprite is 10 wide. At x 320 its left edge touches the
    // border, and at -10 its right edge touches 0. Both are drawn, and half a pixel further out
    // neither is.
    for (const Case c : {Case{320.0f, true}, Case{320.5f, false}, Case{-10.0f, true}, Case{-10.5f, false}}) {
        graphics.quads.clear();
        Sprite sprite;
        const auto texture = GiveTexture(sprite, 10, 10);
        sprite.SetPosition(c.x, 0.0f);
        as::DrawSprite(&sprite, &graphics, 0);
        EXPECT_EQ(graphics.quads.size(), c.drawn ? 1u : 0u) << c.x;
        // A culled sprite is not marked as drawn and keeps its initial -1.
        EXPECT_EQ(sprite.last_drawn_frame, c.drawn ? 7 : -1) << c.x;
    }
}

// The statistics panel's sprite figures: the sprites alive, the draws that reached a sprite (hidden ones
// too) and the sprites rendered, once a frame however often they are drawn (culled ones not).
TEST_F(SpriteDraw, CountsTheSpritesAliveReachedByADrawAndRendered)
{
    // The counters are global and already hold what earlier sprites and draws added, so the checks
    // compare differences.
    const as::SpriteCounts before = as::GetSpriteCounts();
    auto root = std::make_unique<Sprite>();
    auto* shown = new Sprite();
    auto* culled = new Sprite();
    auto* hidden = new Sprite();
    const auto shown_texture = GiveTexture(*shown, 4, 4);
    const auto culled_texture = GiveTexture(*culled, 4, 4);
    culled->SetPosition(5000.0f, 0.0f);
    hidden->visible = false;
    for (Sprite* child : {shown, culled, hidden}) {
        root->AddChild(child);
    }
    // The root counts too, which makes four with its three children.
    EXPECT_EQ(as::GetSpriteCounts().alive, before.alive + 4);
    as::DrawSprite(root.get(), &graphics, 0);
    as::DrawSprite(root.get(), &graphics, 0); // a second pass of the same frame
    const as::SpriteCounts after = as::GetSpriteCounts();
    // Each of the two passes reaches all four sprites, the culled and the hidden one included.
    EXPECT_EQ(after.reached_by_draw - before.reached_by_draw, 8);
    // Only the shown child is rendered, and the second pass falls in the same frame. Two quads are
    // recorded all the same.
    EXPECT_EQ(after.rendered - before.rendered, 1);
    ASSERT_EQ(graphics.quads.size(), 2u);
    root.reset();
    EXPECT_EQ(as::GetSpriteCounts().alive, before.alive);
}

// The draw loop removes a child from the list it is walking. The one after it moves up into the
// freed place and must still be drawn in the same pass.
TEST_F(SpriteDraw, DeadChildIsDeletedAndTheNextDrawnInTheSamePass)
{
    int deaths = 0;
    Sprite parent;
    auto* first = new MortalSprite(&deaths);
    auto* second = new Sprite();
    const auto t1 = GiveTexture(*first, 4, 4);
    const auto t2 = GiveTexture(*second, 4, 4);
    parent.AddChild(first);
    parent.AddChild(second);
    // Setting the flag deletes nothing yet. The sprite goes when the next draw reaches it.
    first->dead = true;
    as::DrawSprite(&parent, &graphics, 0);
    EXPECT_EQ(deaths, 1);
    ASSERT_EQ(parent.GetChildren().size(), 1u);
    EXPECT_EQ(parent.GetChildren()[0], second);
    ASSERT_EQ(graphics.quads.size(), 1u);
    EXPECT_EQ(graphics.quads[0].texture, t2.get());
}

TEST_F(SpriteDraw, BlendModeAndShaderAreSetAroundTheQuadOnly)
{
    class NoShader : public zoru::IShader
    {
    };
    NoShader shader;
    Sprite plain;
    const auto t1 = GiveTexture(plain, 4, 4);
    as::DrawSprite(&plain, &graphics, 0);
    // Default blend mode and no shader cause no state calls at all.
    EXPECT_TRUE(graphics.calls.empty());

    Sprite fancy;
    const auto t2 = GiveTexture(fancy, 6, 2);
    fancy.blend_mode = zoru::BLEND_MODE::ADDITIVE;
    fancy.shader = &shader;
    as::DrawSprite(&fancy, &graphics, 0);
    // Setting and clearing the shader isn't in this list, so the checks below look at the shader
    // on the quad and at the current one after the draw.
    EXPECT_EQ(graphics.calls, (std::vector<std::string>{"PushBlendMode 1", "SetShaderParameter tex 2 texture",
                                                        "SetShaderParameter tex_size 6x2", "PopBlendMode"}));
    ASSERT_EQ(graphics.quads.size(), 2u);
    EXPECT_EQ(graphics.quads[1].blend_mode, zoru::BLEND_MODE::ADDITIVE);
    EXPECT_EQ(graphics.quads[1].shader, &shader);
    // The shader must be cleared after the quad, or the next sprite would be drawn with it.
    EXPECT_EQ(graphics.CurrentShader(), nullptr);
}

TEST(SpriteNode, AlphaIsClampedAndSizeScalesTheTexture)
{
    Sprite sprite;
    sprite.SetAlpha(1.5f);
    EXPECT_EQ(sprite.color[3], 1.0f);
    sprite.SetAlpha(-1.0f);
    EXPECT_EQ(sprite.color[3], 0.0f);
    // SetSize works by scaling the texture size. With no texture size it falls back to scale 0 and
    // does not divide by zero.
    sprite.SetSize(10.0f, 10.0f);
    EXPECT_EQ(sprite.GetScaleX(), 0.0f); // no texture size
    sprite.texture_size = Vec2(20.0f, 5.0f);
    sprite.SetSize(10.0f, 10.0f);
    // 10 / 20 gives 0.5 across and 10 / 5 gives 2 down.
    EXPECT_EQ(sprite.GetScaleX(), 0.5f);
    EXPECT_EQ(sprite.GetScaleY(), 2.0f);
    EXPECT_EQ(sprite.GetSize().x, 10.0f);
    sprite.SetRotation(1.0f);
    EXPECT_NEAR(sprite.GetRotation(), 1.0f, 1e-6f);
}

TEST(SpriteNode, ChildByNameFindsGrandchildrenOnlyWhenRecursive)
{
    Sprite root;
    auto* a = new Sprite();
    auto* b = new Sprite();
    auto* a_child = new Sprite();
    auto* b_child = new Sprite();
    a->name = "a";
    b->name = "b";
    a_child->name = "x";
    b_child->name = "x";
    root.AddChild(a);
    root.AddChild(b);
    a->AddChild(a_child);
    b->AddChild(b_child);
    // A child need not be a sprite, so the lookup has to check the type before it reads a name.
    as::DisplayObjectContainer plain; // not a sprite: skipped
    root.AddChild(&plain);
    EXPECT_EQ(root.GetChildByName("b", false), b);
    EXPECT_EQ(root.GetChildByName("x", false), nullptr);
    // Both branches have an "x", and the one under the earlier child is found.
    EXPECT_EQ(root.GetChildByName("x", true), a_child);
    // This must be removed before root goes, because root deletes its children and this one lives
    // on the stack.
    root.RemoveChild(&plain);
}

TEST(SpriteNode, DeletingASpriteLeavesItsParentAndDeletesItsSubtree)
{
    int deaths = 0;
    Sprite root;
    auto* middle = new MortalSprite(&deaths);
    root.AddChild(middle);
    middle->AddChild(new MortalSprite(&deaths));
    middle->AddChild(new MortalSprite(&deaths));
    // Deletes middle and its two children, which makes three deaths. It also takes itself out of
    // root, which would otherwise delete it a second time.
    delete middle;
    EXPECT_EQ(deaths, 3);
    EXPECT_TRUE(root.GetChildren().empty());
}

TEST(SpriteNode, ScreenPositionAndItsInverse)
{
    Sprite root;
    root.SetPosition(10.0f, 20.0f);
    root.SetScale(2.0f, 3.0f);
    auto* child = new Sprite();
    child->SetPosition(5.0f, 1.0f);
    root.AddChild(child);
    // (5, 1) scaled by (2, 3) is (10, 3), and root's position makes it (20, 23).
    const Vec2 screen = child->GetScreenPosition();
    EXPECT_FLOAT_EQ(screen.x, 20.0f);
    EXPECT_FLOAT_EQ(screen.y, 23.0f);
    // The result is the child's own position, so the local space meant here is the one its
    // position is given in.
    const Vec2 local = child->ScreenToLocal(screen);
    EXPECT_FLOAT_EQ(local.x, 5.0f);
    EXPECT_FLOAT_EQ(local.y, 1.0f);
    // Only the positions are added and root's scale is ignored: 10 + 5 + 1 = 16 and 20 + 1 + 0 =
    // 21.
    const Vec2 unscaled = child->LocalToScreenUnscaled(Vec2(1.0f, 0.0f));
    EXPECT_FLOAT_EQ(unscaled.x, 16.0f);
    EXPECT_FLOAT_EQ(unscaled.y, 21.0f);
}

// A 4 x 2 image drawn twice its size from (10, 20) under a parent at (100, 0): a point over an opaque
// pixel gives it, one over a transparent pixel or off the sprite gives none, and the image read at the
// first ask stays with the sprite when its file goes.
TEST(SpriteNode, TheOpaquePixelUnderAScreenPointComesFromTheImageReadOnce)
{
    ScratchWorkingFolder folder("sprite_opaque_pixel");
    std::vector<std::uint8_t> rgba(4 * 2 * 4, 0);
    rgba[(0 * 4 + 1) * 4 + 0] = 200; // (1, 0) opaque red
    rgba[(0 * 4 + 1) * 4 + 3] = 255;
    rgba[(1 * 4 + 3) * 4 + 2] = 90; // (3, 1) blue, nearly clear
    rgba[(1 * 4 + 3) * 4 + 3] = 1;
    const std::vector<std::uint8_t> png = zoru::EncodePng(4, 2, 4, rgba.data(), 16);
    std::ofstream("hit.png", std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), static_cast<std::streamsize>(png.size()));
    as_test::FakeTexture texture(4, 2, "hit.png");
    Sprite parent;
    parent.SetPosition(100.0f, 0.0f);
    auto* sprite = new Sprite();
    sprite->texture = &texture;
    sprite->texture_size = Vec2(4.0f, 2.0f);
    sprite->SetPosition(10.0f, 20.0f);
    sprite->SetScale(2.0f, 2.0f);
    parent.AddChild(sprite);

    // Taking off the parent's and the sprite's positions leaves (3, 1). Divided by the scale of 2
    // that is (1.5, 0.5), inside pixel (1, 0).
    const std::uint32_t* red = sprite->GetOpaquePixelAt(Vec2(113.0f, 21.0f));
    ASSERT_NE(red, nullptr);
    // The colour is packed as ARGB: alpha 255 on top, then red 200, which is c8.
    EXPECT_EQ(*red, 0xffc80000u);
    std::filesystem::remove("hit.png");
    // (117.5, 23.5) gives (3.75, 1.75), inside pixel (3, 1). Its alpha of 1 is enough to count as
    // a hit.
    const std::uint32_t* blue = sprite->GetOpaquePixelAt(Vec2(117.5f, 23.5f));
    ASSERT_NE(blue, nullptr) << "the image is kept after the first read";
    EXPECT_EQ(*blue, 0x0100005au);
    // The first point falls on the clear pixel (0, 0), the second just left of the sprite. The
    // third and fourth land exactly on its right and bottom edges, which no longer belong to it.
    for (const Vec2& none :
         {Vec2(111.0f, 21.0f), Vec2(109.9f, 21.0f), Vec2(118.0f, 21.0f), Vec2(113.0f, 24.0f)}) {
        EXPECT_EQ(sprite->GetOpaquePixelAt(none), nullptr) << none.x << ", " << none.y;
    }
    Sprite empty;
    // The texture alone doesn't set texture_size, so the sprite covers no area and even its own
    // corner misses.
    empty.texture = &texture;
    EXPECT_EQ(empty.GetOpaquePixelAt(Vec2(0.0f, 0.0f)), nullptr) << "a sprite of zero size";
    Sprite bare;
    bare.texture_size = Vec2(4.0f, 2.0f);
    EXPECT_EQ(bare.GetOpaquePixelAt(Vec2(1.0f, 1.0f)), nullptr) << "a sprite without an image";
}

TEST(SpriteNode, UpdateReachesEveryChildAndClearsAnimationEnded)
{
    struct Ticking : Sprite
    {
        float total = 0.0f;
        void Update(float dt) override
        {
            // An override has to call the base, which passes the update on to the children.
            Sprite::Update(dt);
            total += dt;
        }
    };
    Sprite root;
    auto* child = new Ticking();
    // Hidden and dead children are still updated, and Update doesn't delete the dead one. That is
    // left to drawing.
    child->visible = false;
    child->dead = true;
    root.AddChild(child);
    root.animation_ended = true;
    root.Update(0.25f);
    EXPECT_FALSE(root.animation_ended);
    EXPECT_EQ(child->total, 0.25f);
}

class SpriteTweens : public ::testing::Test
{
protected:
    // Empties the global tween list so that no tween runs on into the next test. The test's local
    // sprites are gone by then, which works because a deleted sprite is forgotten by its tweens.
    void TearDown() override { KillAllTweens(); }
};

TEST_F(SpriteTweens, TweensDriveTheSpritesAccessors)
{
    Sprite sprite;
    sprite.SetPosition(0.0f, 10.0f);
    TweenSpritePosition(&sprite, Vec2(100.0f, 20.0f), 1.0f, nullptr, true);
    TweenSpriteScale(&sprite, Vec2(3.0f, 2.0f), 1.0f, nullptr, true);
    TweenSpriteAlpha(&sprite, 0.0f, 1.0f, nullptr, true);
    TweenSpriteRotation(&sprite, 1.0f, 1.0f, nullptr, true);
    EXPECT_TRUE(TweenIsTweening(&sprite));
    // Half the time gives the midpoint of each range. Scale x runs from the initial 1 to 3 and is
    // at 2, and y runs from 10 to 20 and is at 15.
    UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(sprite.GetX(), 50.0f);
    EXPECT_FLOAT_EQ(sprite.GetY(), 15.0f);
    EXPECT_FLOAT_EQ(sprite.GetScaleX(), 2.0f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.5f);
    EXPECT_NEAR(sprite.GetRotation(), 0.5f, 1e-5f);
    UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(sprite.GetX(), 100.0f);
    EXPECT_FLOAT_EQ(sprite.GetScaleY(), 2.0f);
    EXPECT_FLOAT_EQ(sprite.GetAlpha(), 0.0f);
    // A tween that reaches its end stays in the list until the next update, so a step of zero time
    // is needed before the list is clear.
    UpdateAllTweens(0.0f); // the finished tweens are deleted
    EXPECT_FALSE(TweenIsTweening(&sprite));
}

TEST_F(SpriteTweens, ReverseHalfwaySendsTheValueBackToItsStart)
{
    Sprite sprite;
    TweenSpritePosition(&sprite, Vec2(100.0f, 0.0f), 1.0f, nullptr, true);
    UpdateAllTweens(0.0f);
    UpdateAllTweens(0.5f);
    EXPECT_FLOAT_EQ(sprite.GetX(), 50.0f);
    EXPECT_EQ(TweenReverse(&sprite), 1);
    // The ten steps add up to a full second, twice what the way back needs, so this also shows
    // that the value stops at its start and doesn't run past it.
    for (int i = 0; i < 10; ++i) {
        UpdateAllTweens(0.1f);
    }
    EXPECT_FLOAT_EQ(sprite.GetX(), 0.0f);
}

TEST_F(SpriteTweens, DeletedSpriteIsForgottenByItsTweens)
{
    auto* sprite = new Sprite();
    // With the last argument false the test updates and deletes the tween itself.
    GTween* tween = TweenSpriteAlpha(sprite, 0.0f, 1.0f, nullptr, false);
    delete sprite;
    EXPECT_FALSE(tween->HasObject(sprite));
    tween->Update(0.5f); // nothing left to write to
    delete tween;
}

TEST_F(SpriteTweens, AutoKillerDeletesItsSpriteOnceWhenItEnds)
{
    int deaths = 0;
    Sprite layer;
    auto* doomed = new MortalSprite(&deaths);
    layer.AddChild(doomed);
    as::NewSpriteAutoKiller(doomed, 0.5f);
    // 0.3 is short of the 0.5 second delay. The second step reaches 0.6 and ends it.
    UpdateAllTweens(0.3f);
    EXPECT_EQ(deaths, 0);
    UpdateAllTweens(0.3f);
    // A further step of zero time lets the finished tween be cleared away, and the count must
    // still be 1 afterwards.
    UpdateAllTweens(0.0f);
    EXPECT_EQ(deaths, 1);
    EXPECT_TRUE(layer.GetChildren().empty());

    auto* early = new MortalSprite(&deaths);
    as::NewSpriteAutoKiller(early, 0.5f);
    delete early; // someone else deleted it first
    EXPECT_EQ(deaths, 2);
    for (int i = 0; i < 4; ++i) {
        // The steps add up to 1.2 seconds, well past the delay. The killer has to notice that its
        // sprite is gone and must not delete it again.
        UpdateAllTweens(0.3f);
    }
    EXPECT_EQ(deaths, 2);
}

} // namespace
