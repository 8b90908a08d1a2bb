#pragma once
// Helpers for the tests that draw: a headless platform with an open OpenGL device, run inside a fresh
// temporary working directory (fixture images are written there by the tests themselves), PNG writing and
// pixel reading.

#include "platform_test_support.h"
#include "zoru/desktop/graphics_opengl.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iapplication.h"
#include "zoru/igraphics.h"

#include <cstdint>
#include <cstdlib>
#include <epoxy/gl.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <stb/stb_image_write.h>
#include <string>
#include <unistd.h>
#include <vector>

namespace gfx_test {

class IdleApp : public zoru::IApplication
{
public:
    void Update(float) override {}
};

// A fresh temporary working directory, entered for the object's life.
class TempWorkingDir
{
public:
    TempWorkingDir()
    {
        const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
        const std::string name = std::string("tolvek_gfx_") + test->test_suite_name() + "_" + test->name() +
                                 "_" + std::to_string(::getpid());
        mFolder = std::filesystem::temp_directory_path() / name;
        std::filesystem::remove_all(mFolder);
        std::filesystem::create_directories(mFolder);
        mPrevious = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
    }
    ~TempWorkingDir()
    {
        std::error_code ignored;
        std::filesystem::current_path(mPrevious, ignored);
        // The platform made here took this folder as every file system's working directory.
        zoru::FileSystem::CaptureWorkingDirectory();
        std::filesystem::remove_all(mFolder, ignored);
    }
    TempWorkingDir(const TempWorkingDir&) = delete;
    TempWorkingDir& operator=(const TempWorkingDir&) = delete;

private:
    std::filesystem::path mFolder;
    std::filesystem::path mPrevious;
};

// A 64 x 48 window, internal size the same, in a fresh working directory.
class GfxTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        config = zoru_test::SmallConfig();
        platform->Init(&app, config.graphics_settings, &config);
        graphics = dynamic_cast<zoru::GraphicsOpenGL*>(platform->GetGraphics());
        ASSERT_NE(graphics, nullptr);
    }

    // The device's settings with the two texture flags changed.
    void SetTextureFlags(bool power_of_two, bool fix_alpha)
    {
        GraphicsSettings settings = graphics->GetGraphicsSettings();
        settings.textures_resize_to_power_of_two = power_of_two;
        settings.textures_fix_alpha_channel = fix_alpha;
        graphics->SetGraphicsSettings(settings);
    }

    TempWorkingDir folder;
    zoru_test::ScopedPlatform<> platform;
    zoru::AppConfig config;
    IdleApp app;
    zoru::GraphicsOpenGL* graphics = nullptr;
};

// Writes a PNG straight to disk (relative to the working directory).
inline void WritePng(const std::string& name, int w, int h, int channels,
                     const std::vector<std::uint8_t>& pixels)
{
    ASSERT_EQ(static_cast<int>(pixels.size()), w * h * channels);
    ASSERT_NE(stbi_write_png(name.c_str(), w, h, channels, pixels.data(), w * channels), 0);
}

// The RGBA pixel (x, y) of a render texture's read-back (rows from the bottom).
struct Rgba
{
    int r, g, b, a;
};
inline Rgba PixelAt(const std::vector<std::uint8_t>& rgba, int width, int x, int y)
{
    const std::size_t i = (static_cast<std::size_t>(y) * width + x) * 4;
    return {rgba[i], rgba[i + 1], rgba[i + 2], rgba[i + 3]};
}

} // namespace gfx_test
