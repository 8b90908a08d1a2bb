// The flying cells and the light layers reach the screen on Mesa: particles drawn by the world-cell
// sprite behind and in front of the cells (and the glowing ones added by the final pass), read back
// from the screen; the two light layers drawn by the final pass into the light target, read back
// from it; the fog of war darkening the composed frame; the emissive layer drawn into the glow input, read
// back from the glow target.
#include "fixture_world.h"
#include "game_utils/actionscript/render_state.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_cell_sprite.h"
#include "render/cell_sprite_host.h"
#include "render/grid_particle_sprite.h"
#include "render/grid_world_sprite.h"
#include "render/world_post_fx_scene.h"
#include "render_gl_support.h"

#include <gtest/gtest.h>
#include <utility>
#include <vector>

namespace {

using render_test::kHeight;
using render_test::kWidth;

using ParticlesAndLights = render_test::RenderGlTest;

// A one-pixel particle of the colour at (x, y), drawn as a plain quad.
void Fly(std::vector<grid::CellParticle>& list, int x, int y, const kuvo::CColorFloat& color)
{
    grid::CellParticle& p = list.emplace_back();
    p.mX = p.mPrevX = static_cast<float>(x) + 1.0f;
    p.mY = p.mPrevY = static_cast<float>(y) + 1.0f;
    p.mColor = color;
    p.mFlags = 0;
    p.mFlags2 = grid::particle_flags2::kSingleWidth;
}

std::vector<std::uint8_t> ReadScreen()
{
    std::vector<std::uint8_t> screen(static_cast<std::size_t>(kWidth * kHeight * 4));
    glPixelStorei(GL_PACK_ALIGNMENT, 4);
    glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, screen.data());
    return screen;
}

// A 16 x 16 texture with every byte of every pixel set to `value`.
zoru::ITexture* SquareTexture(zoru::IGraphics* graphics, std::uint8_t value)
{
    const std::vector<std::uint8_t> bytes(16 * 16 * 4, value);
    zoru::ITexture* texture = graphics->CreateTexture(16, 16, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetTextureData(texture, bytes.data());
    return texture;
}

// A sprite of the 16 x 16 texture in the layer at (x, 16); the layer owns it.
as::Sprite* AddSquare(as::Sprite& layer, zoru::ITexture* texture, float x)
{
    auto* sprite = new as::Sprite();
    sprite->texture = texture;
    sprite->texture_size = {16.0f, 16.0f};
    sprite->SetPosition(x, 16.0f);
    layer.AddChild(sprite);
    return sprite;
}

gfx_test::Rgba ScreenAt(const std::vector<std::uint8_t>& screen, int x, int y)
{
    return gfx_test::PixelAt(screen, kWidth, x, kHeight - 1 - y); // rows come bottom first
}

TEST_F(ParticlesAndLights, FlyingCellsShowBehindAndInFrontOfTheCellsAndGlowingOnesAreAdded)
{
    MakeRenderer();
    render_test::FixtureWorld fixture(kWidth, kHeight);
    grid::ICell* rock = fixture.Put(10, 10, "rock");
    fixture.Put(30, 20, "rock");
    GridParticles& particles = *fixture.world.GetGridParticles();
    Fly(particles.mParticles, 10, 10, {1.0f, 0.0f, 0.0f, 1.0f}); // behind the rock
    Fly(particles.mParticles, 40, 8, {1.0f, 0.0f, 0.0f, 1.0f});
    Fly(particles.mFrontParticles, 30, 20, {0.0f, 1.0f, 0.0f, 1.0f}); // over the rock
    Fly(particles.mGlowParticles, 50, 30, {0.0f, 0.0f, 1.0f, 1.0f});
    Fly(particles.mParticles, 500, 30, {1.0f, 1.0f, 1.0f, 1.0f}); // out of view

    render::CellSpriteHost sprite_host(*post_fx);
    render::GridWorldSprite cells;
    cells.SetGridWorld(graphics, &fixture.world, &sprite_host);
    grid::ParticleView view;
    view.width = static_cast<float>(kWidth);
    view.height = static_cast<float>(kHeight);
    cells.PrepareParticles(view);
    as::Sprite world_sprite;
    render::WorldPostFxScene scene(world_sprite, cells);
    const render::SkyFogSource sky = render_test::OpenSky();
    render::PostFxFrame frame;
    frame.sky_fog = &sky;
    frame.scene = &scene;
    BeginSceneTargets();
    RenderState state;
    cells.Draw(graphics, 0, state);
    post_fx->FinalPass(cells.GetSecondCellTexture(), frame);
    const std::vector<std::uint8_t> screen = ReadScreen();

    const std::uint32_t rock_color = rock->GetColor();
    const gfx_test::Rgba covered = ScreenAt(screen, 10, 10);
    EXPECT_NEAR(covered.r, static_cast<int>(rock_color & 0xFF), 2);
    EXPECT_NEAR(covered.g, static_cast<int>((rock_color >> 8) & 0xFF), 2);
    struct Expected
    {
        int x, y, r, g, b;
    };
    for (const Expected& e : {Expected{40, 8, 255, 0, 0}, Expected{30, 20, 0, 255, 0},
                              Expected{50, 30, 0, 0, 255}, Expected{41, 8, 0, 0, 0}}) {
        const gfx_test::Rgba pixel = ScreenAt(screen, e.x, e.y);
        EXPECT_NEAR(pixel.r, e.r, 3) << e.x << "," << e.y;
        EXPECT_NEAR(pixel.g, e.g, 3) << e.x << "," << e.y;
        EXPECT_NEAR(pixel.b, e.b, 3) << e.x << "," << e.y;
    }
    // The particle out of view left no quad.
    EXPECT_EQ(particles.GetVertices().sharp_lists[0].end - particles.GetVertices().sharp_lists[0].first, 8);
}

TEST_F(ParticlesAndLights, LightLayersAddColourAndFogHolesAddAlphaInTheLightTarget)
{
    MakeRenderer();
    zoru::ITexture* texture = SquareTexture(graphics, 255);
    as::Sprite world_sprite;
    world_sprite.SetPosition(-8.0f, 0.0f); // the camera: world x 8 is the screen's left edge
    render::GridWorldSprite cells;
    render::WorldPostFxScene scene(world_sprite, cells);
    const auto add = [&](as::Sprite& layer, float x, float alpha) {
        as::Sprite* sprite = AddSquare(layer, texture, x);
        sprite->color[0] = 1.0f;
        sprite->color[1] = 0.5f;
        sprite->color[2] = 0.25f;
        sprite->SetAlpha(alpha);
    };
    add(scene.GetLightLayer(), 8.0f, 1.0f);         // screen x 0..16
    add(scene.GetFogOfWarHoleLayer(), 40.0f, 0.5f); // screen x 32..48

    const render::SkyFogSource sky = render_test::OpenSky();
    render::PostFxFrame frame;
    frame.sky_fog = &sky;
    frame.scene = &scene;
    BeginSceneTargets();
    post_fx->FinalPass(nullptr, frame);

    zoru::IRenderTexture* light = post_fx->GetTarget(render::RenderTarget::kLight);
    const int w = light->GetTexture()->GetWidth();
    const int h = light->GetTexture()->GetHeight();
    ASSERT_EQ(w, kWidth / 4);
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    graphics->ReadRenderTexturePixels(light, pixels.data());
    // Screen rows 16..32 are the light target's rows 4..8 whichever way up it is kept.
    const gfx_test::Rgba lit = gfx_test::PixelAt(pixels, w, 2, 6);
    EXPECT_NEAR(lit.r, 255, 2);
    EXPECT_NEAR(lit.g, 128, 2);
    EXPECT_NEAR(lit.b, 64, 2);
    EXPECT_EQ(lit.a, 0); // lights keep the target's alpha
    const gfx_test::Rgba hole = gfx_test::PixelAt(pixels, w, 10, 6);
    EXPECT_EQ(hole.r + hole.g + hole.b, 0); // holes keep the colour
    EXPECT_NEAR(hole.a, 128, 2);
    const gfx_test::Rgba dark = gfx_test::PixelAt(pixels, w, 6, 6);
    EXPECT_EQ(dark.r + dark.g + dark.b + dark.a, 0);
    graphics->ReleaseTexture(texture);
}

TEST_F(ParticlesAndLights, EmissiveSpritesRaiseTheGlowAndPlainOnesDoNot)
{
    MakeRenderer();
    zoru::ITexture* texture = SquareTexture(graphics, 255);
    zoru::ITexture* no_glow = SquareTexture(graphics, 0);
    as::Sprite world_sprite;
    world_sprite.SetPosition(-8.0f, 0.0f); // the camera: world x 8 is the screen's left edge
    render::GridWorldSprite cells;
    render::WorldPostFxScene scene(world_sprite, cells);
    AddSquare(scene.GetEmissiveLayer(), texture, 8.0f); // screen x 0..16
    AddSquare(world_sprite, texture, 40.0f);            // a plain sprite of the world at screen x 32..48

    const render::SkyFogSource sky = render_test::OpenSky();
    render::PostFxFrame frame;
    frame.sky_fog = &sky;
    frame.scene = &scene;
    BeginSceneTargets();
    RenderState state;
    world_sprite.Draw(graphics, 0, state);
    post_fx->FinalPass(no_glow, frame);

    zoru::IRenderTexture* glow = post_fx->GetTarget(render::RenderTarget::kGlowA);
    const int w = glow->GetTexture()->GetWidth();
    const int h = glow->GetTexture()->GetHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    graphics->ReadRenderTexturePixels(glow, pixels.data());
    // Sampled in the middle of each sprite's rows, whichever way up the target is kept.
    const auto at = [&](int screen_x) {
        return gfx_test::PixelAt(pixels, w, screen_x * w / kWidth, 24 * h / kHeight);
    };
    const gfx_test::Rgba emissive = at(8);
    const gfx_test::Rgba plain = at(40);
    EXPECT_GT(emissive.r + emissive.g + emissive.b, 60);
    EXPECT_EQ(plain.r + plain.g + plain.b, 0);
    graphics->ReleaseTexture(texture);
    graphics->ReleaseTexture(no_glow);
}

// A glowing cell and an emissive sprite both in the top rows of the view glow in the same rows of the
// glow target: the sprite's glow is not mirrored to the bottom of the screen.
TEST_F(ParticlesAndLights, EmissiveGlowLandsInTheRowsOfTheGlowingCellsBesideIt)
{
    MakeRenderer();
    // The glow source's left half glows in its top quarter of rows (its first rows are the view's top).
    std::vector<std::uint8_t> cell_glow(16 * 16 * 4, 0);
    for (int y = 0; y < 4; ++y) {
        for (int x = 0; x < 8; ++x) {
            std::fill_n(cell_glow.begin() + (y * 16 + x) * 4, 4, std::uint8_t{255});
        }
    }
    zoru::ITexture* glow_source = graphics->CreateTexture(16, 16, zoru::TEXTURE_FORMAT::RGBA);
    graphics->SetTextureData(glow_source, cell_glow.data());
    zoru::ITexture* white = SquareTexture(graphics, 255);
    as::Sprite world_sprite;
    render::GridWorldSprite cells;
    render::WorldPostFxScene scene(world_sprite, cells);
    AddSquare(scene.GetEmissiveLayer(), white, 40.0f)->SetPosition(40.0f, 0.0f); // screen 40..56, 0..16

    const render::SkyFogSource sky = render_test::OpenSky();
    render::PostFxFrame frame;
    frame.sky_fog = &sky;
    frame.scene = &scene;
    BeginSceneTargets();
    post_fx->FinalPass(glow_source, frame);

    zoru::IRenderTexture* glow = post_fx->GetTarget(render::RenderTarget::kGlowA);
    const int w = glow->GetTexture()->GetWidth();
    const int h = glow->GetTexture()->GetHeight();
    std::vector<std::uint8_t> pixels(static_cast<std::size_t>(w * h * 4));
    graphics->ReadRenderTexturePixels(glow, pixels.data());
    const auto brightness = [&](int x, int row) {
        const gfx_test::Rgba p = gfx_test::PixelAt(pixels, w, x, row);
        return p.r + p.g + p.b;
    };
    // The row of the cells' glow, whichever way up the target is kept.
    int cell_row = 0;
    for (int row = 0; row < h; ++row) {
        if (brightness(w / 4, row) > brightness(w / 4, cell_row)) {
            cell_row = row;
        }
    }
    ASSERT_GT(brightness(w / 4, cell_row), 300);
    const int sprite_x = 48 * w / kWidth;
    EXPECT_GT(brightness(sprite_x, cell_row), 60);
    EXPECT_EQ(brightness(sprite_x, h - 1 - cell_row), 0);
    graphics->ReleaseTexture(glow_source);
    graphics->ReleaseTexture(white);
}

TEST_F(ParticlesAndLights, FogOfWarDarkensWhatWasNeverSeenWhereDaylightDoesNotReach)
{
    // The rock's red and green under a uniform sky light and fog byte.
    const auto draw = [this](float daylight, std::uint8_t fog) {
        MakeRenderer();
        render_test::FixtureWorld fixture(kWidth, kHeight);
        fixture.Put(10, 10, "rock");
        render::CellSpriteHost sprite_host(*post_fx);
        render::GridWorldSprite cells;
        cells.SetGridWorld(graphics, &fixture.world, &sprite_host);
        as::Sprite world_sprite;
        render::WorldPostFxScene scene(world_sprite, cells);
        render::SkyFogSource sky = render_test::OpenSky();
        sky.sky = [daylight](int, int) { return daylight; };
        sky.fog = [fog](int, int) { return fog; };
        render::PostFxFrame frame;
        frame.sky_fog = &sky;
        frame.scene = &scene;
        BeginSceneTargets();
        RenderState state;
        cells.Draw(graphics, 0, state);
        post_fx->FinalPass(cells.GetSecondCellTexture(), frame);
        const gfx_test::Rgba pixel = ScreenAt(ReadScreen(), 10, 10);
        return std::pair<int, int>(pixel.r, pixel.g);
    };
    const auto [open_r, open_g] = draw(1.0f, 0);
    ASSERT_GT(open_r + open_g, 40) << "the rock shows under the open sky";
    const auto [open_fogged_r, open_fogged_g] = draw(1.0f, 255);
    EXPECT_NEAR(open_fogged_r, open_r, 3) << "the open sky is never fogged";
    EXPECT_NEAR(open_fogged_g, open_g, 3);
    const auto [half_r, half_g] = draw(0.5f, 0);
    const auto [half_fogged_r, half_fogged_g] = draw(0.5f, 255);
    EXPECT_NEAR(half_fogged_r, half_r / 2, 3) << "half the daylight: the fog takes half of what is seen";
    EXPECT_NEAR(half_fogged_g, half_g / 2, 3);
}

} // namespace

namespace {

// With the shadow on, the cells' texture is drawn a pixel right and down in black at a quarter opacity,
// between the back particles and the cells; without it the sprite has no such child.
TEST_F(ParticlesAndLights, TheCellsShadowLiesBetweenTheBackParticlesAndTheCells)
{
    MakeRenderer();
    render_test::FixtureWorld fixture(kWidth, kHeight);
    render::CellSpriteHost sprite_host(*post_fx);
    for (const bool shadow : {false, true}) {
        render::GridWorldSprite cells;
        cells.SetShadow(shadow);
        cells.SetGridWorld(graphics, &fixture.world, &sprite_host);
        const auto& children = cells.GetChildren();
        ASSERT_EQ(children.size(), shadow ? 4u : 3u);
        if (!shadow) {
            continue;
        }
        auto* cast = dynamic_cast<as::Sprite*>(children[1]);
        ASSERT_NE(cast, nullptr);
        EXPECT_EQ(cast->texture, cells.GetCellTexture());
        EXPECT_FLOAT_EQ(cast->GetX(), 1.0f);
        EXPECT_FLOAT_EQ(cast->GetY(), 1.0f);
        EXPECT_EQ(cast->color, (std::vector<float>{0.0f, 0.0f, 0.0f, 0.25f}));
        EXPECT_NE(dynamic_cast<grid::GridCellSprite*>(children[2]), nullptr)
            << "the cells come after their shadow";
    }
}

} // namespace

namespace {

// Every draw hands both particle sprites the integer origin of the cell world's window, and each keeps
// the colour and transform its draw was given: the world sprite's own, composed over the caller's.
TEST_F(ParticlesAndLights, TheParticleSpritesKeepTheWindowsOriginAndTheirLastDrawsContext)
{
    MakeRenderer();
    render_test::FixtureWorld fixture(kWidth, kHeight);
    fixture.world.SetWorldRect({37, 21, kWidth, kHeight});
    render::CellSpriteHost sprite_host(*post_fx);
    render::GridWorldSprite cells;
    cells.SetGridWorld(graphics, &fixture.world, &sprite_host);
    cells.color = {1.0f, 0.5f, 1.0f, 1.0f};
    RenderState state;
    state.color = {0.5f, 1.0f, 1.0f, 1.0f};
    state.transform.position = kuvo::math::CVector2<float>(-5.0f, 3.0f);
    BeginSceneTargets();
    cells.Draw(graphics, 0, state);
    const auto& children = cells.GetChildren();
    for (as::DisplayObjectContainer* child : {children.front(), children.back()}) {
        const auto* particles = dynamic_cast<render::GridParticleSprite*>(child);
        ASSERT_NE(particles, nullptr);
        EXPECT_EQ(particles->GetOffsetX(), 37);
        EXPECT_EQ(particles->GetOffsetY(), 21);
        const RenderState& last = particles->GetLastContext();
        EXPECT_EQ(last.color, (std::vector<float>{0.5f, 0.5f, 1.0f, 1.0f}));
        EXPECT_FLOAT_EQ(last.transform.position.x, 32.0f);
        EXPECT_FLOAT_EQ(last.transform.position.y, 24.0f);
    }
}

} // namespace
