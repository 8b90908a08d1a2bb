// The world frame on screen: the sky and parallax background at a fixed time of day, a fixture
// world's cells and two sprites of the render list at depths 0.5 (behind the cells) and -0.5 (in front),
// drawn in the frame's order for a fixed number of frames and composed by the final pass. The screen
// must match our committed golden image within a small per-pixel tolerance, and two runs must give the
// same image. With TOLVEK_WRITE_GOLDEN set the test writes the image it drew as the new golden one.
#include "fixture_world.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render/background_renderer.h"
#include "render/cell_sprite_host.h"
#include "render/grid_world_sprite.h"
#include "render/world_frame.h"
#include "render_gl_support.h"
#include "utils/random/random.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <memory>
#include <stb/stb_image.h>
#include <vector>

namespace {

using render_test::kHeight;
using render_test::kWidth;
constexpr int kFrames = 4;
constexpr int kTolerance = 3;
const std::string kGolden = std::string(TOLVEK_TEST_DATA) + "/world_frame_golden.png";

class ShaderTableHost final : public ISpriteRenderListHost
{
public:
    explicit ShaderTableHost(render::PostFx& post_fx) : mPostFx(post_fx) {}
    int GetFrameNumber() override { return 0; }
    zoru::IShader* GetProgram(int index) override { return mPostFx.GetShaders().Get(index); }
    int GetDefaultFilterMode() override { return static_cast<int>(mPostFx.GetShaders().GetFilterMode()); }

private:
    render::PostFx& mPostFx;
};

class GoldenFrame : public render_test::RenderGlTest
{
protected:
    void SetUp() override
    {
        render_test::RenderGlTest::SetUp();
        host.options.backbuffer_width = kWidth;
        host.options.backbuffer_height = kHeight;
        const std::filesystem::path data = TOLVEK_DATA_DIR;
        std::filesystem::copy(data / "weather_gfx", "data/weather_gfx");
        std::filesystem::create_directories("data/global");
        std::filesystem::copy_file(data / "global/weather_config.xml", "data/global/weather_config.xml");
    }

    // A solid square sprite of one colour (the texture is the test's).
    std::unique_ptr<as::Sprite> MakeSquare(std::uint8_t r, std::uint8_t g, std::uint8_t b, float x, float y)
    {
        std::vector<std::uint8_t> pixels;
        for (int i = 0; i < 10 * 10; ++i) {
            pixels.insert(pixels.end(), {r, g, b, 255});
        }
        zoru::ITexture* texture = graphics->CreateTexture(10, 10, zoru::TEXTURE_FORMAT::RGBA);
        graphics->SetTextureData(texture, pixels.data());
        textures.push_back(texture);
        auto sprite = std::make_unique<as::Sprite>();
        sprite->texture = texture;
        sprite->texture_size = as::Vec2(10.0f, 10.0f);
        sprite->SetPosition(x, y);
        return sprite;
    }

    // The screen after the frames, rows from the top.
    std::vector<std::uint8_t> DrawFrames()
    {
        SeedEngineRandom(1234);
        MakeRenderer();
        render_test::FixtureWorld fixture(kWidth, kHeight);
        for (int x = 0; x < kWidth; ++x) {
            for (int y = 36 - (x / 8) % 3; y < kHeight; ++y) {
                fixture.Put(x, y, y < 40 ? "sand" : "rock");
            }
        }
        render::CellSpriteHost cell_host(*post_fx);
        render::GridWorldSprite cells;
        cells.SetGridWorld(graphics, &fixture.world, &cell_host);
        render::BackgroundRenderer background(graphics, kWidth, 427);
        render::BackgroundWeather weather;
        weather.time_of_day = 0.4f;
        weather.sunset_alpha_target = 1.0f;
        background.Update(weather, background.GetState());

        ShaderTableHost list_host(*post_fx);
        SpriteRenderList list;
        list.SetHost(&list_host);
        const std::unique_ptr<as::Sprite> behind = MakeSquare(220, 40, 40, 20.0f, 30.0f);
        const std::unique_ptr<as::Sprite> front = MakeSquare(40, 60, 220, 40.0f, 30.0f);
        list.Add(&cells, 0.0f);
        list.Add(behind.get(), 0.5f);
        list.Add(front.get(), -0.5f);
        as::Sprite container;
        as::Sprite background_container;
        as::Sprite special;
        as::Sprite top;
        const render::WorldFrameLayers layers{&container, &background_container, &special, &list, &top};
        render::WorldFrameInput input;
        input.camera_y = -200.0f;
        input.background.sky_gradient = post_fx->GetShaders().Get(render::PROGRAM::SKY_GRADIENT);
        input.background.pixel_art = post_fx->GetShaders().Get(render::PROGRAM::SPRITE_DEFAULT);
        input.background.internal_height = static_cast<float>(kHeight);
        input.glow_source = cells.GetSecondCellTexture();
        const render::SkyFogSource sky = render_test::OpenSky();
        render::PostFxFrame frame;
        frame.sky_fog = &sky;
        for (int i = 0; i < kFrames; ++i) {
            graphics->BeginRendering();
            frame.frame_number = i;
            render::DrawWorldFrame(graphics, post_fx.get(), &background, layers, input, frame);
        }
        std::vector<std::uint8_t> bottom_up(static_cast<std::size_t>(kWidth * kHeight * 4));
        glPixelStorei(GL_PACK_ALIGNMENT, 4);
        glReadPixels(0, 0, kWidth, kHeight, GL_RGBA, GL_UNSIGNED_BYTE, bottom_up.data());
        for (zoru::ITexture* texture : textures) {
            graphics->ReleaseTexture(texture);
        }
        textures.clear();
        post_fx.reset();
        std::vector<std::uint8_t> screen;
        for (int y = kHeight - 1; y >= 0; --y) {
            const auto row = bottom_up.begin() + static_cast<std::ptrdiff_t>(y) * kWidth * 4;
            screen.insert(screen.end(), row, row + kWidth * 4);
        }
        return screen;
    }

    std::vector<zoru::ITexture*> textures;
};

TEST_F(GoldenFrame, WorldFrameMatchesTheGoldenImageAndRepeatsExactly)
{
    const std::vector<std::uint8_t> first = DrawFrames();
    const std::vector<std::uint8_t> second = DrawFrames();
    EXPECT_EQ(first, second);
    // The sprite behind shows above the ground and is covered by the cells; the one in front covers them.
    const auto at = [&](int x, int y) { return gfx_test::PixelAt(first, kWidth, x, y); };
    EXPECT_GT(at(22, 31).r, at(22, 31).b + 80);
    EXPECT_GT(at(22, 38).g, at(22, 31).g + 40) << at(22, 38).r << "," << at(22, 38).g << "," << at(22, 38).b;
    EXPECT_GT(at(44, 38).b, at(44, 38).r + 80);
    if (std::getenv("TOLVEK_WRITE_GOLDEN") != nullptr) {
        gfx_test::WritePng(kGolden.c_str(), kWidth, kHeight, 4, first);
    }
    int w = 0;
    int h = 0;
    int channels = 0;
    std::uint8_t* golden = stbi_load(kGolden.c_str(), &w, &h, &channels, 4);
    ASSERT_NE(golden, nullptr) << kGolden;
    ASSERT_EQ(w, kWidth);
    ASSERT_EQ(h, kHeight);
    int worst = 0;
    for (std::size_t i = 0; i < first.size(); ++i) {
        worst = std::max(worst, std::abs(static_cast<int>(first[i]) - static_cast<int>(golden[i])));
    }
    stbi_image_free(golden);
    EXPECT_LE(worst, kTolerance);
}

} // namespace
