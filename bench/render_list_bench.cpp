// The sprite render list: 5,000 textured sprites drawn through the list on a device that only counts
// quads, once with the order already sorted and once with one depth changed every frame (a full
// re-sort), beside a baseline that draws the same sprites one by one without the list.
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 5000;

class CountingTexture final : public zoru::ITexture
{
public:
    CountingTexture()
    {
        // Texture and real size agree at 8 x 8 and the UVs run to 1, so a sprite covers the whole
        // texture with no padding.
        width = height = real_width = real_height = 8;
        uv_x1 = uv_y1 = 1.0f;
    }
    int GetWidth() override { return width; }
    int GetHeight() override { return height; }
    int GetDataWidth() override { return width; }
    int GetDataHeight() override { return height; }
    void GetUVCoords(kuvo::math::CVector2<float>* out_min, kuvo::math::CVector2<float>* out_max) override
    {
        *out_min = kuvo::math::CVector2<float>(0.0f, 0.0f);
        *out_max = kuvo::math::CVector2<float>(1.0f, 1.0f);
    }
    float GetExternalScaleX() override { return 1.0f; }
    float GetExternalScaleY() override { return 1.0f; }
    std::string GetFilename() override { return {}; }
    std::uint8_t* GetRawPixelData() override { return nullptr; }
    void DeleteRawPixelData() override {}
};

class CountingDevice final : public zoru::IGraphics
{
public:
    zoru::GraphicsVec2 GetInternalSize() override { return {1280.0f, 720.0f}; }
    void EnableShader(zoru::IShader*) override {}
    void DisableShader(zoru::IShader*) override {}
    // The inherited field keeps the shader, so code that reads it back finds the last one set.
    void SetCurrentShader(zoru::IShader* shader) override { current_shader = shader; }
    void SetShaderParameter(zoru::IShader*, const std::string&, zoru::ITexture*,
                            zoru::TEXTURE_FILTERING_MODE) override
    {
    }
    void SetShaderParameter(zoru::IShader*, const std::string&, const zoru::GraphicsVec2&) override {}
    void BindTexture(zoru::ITexture*) override {}
    // Counts calls, whatever their vertex count: a call that carried several quads would still add
    // one.
    void DrawVertices(const zoru::Vertex_PosTexColor*, int, const zoru::DrawParams&) override { ++quads; }
    long quads = 0;
};

class BenchPlatform final : public zoru::IPlatform
{
public:
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int) override { return {}; }
    int GetFrameNum() override { return 0; }
};

class NullProgram final : public zoru::IShader
{
};

class BenchHost final : public ISpriteRenderListHost
{
public:
    int GetFrameNumber() override { return 0; }
    // Every id gives the same program, so sprites never differ by shader.
    zoru::IShader* GetProgram(int) override { return &program; }
    int GetDefaultFilterMode() override { return 2; }
    NullProgram program;
};

// Sprites spread over the screen at depths that the list must reorder.
struct SpriteSet
{
    // The list gets raw pointers while `sprites` owns the objects, so the sprites must stay alive
    // for as long as the list is drawn.
    SpriteSet()
    {
        previous = zoru::IPlatform::SetInstance(&platform);
        sprites.reserve(kSprites);
        for (int i = 0; i < kSprites; ++i) {
            auto sprite = std::make_unique<as::Sprite>();
            sprite->texture = &texture;
            sprite->texture_size = as::Vec2(8.0f, 8.0f);
            // 160 columns of 8 pixels fill the 1280 pixel width; sprite 161 lands at (8, 8).
            sprite->SetPosition(static_cast<float>(i % 160) * 8.0f, static_cast<float>(i / 160) * 8.0f);
            // 7919 shares no factor with 5000, so the remainders are all different and no two
            // sprites start at equal depth. Sprite 1 gets 2919 / 5000 = 0.5838 and sprite 2 gets
            // 838 / 5000 = 0.1676.
            list.Add(sprite.get(), static_cast<float>((i * 7919) % kSprites) / kSprites);
            sprites.push_back(std::move(sprite));
        }
        list.SetHost(&host);
    }
    // Runs before the members are destroyed, so the global instance never points at a dead
    // `platform`.
    ~SpriteSet() { zoru::IPlatform::SetInstance(previous); }

    BenchPlatform platform;
    zoru::IPlatform* previous = nullptr;
    CountingTexture texture;
    CountingDevice device;
    BenchHost host;
    SpriteRenderList list;
    std::vector<std::unique_ptr<as::Sprite>> sprites;
};

void BM_SpritesDrawnOneByOne(benchmark::State& state)
{
    SpriteSet set;
    RenderState context;
    for (auto _ : state) {
        // Goes in creation order and ignores depth; the set's list is filled but not drawn here.
        for (const auto& sprite : set.sprites) {
            sprite->Draw(&set.device, 0, context);
        }
    }
    benchmark::DoNotOptimize(set.device.quads);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_SpritesDrawnOneByOne);

void BM_RenderListDrawSorted(benchmark::State& state)
{
    SpriteSet set;
    // This untimed draw takes the first sort, which would otherwise fall into the first timed
    // frame.
    set.list.Draw(&set.device, kuvo::math::CXForm<float>(), RenderState());
    for (auto _ : state) {
        set.list.Draw(&set.device, kuvo::math::CXForm<float>(), RenderState());
    }
    benchmark::DoNotOptimize(set.device.quads);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RenderListDrawSorted);

void BM_RenderListDrawWithResort(benchmark::State& state)
{
    SpriteSet set;
    int frame = 0;
    for (auto _ : state) {
        // One entry changes depth each frame: the next draw sorts the whole list.
        set.list.SetDepth(frame % kSprites, static_cast<float>(frame % 97) / 97.0f);
        ++frame;
        set.list.Draw(&set.device, kuvo::math::CXForm<float>(), RenderState());
    }
    benchmark::DoNotOptimize(set.device.quads);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_RenderListDrawWithResort);

} // namespace
