#pragma once
// Tests that draw through the renderer on Mesa: the drawing test fixture of the graphics device, with
// the repository's shader files copied into the fresh working folder, and a renderer made there.

#include "render/post_fx.h"
#include "render_test_support.h"
#include "utils/logger/logger.h"
#include "zoru/desktop/shader_opengl.h"
#include "zoru/gfx_test_support.h"

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <unistd.h>

namespace render_test {

// The drawing tests' window and back buffer: the graphics device fixture's small window.
inline constexpr int kWidth = 64;
inline constexpr int kHeight = 48;

// The log written to a file of its own while the object lives.
class ScopedLog
{
public:
    ScopedLog()
    {
        mOld = Logger::GetFileName();
        mPath = std::filesystem::temp_directory_path() /
                ("tolvek_render_log_" + std::to_string(::getpid()) + ".txt");
        std::filesystem::remove(mPath);
        Logger::SetFileName(mPath.string());
    }
    ~ScopedLog()
    {
        Logger::SetFileName(mOld);
        std::filesystem::remove(mPath);
    }
    ScopedLog(const ScopedLog&) = delete;
    ScopedLog& operator=(const ScopedLog&) = delete;
    // What was logged since the last call.
    std::string TakeLog()
    {
        std::ifstream in(mPath, std::ios::binary);
        const std::string all{std::istreambuf_iterator<char>(in), {}};
        const std::string fresh = all.substr(std::min(mRead, all.size()));
        mRead = all.size();
        return fresh;
    }

private:
    std::string mOld;
    std::filesystem::path mPath;
    std::size_t mRead = 0;
};

class RenderGlTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        gfx_test::GfxTest::SetUp();
        SetTextureFlags(false, true); // as the game sets the device
        std::filesystem::create_directories("data/shaders");
        for (const auto& entry :
             std::filesystem::directory_iterator(std::string(TOLVEK_DATA_DIR) + "/shaders")) {
            if (entry.is_regular_file() && entry.path().extension() != ".png") {
                std::filesystem::copy_file(entry.path(), "data/shaders" / entry.path().filename());
            }
        }
        host.options.backbuffer_width = kWidth;
        host.options.backbuffer_height = kHeight;
        host.options.DEBUG_DISABLE_POSTFX_DITHERING = true;
    }
    void TearDown() override
    {
        post_fx.reset();
        gfx_test::GfxTest::TearDown();
    }
    void MakeRenderer() { post_fx = std::make_unique<render::PostFx>(graphics, &host); }
    // Rendering begun and both scene targets started, as a frame does before its cells and final pass.
    void BeginSceneTargets()
    {
        graphics->BeginRendering();
        post_fx->BeginBackground();
        post_fx->BeginForeground(true);
    }

    FakeHost host;
    std::unique_ptr<render::PostFx> post_fx;
};

} // namespace render_test
