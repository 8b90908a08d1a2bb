#pragma once
// Test doubles for the display list: a texture of a given size, a graphics device that records what
// the sprites ask of it (quads with their positions, texture coordinates and colours, blend modes,
// shaders), and a platform around that device with a file system rooted in a fresh temporary folder,
// installed as the program's platform for the life of the object.

#include "game_utils/actionscript/sprite.h"
#include "utils/logger/logger.h"
#include "utils/xml/xml_file_io.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/xml_file_io_vfs.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/texture_cache.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

namespace as_test {

class FakeTexture final : public zoru::ITexture
{
public:
    FakeTexture(int w, int h, std::string name = "")
    {
        width = w;
        height = h;
        real_width = w;
        real_height = h;
        uv_x1 = 1.0f;
        uv_y1 = 1.0f;
        filename = std::move(name);
    }
    int GetWidth() override { return static_cast<int>(static_cast<float>(width) / external_scale_x); }
    int GetHeight() override { return static_cast<int>(static_cast<float>(height) / external_scale_y); }
    int GetDataWidth() override { return width; }
    int GetDataHeight() override { return height; }
    void SetUVCoords(float x0, float y0, float x1, float y1) override
    {
        uv_x0 = x0;
        uv_y0 = y0;
        uv_x1 = x1;
        uv_y1 = y1;
    }
    void GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max) override
    {
        *out_min = kuvo::math::CVector2<float>(uv_x0, uv_y0);
        *out_max = kuvo::math::CVector2<float>(uv_x1, uv_y1);
    }
    void SetExternalSize(int w, int h) override
    {
        external_scale_x = static_cast<float>(width) / static_cast<float>(w);
        external_scale_y = static_cast<float>(height) / static_cast<float>(h);
    }
    float GetExternalScaleX() override { return external_scale_x; }
    float GetExternalScaleY() override { return external_scale_y; }
    std::string GetFilename() override { return filename; }
    std::uint8_t* GetRawPixelData() override { return nullptr; }
    void DeleteRawPixelData() override {}
};

struct RecordedQuad
{
    zoru::ITexture* texture = nullptr;
    std::vector<zoru::Vertex_PosTexColor> vertices;
    int blend_mode = 0;
    int primitive_type = 0;
    zoru::IShader* shader = nullptr;
};

class RecordingGraphics final : public zoru::IGraphics
{
public:
    zoru::GraphicsVec2 GetInternalSize() override { return internal_size; }
    // The window's display, which the renderer's options are capped to.
    kuvo::math::CVector2<int> GetDisplaySize() override { return {1920, 1080}; }
    void PushBlendMode(int mode) override
    {
        calls.push_back("PushBlendMode " + std::to_string(mode));
        zoru::IGraphics::PushBlendMode(mode);
    }
    void PopBlendMode() override
    {
        calls.push_back("PopBlendMode");
        zoru::IGraphics::PopBlendMode();
    }
    void SetCurrentShader(zoru::IShader* shader) override { current_shader = shader; }
    void SetShaderParameter(zoru::IShader* /*shader*/, const std::string& name, zoru::ITexture* texture,
                            zoru::TEXTURE_FILTERING_MODE mode) override
    {
        calls.push_back("SetShaderParameter " + name + " " + std::to_string(static_cast<int>(mode)) +
                        (texture != nullptr ? " texture" : " null"));
    }
    void SetShaderParameter(zoru::IShader* /*shader*/, const std::string& name,
                            const zoru::GraphicsVec2& value) override
    {
        calls.push_back("SetShaderParameter " + name + " " + std::to_string(static_cast<int>(value.x)) + "x" +
                        std::to_string(static_cast<int>(value.y)));
    }
    void BindTexture(zoru::ITexture* texture) override { bound = texture; }
    void SetTextureWrappingMode(zoru::ITexture* /*texture*/, int mode) override
    {
        wrap_modes.push_back(mode);
    }
    zoru::IShader* CurrentShader() const { return current_shader; }
    void DrawVertices(const zoru::Vertex_PosTexColor* vertices, int num_vertices,
                      const zoru::DrawParams& params) override
    {
        RecordedQuad quad;
        quad.texture = bound;
        quad.vertices.assign(vertices, vertices + num_vertices);
        quad.blend_mode = params.blend_mode;
        quad.primitive_type = params.primitive_type;
        quad.shader = current_shader;
        quads.push_back(quad);
    }
    // Textures "load" when their size is known here; nothing is decoded.
    zoru::ITexture* LoadTexture(const std::string& filename) override
    {
        const auto found = texture_sizes.find(filename);
        if (found == texture_sizes.end()) {
            return nullptr;
        }
        ++loads;
        return new FakeTexture(found->second.first, found->second.second, filename);
    }
    zoru::ITexture* LoadTexture(const std::string& filename, bool /*store_raw_pixel_data*/) override
    {
        return LoadTexture(filename);
    }
    zoru::ITexture* CloneTexture(zoru::ITexture* other) override
    {
        return new FakeTexture(other->width, other->height, other->filename);
    }
    void DestroyTexture(zoru::ITexture* /*texture*/) override {}
    std::uint8_t* ImageLoad(const char* filename, int* out_width, int* out_height, int* out_channels,
                            int requested_channels) override
    {
        return zoru::DecodeImageFile(*zoru::GetImageFileSystem(), filename, out_width, out_height,
                                     out_channels, requested_channels);
    }

    zoru::GraphicsVec2 internal_size{320.0f, 240.0f};
    std::map<std::string, std::pair<int, int>> texture_sizes;
    std::vector<RecordedQuad> quads;
    std::vector<std::string> calls;
    std::vector<int> wrap_modes;
    zoru::ITexture* bound = nullptr;
    int loads = 0;
};

// The program's platform for one test: the recording device and a file system over a fresh
// temporary working folder (the current directory while the object lives).
class TestPlatform final : public zoru::IPlatform
{
public:
    TestPlatform()
    {
        static int counter = 0;
        mFolder = std::filesystem::temp_directory_path() /
                  ("as_tests_" + std::to_string(::getpid()) + "_" + std::to_string(counter++));
        std::filesystem::create_directories(mFolder);
        mOldDirectory = std::filesystem::current_path();
        std::filesystem::current_path(mFolder);
        mFileSystem = std::make_unique<zoru::FileSystem>();
        mPreviousXmlIO = &kuvo::GetXmlFileIO();
        zoru::InstallXmlFileIO(*mFileSystem);
        mPreviousFileSystem = zoru::GetPlatformFileSystem();
        zoru::SetPlatformFileSystem(mFileSystem.get());
        zoru::ReleaseTextureCache();
        mPrevious = zoru::IPlatform::SetInstance(this);
    }
    ~TestPlatform() override
    {
        zoru::ReleaseTextureCache();
        zoru::IPlatform::SetInstance(mPrevious);
        kuvo::SetXmlFileIO(mPreviousXmlIO);
        zoru::SetPlatformFileSystem(mPreviousFileSystem);
        mFileSystem.reset();
        std::filesystem::current_path(mOldDirectory);
        zoru::FileSystem::CaptureWorkingDirectory(); // the base is every file system's
        std::error_code ignored;
        std::filesystem::remove_all(mFolder, ignored);
    }
    TestPlatform(const TestPlatform&) = delete;
    TestPlatform& operator=(const TestPlatform&) = delete;

    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return &graphics; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return mFileSystem.get(); }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return ""; }
    int GetFrameNum() override { return frame_number; }
    // A fixed clock and seed, so that code which reads them runs the same in every test.
    double GetTime() override { return 0.0; }
    std::uint32_t GetRandomSeed() override { return 1u; }

    // Writes a file under the working folder, making its folders.
    void WriteFile(const std::string& relative, const std::string& bytes) const
    {
        const std::filesystem::path path = mFolder / relative;
        std::filesystem::create_directories(path.parent_path());
        std::ofstream(path, std::ios::binary) << bytes;
    }
    std::filesystem::path Folder() const { return mFolder; }

    RecordingGraphics graphics;
    int frame_number = 7;

private:
    std::filesystem::path mFolder;
    std::filesystem::path mOldDirectory;
    std::unique_ptr<zoru::FileSystem> mFileSystem;
    zoru::IPlatform* mPrevious = nullptr;
    kuvo::IXmlFileIO* mPreviousXmlIO = nullptr;
    zoru::FileSystem* mPreviousFileSystem = nullptr;
};

// A sprite with a fake texture of w x h pixels (the test owns the texture).
inline std::unique_ptr<FakeTexture> GiveTexture(as::Sprite& sprite, int w, int h)
{
    auto texture = std::make_unique<FakeTexture>(w, h);
    sprite.texture = texture.get();
    sprite.texture_size = as::Vec2(static_cast<float>(w), static_cast<float>(h));
    return texture;
}

} // namespace as_test
