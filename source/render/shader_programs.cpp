/*
 * Turns the fixed list of shader files into compiled programs and hands drawing code the one that
 * fits the render options. Create makes the empty shader objects, Load reads the sources and
 * compiles each program's variants, and Select records which variant Get returns. Create has to
 * come before Load, because Load fills only objects that exist; Select may run at any time, as it
 * compiles nothing. The free functions reach the table through one global pointer, which is
 * installed separately.
 */
#include "render/shader_programs.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace render {

namespace {

// Both strings must match the shader text to the character: a define spaced differently would stay
// in all four variants.
constexpr char kHiq[] = "#define HIQ";
constexpr char kPixelArtFilter[] = "#define PIXEL_ART_FILTER";

// Rows are in the order of the PROGRAM constants, which index this array directly, so an entry
// moved here has to move there too.
constexpr ProgramFiles kPrograms[kProgramCount] = {
    {"data/shaders/default.vert", "data/shaders/sprite_default.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_cellgrid.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_cellgrid_preprocessed.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_smooth.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_invisible.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_damage_highlight.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_damage_critical_hit_highlight.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_wand_shot.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_stains.frag"},
    {"data/shaders/default.vert", "data/shaders/sprite_stains_no_fade.frag"},
    {"data/shaders/default.vert", "data/shaders/process_cellgrid_expand_colors.frag"},
    {"data/shaders/default.vert", "data/shaders/post_glow1.frag"},
    {"data/shaders/default.vert", "data/shaders/post_glow2.frag"},
    {"data/shaders/post_final.vert", "data/shaders/post_final.frag"},
    {"data/shaders/default.vert", "data/shaders/post_cell_res_blit.frag"},
    {"data/shaders/default.vert", "data/shaders/sky_gradient.frag"},
    {"data/shaders/default.vert", "data/shaders/imgui_text.frag"},
};

// Borrowed, not owned: uninstall a table before it is destroyed.
const ShaderTable* gCurrentTable = nullptr;

} // namespace

const ProgramFiles& GetProgramFiles(int index)
{
    return kPrograms[index];
}

std::string RemoveAll(std::string source, const std::string& text)
{
    // The search resumes where the text was cut, so repeats that follow directly are found. `text`
    // must not be empty, since an empty match would be found at the same place forever.
    for (std::size_t at = source.find(text); at != std::string::npos; at = source.find(text, at)) {
        source.erase(at, text.size());
    }
    return source;
}

ShaderVariant SelectVariant(const RenderOptions& options)
{
    ShaderVariant variant;
    variant.high_quality = !options.rendering_low_quality;
    // Low resolution turns the pixel-art filter off even when its option is on.
    variant.pixel_art_filter = options.rendering_pixel_art_antialiasing && !options.rendering_low_resolution;
    return variant;
}

zoru::TEXTURE_FILTERING_MODE SelectFilterMode(const RenderOptions& options)
{
    // Derived from the variant, so linear sampling and the filter define are switched together.
    return SelectVariant(options).pixel_art_filter ? zoru::TEXTURE_FILTERING_MODE::LINEAR
                                                   : zoru::TEXTURE_FILTERING_MODE::NEAREST;
}

int ShaderTable::Slot(const ShaderVariant& variant)
{
    // Low quality with the filter gives 0 + 1 = 1, high quality without it 2 + 0 = 2; LoadVariants
    // lists its texts in this same order.
    return (variant.high_quality ? 2 : 0) + (variant.pixel_art_filter ? 1 : 0);
}

void ShaderTable::Create(zoru::IGraphics* graphics)
{
    // Frees the objects of an earlier Create, which would leak when overwritten.
    Release();
    for (auto& row : mShaders) {
        for (zoru::IShader*& shader : row) {
            shader = graphics->CreateShader();
        }
    }
}

void ShaderTable::Release()
{
    for (auto& row : mShaders) {
        for (zoru::IShader*& shader : row) {
            delete shader;
            shader = nullptr;
        }
    }
    mLoaded = false;
}

namespace {

// The four variants of one program, in row order.
void LoadVariants(zoru::IGraphics* graphics, const std::string& vertex, const std::string& fragment,
                  const std::array<zoru::IShader*, 4>& rows)
{
    const std::string without_filter = RemoveAll(fragment, kPixelArtFilter);
    const std::string texts[4] = {RemoveAll(without_filter, kHiq), RemoveAll(fragment, kHiq), without_filter,
                                  fragment};
    for (std::size_t row = 0; row < rows.size(); ++row) {
        if (rows[row]) {
            graphics->InitShaderFromString(rows[row], vertex, texts[row]);
        }
    }
}

} // namespace

void ShaderTable::Load(zoru::IGraphics* graphics)
{
    logger << "Loading shaders..\n";
    for (int index = 0; index < kProgramCount; ++index) {
        std::string vertex;
        std::string fragment;
        zoru::ReadFileToString(kPrograms[index].vertex, vertex);
        zoru::ReadFileToString(kPrograms[index].fragment, fragment);
        std::array<zoru::IShader*, 4> rows{};
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = mShaders[row][static_cast<std::size_t>(index)];
        }
        LoadVariants(graphics, vertex, fragment, rows);
    }
    mLoaded = true;
}

void ShaderTable::Select(const RenderOptions& options)
{
    mSelected = SelectVariant(options);
    mFilterMode = SelectFilterMode(options);
}

zoru::IShader* ShaderTable::Get(int index) const
{
    return GetVariant(mSelected, index);
}

zoru::IShader* ShaderTable::GetVariant(const ShaderVariant& variant, int index) const
{
    // Before a load the objects may exist but hold no program, hence the flag is tested and not
    // just the pointer.
    if (!mLoaded || index < 0 || index >= kProgramCount) {
        return nullptr;
    }
    return mShaders[Slot(variant)][index];
}

void SetCurrentShaderTable(const ShaderTable* table)
{
    gCurrentTable = table;
}

zoru::IShader* GetRenderModeTableEntry(int index)
{
    return gCurrentTable ? gCurrentTable->Get(index) : nullptr;
}

int GetTextureFilterMode()
{
    return static_cast<int>(gCurrentTable ? gCurrentTable->GetFilterMode()
                                          : zoru::TEXTURE_FILTERING_MODE::LINEAR);
}

} // namespace render
