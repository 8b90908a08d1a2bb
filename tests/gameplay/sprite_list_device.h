/*
 * Keeps shader and texture state between calls and copies it into a record at each draw, so a test
 * can see what was in force for a quad. Enables, disables, parameters and draws also append text
 * to the log, which lets a test compare their exact order. Clear empties the records between two
 * draws but leaves the enabled program and the bound texture as they were.
 */
#pragma once
// A graphics device for render-list tests: it records which program is in use for each quad drawn,
// the shader parameters set, and every enable and disable, as one ordered log.

#include "zoru/igraphics.h"

#include <map>
#include <string>
#include <vector>

namespace sprite_list_test {

class FakeProgram final : public zoru::IShader
{
public:
    explicit FakeProgram(int program_index) : index(program_index) {}
    int index;
};

struct DrawnQuad
{
    zoru::ITexture* texture = nullptr;
    // Null when no program was enabled at the draw.
    const FakeProgram* program = nullptr;
    float x = 0.0f;
    float y = 0.0f;
};

class ListDevice final : public zoru::IGraphics
{
public:
    zoru::GraphicsVec2 GetInternalSize() override { return {640.0f, 480.0f}; }
    void EnableShader(zoru::IShader* shader) override
    {
        // The cast is unchecked and the next line reads index, so the shader must be a non-null
        // FakeProgram.
        enabled = static_cast<FakeProgram*>(shader);
        log.push_back("enable " + std::to_string(enabled->index));
    }
    void DisableShader(zoru::IShader* /*shader*/) override
    {
        enabled = nullptr;
        log.push_back("disable");
    }
    void SetCurrentShader(zoru::IShader* shader) override { current_shader = shader; }
    void SetShaderParameter(zoru::IShader*, const std::string& name, zoru::ITexture* texture,
                            zoru::TEXTURE_FILTERING_MODE mode) override
    {
        textures[name] = texture;
        log.push_back(name + " filter " + std::to_string(static_cast<int>(mode)));
    }
    void SetShaderParameter(zoru::IShader*, const std::string& name, const float* values4) override
    {
        // Only the first of the four values is logged, with six decimals: 0.25 gives "0.250000".
        log.push_back(name + " " + std::to_string(values4[0]));
    }
    void SetShaderParameter(zoru::IShader*, const std::string& name, const zoru::GraphicsVec2& value) override
    {
        log.push_back(name + " " + std::to_string(static_cast<int>(value.x)) + "x" +
                      std::to_string(static_cast<int>(value.y)));
    }
    void BindTexture(zoru::ITexture* texture) override { bound = texture; }
    void DrawVertices(const zoru::Vertex_PosTexColor* vertices, int /*count*/,
                      const zoru::DrawParams&) override
    {
        // The first vertex alone gives the quad's position, so at least one is needed.
        quads.push_back({bound, enabled, vertices[0].x, vertices[0].y});
        log.push_back("draw");
    }
    void Clear()
    {
        quads.clear();
        log.clear();
        textures.clear();
    }

    FakeProgram* enabled = nullptr;
    zoru::ITexture* bound = nullptr;
    std::vector<DrawnQuad> quads;
    std::vector<std::string> log;
    std::map<std::string, zoru::ITexture*> textures;
};

} // namespace sprite_list_test
