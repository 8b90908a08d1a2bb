#pragma once
// The game's shader programs: one fixed table of seventeen programs, each a vertex and a fragment file
// under "data/shaders/", built in four variants that differ only in two lines removed from the
// fragment text ("#define PIXEL_ART_FILTER" and "#define HIQ"), so that the quality and pixel-art
// options switch variants without compiling anything.
//
// ShaderTable owns the 68 shader objects (GPU); Load recompiles them in place, so a holder of a shader
// object sees the new code without asking again. The renderer installs its table as the current one;
// GetRenderModeTableEntry and GetTextureFilterMode answer from it for drawing code anywhere. Main
// thread only.

#include "render/render_options.h"
#include "zoru/graphics_types.h"

#include <array>
#include <string>

namespace zoru {
class IGraphics;
class IShader;
} // namespace zoru

namespace render {

constexpr int kProgramCount = 17;

// Program indices, in table order.
namespace PROGRAM {
constexpr int SPRITE_DEFAULT = 0;
constexpr int SPRITE_CELLGRID = 1;
constexpr int SPRITE_CELLGRID_PREPROCESSED = 2;
constexpr int SPRITE_SMOOTH = 3;
constexpr int SPRITE_INVISIBLE = 4;
constexpr int SPRITE_DAMAGE_HIGHLIGHT = 5;
constexpr int SPRITE_DAMAGE_CRITICAL_HIT_HIGHLIGHT = 6;
constexpr int SPRITE_WAND_SHOT = 7;
constexpr int SPRITE_STAINS = 8;
constexpr int SPRITE_STAINS_NO_FADE = 9;
constexpr int PROCESS_CELLGRID_EXPAND_COLORS = 10;
constexpr int POST_GLOW1 = 11;
constexpr int POST_GLOW2 = 12;
constexpr int POST_FINAL = 13;
constexpr int POST_CELL_RES_BLIT = 14;
constexpr int SKY_GRADIENT = 15;
constexpr int IMGUI_TEXT = 16;
} // namespace PROGRAM

struct ProgramFiles
{
    const char* vertex;
    const char* fragment;
};

// The files of program `index` (0..16).
const ProgramFiles& GetProgramFiles(int index);

// Removes every occurrence of `text` (a plain replacement, not a line match: the rest of the line stays).
std::string RemoveAll(std::string source, const std::string& text);

// The variant of an option set: quality row and half.
struct ShaderVariant
{
    bool high_quality = true;
    bool pixel_art_filter = false; // the second half, which keeps "#define PIXEL_ART_FILTER"
};

// The variant and filter mode the options select.
ShaderVariant SelectVariant(const RenderOptions& options);
zoru::TEXTURE_FILTERING_MODE SelectFilterMode(const RenderOptions& options);

class ShaderTable
{
public:
    ShaderTable() = default;
    ShaderTable(const ShaderTable&) = delete;
    ShaderTable& operator=(const ShaderTable&) = delete;

    // Creates the 68 empty shader objects.
    void Create(zoru::IGraphics* graphics);
    // Deletes them.
    void Release();
    // Logs "Loading shaders..", reads every program's files (a missing file gives an empty text) and
    // compiles all four variants of each; then the table counts as loaded.
    void Load(zoru::IGraphics* graphics);
    // Chooses the variant and the texture filter mode from the options.
    void Select(const RenderOptions& options);

    // The selected variant of program `index`; null before the first load and for indices outside 0..16.
    zoru::IShader* Get(int index) const;
    // Any variant of program `index`; null before the first load.
    zoru::IShader* GetVariant(const ShaderVariant& variant, int index) const;
    zoru::TEXTURE_FILTERING_MODE GetFilterMode() const { return mFilterMode; }
    bool IsLoaded() const { return mLoaded; }

private:
    static int Slot(const ShaderVariant& variant);

    // Rows: low quality first half, low second, high first, high second.
    std::array<std::array<zoru::IShader*, kProgramCount>, 4> mShaders{};
    ShaderVariant mSelected;
    zoru::TEXTURE_FILTERING_MODE mFilterMode = zoru::TEXTURE_FILTERING_MODE::LINEAR;
    bool mLoaded = false;
};

// The current table (the renderer's); null uninstalls.
void SetCurrentShaderTable(const ShaderTable* table);
// The selected variant of program `index` of the current table; null when none is loaded.
zoru::IShader* GetRenderModeTableEntry(int index);
// 1 (linear) or 2 (nearest): how sprite and cell drawing that follows the pixel-art option filters.
int GetTextureFilterMode();

} // namespace render
