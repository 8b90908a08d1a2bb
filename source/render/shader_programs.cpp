#include "render/shader_programs.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"

#include <algorithm>

namespace render {

namespace {

constexpr char kHiq[] = "#define HIQ";
constexpr char kPixelArtFilter[] = "#define PIXEL_ART_FILTER";
constexpr char kScreenEffects[] = "#define SCREEN_EFFECTS";
constexpr char kLights[] = "#define LIGHTS";
constexpr char kGrading[] = "#define GRADING";
constexpr char kAdditiveOverlay[] = "#define ADDITIVE_OVERLAY";
constexpr char kParticles[] = "#define PARTICLES";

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

const ShaderTable* gCurrentTable = nullptr;

} // namespace

const ProgramFiles& GetProgramFiles(int index)
{
    return kPrograms[index];
}

std::string RemoveAll(std::string source, const std::string& text)
{
    for (std::size_t at = source.find(text); at != std::string::npos; at = source.find(text, at)) {
        source.erase(at, text.size());
    }
    return source;
}

ShaderVariant SelectVariant(const RenderOptions& options)
{
    ShaderVariant variant;
    variant.high_quality = !options.rendering_low_quality;
    variant.pixel_art_filter = options.rendering_pixel_art_antialiasing && !options.rendering_low_resolution;
    return variant;
}

zoru::TEXTURE_FILTERING_MODE SelectFilterMode(const RenderOptions& options)
{
    return SelectVariant(options).pixel_art_filter ? zoru::TEXTURE_FILTERING_MODE::LINEAR
                                                   : zoru::TEXTURE_FILTERING_MODE::NEAREST;
}

int ShaderTable::Slot(const ShaderVariant& variant)
{
    return (variant.high_quality ? 2 : 0) + (variant.pixel_art_filter ? 1 : 0);
}

void ShaderTable::Create(zoru::IGraphics* graphics)
{
    Release();
    for (auto& row : mShaders) {
        for (zoru::IShader*& shader : row) {
            shader = graphics->CreateShader();
        }
    }
    for (zoru::IShader*& shader : mGlowWithoutParticles) {
        shader = graphics->CreateShader();
    }
    for (auto& row : mPlainComposition) {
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
    for (zoru::IShader*& shader : mGlowWithoutParticles) {
        delete shader;
        shader = nullptr;
    }
    for (auto& row : mPlainComposition) {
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

// The driver's log goes to standard error; the log names the files, so that a mod whose shader does not
// build learns which one draws without a shader (the fixed-function path) until it is mended.
void ReportUnbuiltVariants(zoru::IGraphics* graphics, const ProgramFiles& files,
                           const std::array<zoru::IShader*, 4>& rows)
{
    const int unbuilt =
        static_cast<int>(std::count_if(rows.begin(), rows.end(), [graphics](zoru::IShader* shader) {
            return shader && !graphics->IsShaderCompiled(shader);
        }));
    if (unbuilt > 0) {
        logger_error
            << "Shader program " << files.vertex << " + " << files.fragment << ": " << unbuilt
            << " of 4 variants did not compile or link (the driver's log is on standard error); they "
               "draw without a shader\n";
    }
}

// The composition without its screen effects, once for each set of features, in the rows' order.
void LoadPlainCompositions(zoru::IGraphics* graphics, const std::string& vertex, const std::string& fragment,
                           const std::array<std::array<zoru::IShader*, kCompositionFeatureSets>, 4>& programs)
{
    const std::string plain = RemoveAll(fragment, kScreenEffects);
    for (int index = 0; index < kCompositionFeatureSets; ++index) {
        const CompositionFeatures features{(index & 1) != 0, (index & 2) != 0, (index & 4) != 0};
        std::string text = plain;
        text = features.lights ? text : RemoveAll(text, kLights);
        text = features.grading ? text : RemoveAll(text, kGrading);
        text = features.additive ? text : RemoveAll(text, kAdditiveOverlay);
        std::array<zoru::IShader*, 4> rows{};
        for (std::size_t row = 0; row < rows.size(); ++row) {
            rows[row] = programs[row][static_cast<std::size_t>(index)];
        }
        LoadVariants(graphics, vertex, text, rows);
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
        ReportUnbuiltVariants(graphics, kPrograms[index], rows);
        if (index == PROGRAM::POST_FINAL) {
            LoadPlainCompositions(graphics, vertex, fragment, mPlainComposition);
        }
        if (index == PROGRAM::POST_GLOW2) {
            LoadVariants(graphics, vertex, RemoveAll(fragment, kParticles), mGlowWithoutParticles);
        }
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
    if (!mLoaded || index < 0 || index >= kProgramCount) {
        return nullptr;
    }
    return mShaders[Slot(variant)][index];
}

zoru::IShader* ShaderTable::GetPlainComposition(const CompositionFeatures& features) const
{
    if (!mLoaded) {
        return nullptr;
    }
    return mPlainComposition[static_cast<std::size_t>(Slot(mSelected))]
                            [static_cast<std::size_t>(features.Index())];
}

zoru::IShader* ShaderTable::GetGlowAccumulation(bool particles) const
{
    if (!mLoaded) {
        return nullptr;
    }
    return particles ? Get(PROGRAM::POST_GLOW2)
                     : mGlowWithoutParticles[static_cast<std::size_t>(Slot(mSelected))];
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
