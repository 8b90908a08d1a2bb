/*
 * Lets renderer tests run without a window or a GPU by keeping what the renderer asks for instead
 * of drawing it. RecordingDevice hands out FakeRenderTexture and FakeShader objects and notes
 * calls in two ways: lists that grow in call order, and maps that hold the last value set under a
 * name. It never empties the lists itself, apart from popping its target stack, so a test clears
 * them between frames. FakeHost answers the renderer's questions about options and flags from
 * plain fields that a test can change at any time.
 */
#pragma once
// Test doubles for the renderer: a graphics device that records what the renderer asks of it (render
// targets with their sizes, uniforms by name, blits, shader texts, draws), and a host with settable
// options and an in-memory flag set.

#include "as/as_test_support.h"
#include "render/render_options.h"
#include "zoru/igraphics.h"
#include "zoru/irender_texture.h"

#include <array>
#include <gtest/gtest.h>
#include <map>
#include <memory>
#include <set>
#include <string>
#include <vector>

namespace render_test {

// The texture is a member, so the pointer from GetTexture is valid only until the target is
// destroyed.
class FakeRenderTexture final : public zoru::IRenderTexture
{
public:
    FakeRenderTexture(int w, int h, zoru::TEXTURE_FILTERING_MODE mode) : texture(w, h), filter(mode) {}
    zoru::ITexture* GetTexture() override { return &texture; }
    as_test::FakeTexture texture;
    zoru::TEXTURE_FILTERING_MODE filter;
};

class FakeShader final : public zoru::IShader
{
public:
    std::string vertex;
    std::string fragment;
    int compiles = 0;
};

class RecordingDevice final : public zoru::IGraphics
{
public:
    // [SECTION] Sizes
    zoru::GraphicsVec2 GetInternalSize() override { return internal_size; }
    zoru::GraphicsVec2 GetWindowSize() override { return window_size; }
    // Stored in the order of SetInternalRect (left, right, bottom, top), so 1280 by 720 becomes
    // {0, 1280, 720, 0}. The size reported by GetInternalSize does not change.
    void SetInternalSize(float width, float height) override { projections.push_back({0, width, height, 0}); }
    void SetInternalRect(float left, float right, float bottom, float top) override
    {
        projections.push_back({left, right, bottom, top});
    }

    // [SECTION] Textures and targets
    zoru::ITexture* CreateTexture(int width, int height, zoru::TEXTURE_FORMAT /*format*/) override
    {
        return new as_test::FakeTexture(width, height);
    }
    void SetTextureData(zoru::ITexture* /*texture*/, const std::uint8_t* /*pixels*/) override { ++uploads; }
    void SetTextureFilteringMode(zoru::ITexture* /*texture*/, zoru::TEXTURE_FILTERING_MODE /*mode*/) override
    {
    }
    void SetTextureWrappingMode(zoru::ITexture* /*texture*/, int /*mode*/) override {}
    zoru::ITexture* LoadTexture(const std::string& filename) override
    {
        return loadable.count(filename) ? new as_test::FakeTexture(4, 4, filename) : nullptr;
    }
    zoru::ITexture* LoadTexture(const std::string& filename, bool /*store*/) override
    {
        return LoadTexture(filename);
    }
    void DestroyTexture(zoru::ITexture* /*texture*/) override {}
    zoru::IRenderTexture* CreateRenderTexture(int width, int height,
                                              zoru::TEXTURE_FILTERING_MODE mode) override
    {
        // Goes up here and down in DestroyRenderTexture, so it reads zero once every target made
        // has been given back. The created list keeps the sizes even after that.
        ++live_targets;
        created.push_back({width, height});
        return new FakeRenderTexture(width, height, mode);
    }
    void DestroyRenderTexture(zoru::IRenderTexture* target) override
    {
        --live_targets;
        delete target;
    }
    void BeginRenderingToTexture(zoru::IRenderTexture* target, bool clear, bool /*depth*/, float, float,
                                 float, float) override
    {
        stack.push_back(target);
        // Only the clear flag gets into the text: "Begin clear" or plain "Begin". A search for one
        // exact text therefore does not count the other.
        calls.push_back(std::string("Begin") + (clear ? " clear" : ""));
    }
    void EndRenderingToTexture(zoru::IRenderTexture* target) override
    {
        // EXPECT records a failure but does not stop, so the check below is still needed: back()
        // on an empty vector is undefined.
        EXPECT_FALSE(stack.empty());
        if (!stack.empty()) {
            // Targets have to be ended innermost first. On a mismatch the top entry is popped all
            // the same, so later calls can still be followed.
            EXPECT_EQ(stack.back(), target);
            stack.pop_back();
        }
        calls.push_back("End");
    }
    void BlitRenderTexture(zoru::IRenderTexture* /*from*/, zoru::IRenderTexture* to,
                           zoru::TEXTURE_FILTERING_MODE /*mode*/) override
    {
        blits.push_back(to);
    }

    // [SECTION] Shaders
    zoru::IShader* CreateShader() override
    {
        ++created_shaders;
        return new FakeShader();
    }
    void InitShaderFromString(zoru::IShader* shader, const std::string& vertex,
                              const std::string& fragment) override
    {
        // The cast holds only for shaders that came from CreateShader of this device.
        auto* fake = static_cast<FakeShader*>(shader);
        fake->vertex = vertex;
        fake->fragment = fragment;
        // Counts builds of this one shader, so giving it new texts again shows as 2 or more, while
        // created_shaders stays the same.
        ++fake->compiles;
    }
    // Any text builds here: the device records texts, it compiles none.
    bool IsShaderCompiled(zoru::IShader*) override { return true; }
    void SetCurrentShader(zoru::IShader* shader) override { current_shader = shader; }
    void SetShaderParameter(zoru::IShader*, const std::string& name, zoru::ITexture* texture,
                            zoru::TEXTURE_FILTERING_MODE mode) override
    {
        // Keyed by name alone, not by shader: when two programs set the same name, the later one
        // is what a test reads.
        textures[name] = {texture, static_cast<int>(mode)};
    }
    void SetShaderParameter(zoru::IShader*, const std::string& name, float x, float y, float z,
                            float w) override
    {
        uniforms[name] = {x, y, z, w};
    }
    void SetShaderParameter(zoru::IShader*, const std::string& name, const zoru::GraphicsVec2& value) override
    {
        // Shorter values are filled up with zeros, so every uniform is read as four floats
        // whichever overload set it.
        uniforms[name] = {value.x, value.y, 0.0f, 0.0f};
    }
    void SetShaderParameter(zoru::IShader*, const std::string& name, float value) override
    {
        uniforms[name] = {value, 0.0f, 0.0f, 0.0f};
    }

    // [SECTION] Drawing
    void DrawVertices(const zoru::Vertex_PosTex4Tex2Color* v, int n, const zoru::DrawParams&) override
    {
        // The vertices are copied, so they can be checked after the caller's array is gone.
        three_set_quads.emplace_back(v, v + n);
        // Added together with the quad, so entry i is the shader of quad i as long as a test
        // clears both lists or neither.
        three_set_shaders.push_back(current_shader);
    }
    void DrawVertices(const zoru::Vertex_PosTex4Color*, int, const zoru::DrawParams&) override { ++draws; }
    void DrawVertices(const zoru::Vertex_PosTexColor* v, int n, const zoru::DrawParams&) override
    {
        one_set_quads.emplace_back(v, v + n);
    }
    void DrawVertices(const zoru::Vertex_PosColor* v, int n, const zoru::DrawParams& params) override
    {
        colour_batches.emplace_back(v, v + n);
        colour_batch_params.push_back(params);
    }
    void BindTexture(zoru::ITexture*) override {}
    void PushBlendMode(int mode) override
    {
        calls.push_back("PushBlendMode " + std::to_string(mode));
        // Noted first, then passed on to the base class, so its own handling of blend modes still
        // runs.
        zoru::IGraphics::PushBlendMode(mode);
    }
    void PopBlendMode() override
    {
        calls.push_back("PopBlendMode");
        zoru::IGraphics::PopBlendMode();
    }

    // The sizes and offsets that the tests expect are worked out from this 1280 by 720, so
    // changing it changes those numbers.
    zoru::GraphicsVec2 internal_size{1280.0f, 720.0f};
    zoru::GraphicsVec2 window_size{1280.0f, 720.0f};
    std::set<std::string> loadable;
    std::vector<std::pair<int, int>> created;
    std::vector<zoru::IRenderTexture*> stack;
    std::vector<zoru::IRenderTexture*> blits;
    std::vector<std::string> calls;
    std::vector<std::array<float, 4>> projections;
    std::map<std::string, std::array<float, 4>> uniforms;
    std::map<std::string, std::pair<zoru::ITexture*, int>> textures;
    std::vector<std::vector<zoru::Vertex_PosTex4Tex2Color>> three_set_quads;
    std::vector<zoru::IShader*> three_set_shaders; // current at each three-set quad
    std::vector<std::vector<zoru::Vertex_PosTexColor>> one_set_quads;
    std::vector<std::vector<zoru::Vertex_PosColor>> colour_batches;
    std::vector<zoru::DrawParams> colour_batch_params;
    int live_targets = 0;
    int created_shaders = 0;
    int uploads = 0;
    int draws = 0;
};

class FakeHost final : public render::IRenderHost
{
public:
    // Returned by value: the renderer gets a copy and sees a later change only when it asks again.
    render::RenderOptions GetOptions() override { return options; }
    void SetReplayRecorder(bool enabled, unsigned int budget) override
    {
        // Written into the same options that GetOptions returns, so the new recorder settings are
        // seen by the test and by the renderer's next query.
        options.replay_recorder_enabled = enabled;
        options.replay_recorder_max_budget_mb = budget;
        ++recorder_resets;
    }
    bool HasFlag(const std::string& name) override { return flags.count(name) != 0; }
    void AddFlag(const std::string& name) override
    {
        flags.insert(name);
        // Counts calls, not flags: adding one name twice leaves one entry in the set but raises
        // this by 2. It also keeps its value after the flag is removed.
        ++flags_added;
    }
    bool RemoveFlag(const std::string& name) override
    {
        // The flag stays in the set on this path, as it would when a removal really fails.
        if (removal_fails) {
            return false;
        }
        // Erasing a name that is not there does nothing, and the call still reports success.
        flags.erase(name);
        return true;
    }

    render::RenderOptions options;
    std::set<std::string> flags;
    bool removal_fails = false;
    int recorder_resets = 0;
    int flags_added = 0;
};

} // namespace render_test
