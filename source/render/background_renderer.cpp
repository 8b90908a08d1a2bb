/*
 * Draws a layered, weather-driven scrolling backdrop of sky, sunset, clouds, mountains, storm
 * clouds and stars. Construction loads the settings, textures and colour curves and scatters the
 * stars. After that, Update turns the current weather into per-layer colours and offsets in a
 * BackgroundState, and Draw reads that state from the back layer to the front. A layer's number
 * ties the parts together: the same index picks its source entry, colour curve, state and special
 * cases in drawing. Update indexes the state's layers directly, so a state has to go through
 * InitState first. The helpers at the end read colour curves from an image or write an image with
 * blended key colours.
 */
#include "render/background_renderer.h"

#include "game_utils/actionscript/render_state.h"
#include "reflection/xml_file.h"
#include "render/gl_wrap_modes.h"
#include "render/render_utils.h"
#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>

namespace render {

namespace {

constexpr char kSettingsFile[] = "data/global/weather_config.xml";
constexpr char kColorsFile[] = "data/weather_gfx/parallax_colors.bmp";
// Below one step of an 8-bit channel the storm is not drawn at all.
constexpr float kMinStormAlpha = 1.0f / 255.0f;

// The position in kLayers is the layer's number. InitState, Update, DrawLayer, DrawMovingLayer and
// kDrawOrder use those numbers literally, so moving an entry means changing them too.
struct LayerSource
{
    // Null marks a layer without an image. LoadTextures still sets its divisor and wind factor,
    // and its texture is not loaded.
    const char* texture;
    // Camera travel is divided by this, so a larger value makes a layer look further away: 100
    // units of camera movement shift it by 2 texels at 50 and by 5 at 20.
    float divisor;
    // Wind factor as a multiple of the one random wind draw g, scaled by 50 / divisor.
    bool windy;
};

// The file names are as the shipped images are named.
const std::array<LayerSource, kBackgroundLayerCount> kLayers = {{
    {"data/weather_gfx/weather_background.png", 1.0f, false},
    {"data/weather_gfx/parallax_background.png", 1.0f, false},
    {"data/weather_gfx/parallax_sunset_line.png", 1.0f, false},
    {"data/weather_gfx/parallax_clounds_01.png", 50.0f, true},
    {"data/weather_gfx/parallax_clounds_02.png", 30.0f, true},
    {"data/weather_gfx/parallax_mountains_layer_01.png", 25.0f, false},
    {"data/weather_gfx/parallax_mountains_layer_02.png", 25.0f, false},
    {"data/weather_gfx/parallax_mountains_02.png", 40.0f, false},
    {"data/weather_gfx/storm_clouds_01.png", 20.0f, true},
    {"data/weather_gfx/storm_clouds_02.png", 35.0f, true},
    {"data/weather_gfx/storm_clouds_03.png", 45.0f, true},
    {nullptr, 1.0f, false},
}};

// Later layers cover earlier ones.
const std::vector<int> kDrawOrder = {0, 1, 2, 11, 3, 10, 7, 4, 9, 6, 5, 8};

constexpr BackgroundColor kBlack{0.0f, 0.0f, 0.0f, 1.0f};
constexpr BackgroundColor kWhite{1.0f, 1.0f, 1.0f, 1.0f};

// The clamp has to come before the cast, because converting an out-of-range float to an unsigned
// byte is undefined. The fraction is dropped, so 0.5 gives 127.
std::uint8_t Byte(float value)
{
    return static_cast<std::uint8_t>(std::clamp(value, 0.0f, 1.0f) * 255.0f);
}

GraphicsColor AsGraphicsColor(const BackgroundColor& color)
{
    return GraphicsColor(color[0], color[1], color[2], color[3]);
}

// Maps the source rectangle (texels) onto the destination rectangle (screen pixels).
void DrawBackgroundQuad(zoru::IGraphics* graphics, const BackgroundLayer& layer, const RectF& source,
                        const RectF& target, const BackgroundColor& color)
{
    const zoru::GraphicsVec2 coords[4] = {{source.x, source.y},
                                          {source.x, source.y + source.h},
                                          {source.x + source.w, source.y},
                                          {source.x + source.w, source.y + source.h}};
    // When no texel is transparent and the tint has full alpha, ordinary alpha blending would
    // yield the source colour anyway, so overwriting the target looks the same. The flag is kept
    // so that the push and the pop stay paired.
    const bool replaces = layer.opaque && color[3] >= 1.0f;
    if (replaces) {
        graphics->PushBlendMode(zoru::BLEND_MODE::OPAQUE);
    }
    graphics->DrawTexturedRectUV(layer.texture, {target.x, target.y}, {target.w, target.h}, coords,
                                 AsGraphicsColor(color));
    if (replaces) {
        graphics->PopBlendMode();
    }
}

// The rows holding every texel of alpha above 0; a file that cannot be read leaves the rows unknown.
void FindVisibleRows(const char* file_name, BackgroundLayer& layer)
{
    zoru::FileSystem* files = zoru::GetImageFileSystem();
    int width = 0;
    int height = 0;
    std::uint8_t* pixels =
        files != nullptr ? zoru::DecodeImageFile(*files, file_name, &width, &height, nullptr, 4) : nullptr;
    if (pixels == nullptr) {
        return;
    }
    // These starting values describe an image with no visible row: top is past the last row and
    // end, which is exclusive, is 0. In an 8-row image with texels showing in rows 2 and 5, they
    // finish as 2 and 6.
    int top = height;
    int end = 0;
    bool opaque = width > 0 && height > 0;
    for (int y = 0; y < height; ++y) {
        const std::uint8_t* row = pixels + static_cast<std::size_t>(y) * static_cast<std::size_t>(width) * 4;
        for (int x = 0; x < width; ++x) {
            opaque = opaque && row[x * 4 + 3] == 255;
            // The second test lets a row be recorded once, at its first visible texel. The scan
            // still goes on along the row because the opaque flag depends on every texel.
            if (row[x * 4 + 3] != 0 && end != y + 1) {
                top = std::min(top, y);
                end = y + 1;
            }
        }
    }
    std::free(pixels);
    // In a fully transparent image top is still the height, so this brings it down to 0. The empty
    // range 0 to 0 then makes TrimToVisibleRows report that there is nothing to draw.
    layer.visible_top = std::min(top, end);
    layer.visible_end = end;
    layer.opaque = opaque;
}

// With a null program the current shader is left as it is. Otherwise the program stays bound on
// return, and the caller has to reset it after drawing.
void BindPixelArtProgram(zoru::IGraphics* graphics, zoru::IShader* program, zoru::ITexture* texture)
{
    if (program == nullptr) {
        return;
    }
    graphics->SetCurrentShader(program);
    graphics->SetShaderParameter(program, "tex", texture, graphics->GetDefaultTextureFilteringMode());
    graphics->SetShaderParameter(program, "tex_size",
                                 zoru::GraphicsVec2(static_cast<float>(texture->GetDataWidth()),
                                                    static_cast<float>(texture->GetDataHeight())));
}

} // namespace

// [SECTION] Set-up

BackgroundRenderer::BackgroundRenderer(zoru::IGraphics* graphics, int internal_width, int virtual_width)
    : mGraphics(graphics)
{
    KUVO_ASSERT(internal_width != 0);
    // The virtual width is the divisor of mScale below, so zero cannot be accepted.
    KUVO_ASSERT(virtual_width != 0);
    mScreenSize = static_cast<float>(internal_width);
    mVirtualSize = static_cast<float>(virtual_width);
    // Both sizes must be set before this call, since PlaceStars spreads the stars by mVirtualSize.
    // Set-up does not read mScale, which is why it can follow.
    InitWeather(graphics);
    mScale = mScreenSize / mVirtualSize;
}

BackgroundRenderer::~BackgroundRenderer()
{
    // Textures are released through the pointer given to the constructor, so the graphics object
    // has to outlive the renderer.
    for (BackgroundLayer& layer : mLayers) {
        mGraphics->ReleaseTexture(layer.texture);
    }
}

// The settings come first because InitState reads them. The first colour row is used twice, so the
// image needs one row fewer than there are layers for Update to find a curve for each of them.
void BackgroundRenderer::InitWeather(zoru::IGraphics* graphics)
{
    mSettings = std::make_unique<ConfigParallaxBackground>();
    LoadXmlFile(*mSettings, kSettingsFile);
    LoadTextures(graphics);
    mDrawOrder = kDrawOrder;
    LoadSkyColors(kColorsFile, kSkyColorRowStep, mCurves);
    if (!mCurves.empty()) {
        // The sky and the gradient layer share the first row.
        mCurves.insert(mCurves.begin(), mCurves.front());
    }
    PlaceStars();
    InitState(mState);
}

void BackgroundRenderer::LoadTextures(zoru::IGraphics* graphics)
{
    mLayers.resize(kBackgroundLayerCount);
    // One draw is shared by the windy layers, so their speeds differ between runs but keep the
    // same ratios. A draw of 1.2 gives factors of 1.2 at divisor 50, 2.0 at 30 and 3.0 at 20.
    const float g = RandomFloat(1.0f, 1.5f);
    for (int i = 0; i < kBackgroundLayerCount; ++i) {
        const LayerSource& source = kLayers[static_cast<std::size_t>(i)];
        BackgroundLayer& layer = mLayers[static_cast<std::size_t>(i)];
        layer.divisor = source.divisor;
        layer.wind_factor = source.windy ? g * 50.0f / source.divisor : 0.0f;
        if (source.texture == nullptr) {
            continue;
        }
        layer.texture = graphics->LoadTexture(source.texture);
        if (layer.texture != nullptr) {
            graphics->SetTextureWrappingMode(layer.texture, kWrapRepeat);
            FindVisibleRows(source.texture, layer);
        }
    }
}

void BackgroundRenderer::PlaceStars()
{
    mStars.resize(kMaxBackgroundStars);
    // Stars are spread a third of the size beyond each edge, so that turning the field brings in
    // more stars instead of bare corners. A virtual size of 300 gives positions from about -100 to
    // 400.
    const float margin = mVirtualSize * 0.333f;
    for (BackgroundStar& star : mStars) {
        star.x = RandomFloat(-margin, mVirtualSize + margin);
        star.y = RandomFloat(-margin, mVirtualSize + margin);
        star.brightness = RandomFloat(0.0f, 1.0f);
    }
    // Four vertices per star are reserved once, so DrawStars can refill the buffer without
    // allocating.
    mStarVertices.reserve(static_cast<std::size_t>(kMaxBackgroundStars) * 4);
}

void BackgroundRenderer::InitState(BackgroundState& state) const
{
    state.layers.resize(kBackgroundLayerCount);
    // Layers 8 to 10 are the storm clouds. This height is a starting value that Update replaces
    // with one derived from the rain.
    for (int storm = 8; storm <= 10; ++storm) {
        state.layers[static_cast<std::size_t>(storm)].offset_y = 100.0f;
    }
    const ConfigParallaxBackground& s = *mSettings;
    // The two cloud layers start at random heights within their configured ranges, and Update then
    // eases them towards the weather's targets.
    state.layers[3].offset_y = RandomFloat(s.clouds_01_offset_y_min, s.clouds_01_offset_y_max);
    state.layers[4].offset_y = RandomFloat(s.clouds_02_offset_y_min, s.clouds_02_offset_y_max);
    state.layers[7].offset_y = s.mountains_02_offset_y;
    state.layers[5].offset_y = s.mountains_01_offset_y;
    state.layers[6].offset_y = s.mountains_01_offset_y;
    state.layers[1].color[3] = s.gradient_sky_alpha;
    state.layers[2].color[3] = s.sunset_alpha;
}

// [SECTION] Weather

BackgroundColor CurveColorAt(const ColorCurve& curve, float time_of_day)
{
    const int n = static_cast<int>(curve.size());
    // The day is stretched over the gaps between samples, so time 1 lands exactly on the last one.
    // With 5 samples, time 0.3 gives 1.2: sample 1 plus a fifth of the way to sample 2.
    const float l = static_cast<float>(n - 1) * time_of_day;
    const int m = static_cast<int>(l);
    // This also catches an empty curve, for which no index is valid.
    if (m < 0 || m >= n) {
        return kBlack;
    }
    BackgroundColor color = curve[static_cast<std::size_t>(m)];
    const float fraction = l - static_cast<float>(m);
    // The last sample has no successor, so it is used unblended.
    if (fraction != 0.0f && m + 1 < n) {
        const BackgroundColor& next = curve[static_cast<std::size_t>(m + 1)];
        for (std::size_t c = 0; c < 4; ++c) {
            color[c] += fraction * (next[c] - color[c]);
        }
    }
    return color;
}

// Advances the state by one step. Wind and cloud easing are applied per call with no elapsed time,
// so their speed follows how often this runs.
void BackgroundRenderer::Update(const BackgroundWeather& weather, BackgroundState& state) const
{
    const std::size_t layer_count = std::min(state.layers.size(), mLayers.size());
    for (std::size_t i = 0; i < layer_count; ++i) {
        // Missing curves leave the whole step undone: an unreadable colour image keeps the sky black.
        if (i >= mCurves.size()) {
            return;
        }
        // The curves built by LoadSkyColors carry alpha 1, so this overwrites the alpha from the
        // previous step. The alpha assignments further down must therefore come after it.
        state.layers[i].color = CurveColorAt(mCurves[i], weather.time_of_day);
    }
    for (std::size_t i = 0; i < layer_count; ++i) {
        state.layers[i].offset_x -= weather.wind * mLayers[i].wind_factor;
    }
    const ConfigParallaxBackground& s = *mSettings;
    // In debug mode the configured heights are applied again on each step, so edited settings show
    // up in a state that already exists. The easing below still moves the clouds away from them
    // within the same step.
    if (s.debug) {
        state.layers[3].offset_y = s.clouds_01_offset_y_min;
        state.layers[4].offset_y = s.clouds_02_offset_y_min;
        state.layers[7].offset_y = s.mountains_02_offset_y;
        state.layers[5].offset_y = s.mountains_01_offset_y;
        state.layers[6].offset_y = s.mountains_01_offset_y;
        state.layers[1].color[3] = s.gradient_sky_alpha;
    }
    // Each step closes a fixed share of the remaining distance. With a coefficient of 0.1 and a
    // target of 100, a cloud at 0 moves to 10, then to 19.
    state.layers[3].offset_y += (weather.clouds_01_target - state.layers[3].offset_y) * s.cloud_coeff;
    state.layers[4].offset_y += (weather.clouds_02_target - state.layers[4].offset_y) * s.cloud_coeff;
    const float rain = std::clamp(weather.rain, 0.0f, 1.0f);
    const float position = s.storm_clouds_pos_y_0 + (s.storm_clouds_pos_y_1 - s.storm_clouds_pos_y_0) * rain;
    // Rain blends linearly between the two configured alphas: from 0 to 0.8, rain of 0.5 gives
    // 0.4. Alphas too faint to show become exactly 0, which makes Draw skip the storm layers.
    float alpha = s.storm_alpha_0 + (s.storm_alpha_1 - s.storm_alpha_0) * rain;
    if (alpha < kMinStormAlpha) {
        alpha = 0.0f;
    }
    for (std::size_t storm = 8; storm <= 10; ++storm) {
        state.layers[storm].offset_y = position;
        state.layers[storm].color[3] = alpha;
    }
    state.layers[1].color[3] = weather.gradient_sky_alpha_target;
    state.layers[2].color[3] = weather.sunset_alpha_target;
}

// [SECTION] Drawing

void BackgroundRenderer::Draw(zoru::IGraphics* graphics, const BackgroundState& state,
                              const BackgroundDrawSetup& setup)
{
    KUVO_ASSERT(setup.internal_height != 0.0f);
    for (int index : mDrawOrder) {
        if (static_cast<std::size_t>(index) >= state.layers.size()) {
            continue;
        }
        BackgroundColor color = state.layers[static_cast<std::size_t>(index)].color;
        // This test precedes the lightning colours, which have alpha 1. Otherwise a flash would
        // reveal layers that are meant to be hidden, such as storm clouds in dry weather.
        if (color[3] <= 0.0f) {
            continue;
        }
        if (state.lightning) {
            // Each layer flickers on its own.
            color = RandomInRange(0, 100) < 50 ? kBlack : kWhite;
        }
        DrawLayer(graphics, index, color, state, setup);
    }
}

void BackgroundRenderer::DrawLayer(zoru::IGraphics* graphics, int index, const BackgroundColor& color,
                                   const BackgroundState& state, const BackgroundDrawSetup& setup)
{
    // Stars are handled before the texture check because they are drawn from vertices. The red
    // channel of the layer's colour serves as their overall alpha, so its curve fades them in and
    // out, and a black lightning flash hides them.
    if (index == kBackgroundStarLayer) {
        DrawStars(graphics, state, color[0]);
        return;
    }
    zoru::ITexture* texture = mLayers[static_cast<std::size_t>(index)].texture;
    if (texture == nullptr) {
        return;
    }
    if (index >= 3) {
        DrawMovingLayer(graphics, index, color, state, setup);
        return;
    }
    // In gradient mode layer 1 is left out even if no gradient program was supplied. Layer 0 then
    // falls back to its texture.
    if (index == 1 && setup.gradient) {
        return;
    }
    const bool gradient_program = index == 0 && setup.gradient && setup.sky_gradient != nullptr;
    RectF source{0.0f, 0.0f, mVirtualSize, mVirtualSize};
    RectF target{0.0f, 0.0f, mScreenSize, mScreenSize};
    // The gradient program draws its own colours, whatever the texture holds.
    if (!gradient_program && !TrimToVisibleRows(mLayers[static_cast<std::size_t>(index)], source, target)) {
        return;
    }
    if (gradient_program) {
        graphics->SetCurrentShader(setup.sky_gradient);
    }
    DrawBackgroundQuad(graphics, mLayers[static_cast<std::size_t>(index)], source, target, color);
    // The shader is reset so that the layers drawn next do not inherit the gradient program.
    if (gradient_program) {
        graphics->SetCurrentShader(nullptr);
    }
}

void BackgroundRenderer::DrawMovingLayer(zoru::IGraphics* graphics, int index, const BackgroundColor& color,
                                         const BackgroundState& state, const BackgroundDrawSetup& setup)
{
    const BackgroundLayer& layer = mLayers[static_cast<std::size_t>(index)];
    const BackgroundLayerState& layer_state = state.layers[static_cast<std::size_t>(index)];
    const float texture_height = static_cast<float>(layer.texture->GetHeight());
    // The horizontal offset may grow without limit in either direction, since the repeat wrapping
    // set in LoadTextures tiles the texture.
    const float x = layer_state.offset_x - state.camera_x / layer.divisor;
    // The sign is flipped, so a larger offset moves the layer up the screen. With a scale of 2 and
    // both the camera and the parallax offset at 0, an offset of 30 gives y = -60.
    float y =
        -((layer_state.offset_y - state.camera_y / layer.divisor + mSettings->parallax_offset_y) * mScale);
    // Storm layers hang from the top of the screen, while layers 3 to 7 are held to the bottom.
    // For those, a 256-pixel texture at scale 1 on a screen 180 high cannot go above y = -76.
    const bool storm = index >= 8;
    RectF source{x, 1.0f, mVirtualSize, mVirtualSize - 1.0f};
    RectF target{0.0f, 0.0f, mScreenSize, mScreenSize};
    if (storm) {
        // A storm layer never leaves a gap above it.
        y = std::min(y, 0.0f);
        // Storm layers use the texture's full height instead of the virtual size, and the target
        // grows to match. The source starts at row 1, hence the subtraction.
        source.h = texture_height - 1.0f;
        target.h = texture_height * mScale;
    } else {
        // The lower edge of a layer never rises above the lower edge of the screen.
        y = std::max(y, setup.internal_height - texture_height * mScale);
    }
    target.y = y;
    // Trimming comes before the program is bound, so the early return leaves no shader behind.
    if (!TrimToVisibleRows(layer, source, target)) {
        return;
    }
    BindPixelArtProgram(graphics, setup.pixel_art, layer.texture);
    DrawBackgroundQuad(graphics, layer, source, target, color);
    if (setup.pixel_art != nullptr) {
        graphics->SetCurrentShader(nullptr);
    }
}

void BackgroundRenderer::DrawStars(zoru::IGraphics* graphics, const BackgroundState& state, float alpha)
{
    if (alpha <= 0.0f || state.star_count <= 0) {
        return;
    }
    // The requested count is capped at the stars that exist. Raising or lowering it adds or
    // removes stars at the end of the list, so the others keep their places.
    const int count = std::min(state.star_count, static_cast<int>(mStars.size()));
    const float centre_x = mVirtualSize * 0.5f * mScale;
    // The field turns about a point halfway across and three quarters of the way down the square,
    // given here in screen pixels.
    const float centre_y = mVirtualSize * 0.75f * mScale;
    mStarVertices.clear();
    for (int i = 0; i < count; ++i) {
        const BackgroundStar& star = mStars[static_cast<std::size_t>(i)];
        AppendStarQuad(mStarVertices, centre_x, centre_y, star, mScale,
                       {1.0f, 1.0f, 1.0f, star.brightness * alpha}, state);
    }
    zoru::DrawParams params;
    params.blend_mode = zoru::BLEND_MODE::NORMAL;
    params.primitive_type = zoru::PRIMITIVE_TYPE::QUADS;
    graphics->DrawVertices(mStarVertices.data(), static_cast<int>(mStarVertices.size()), params);
}

bool TrimToVisibleRows(const BackgroundLayer& layer, RectF& source, RectF& target)
{
    // A negative end means the rows are unknown, so the rectangles are left whole and the layer is
    // still drawn.
    if (layer.visible_end < 0) {
        return true;
    }
    // One extra row is kept on each side where the source allows it, so that filtering at the cut
    // edges still has the neighbouring row to sample.
    const float top = std::max(source.y, static_cast<float>(layer.visible_top) - 1.0f);
    const float bottom = std::min(source.y + source.h, static_cast<float>(layer.visible_end) + 1.0f);
    if (layer.visible_end <= layer.visible_top || bottom <= top || source.h <= 0.0f) {
        return false;
    }
    // The scale must be taken before the source changes. A source of 0 to 256 on a target 512
    // high, with rows 100 to 150 visible, keeps rows 99 to 151, moves the target down by 198 and
    // makes it 104 high.
    const float scale = target.h / source.h;
    target.y += (top - source.y) * scale;
    target.h = (bottom - top) * scale;
    source.y = top;
    source.h = bottom - top;
    return true;
}

void AppendStarQuad(std::vector<zoru::Vertex_PosColor>& vertices, float centre_x, float centre_y,
                    const BackgroundStar& star, float size, const BackgroundColor& color,
                    const BackgroundState& state)
{
    constexpr float kPi = 3.14159265f;
    // The star's position fixes how strongly it twinkles, from 0 to 0.75, so no extra value has to
    // be stored for it.
    const float depth = (std::sin(star.x + star.y) * 0.5f + 0.5f) * 0.75f;
    // The result swings between 1 - depth and 1, so even the strongest twinkle keeps a quarter of
    // the star's brightness. The position also shifts the phase, which stops the stars from
    // pulsing together.
    const float twinkle =
        (std::sin(star.x * kPi + star.y + state.time * 5.0f) * 0.5f + 0.5f) * depth + (1.0f - depth);
    const std::uint8_t alpha = Byte(twinkle * color[3]);
    // The size is both the scale from virtual to screen pixels and the side of the star, so a star
    // covers one virtual pixel.
    const float dx = star.x * size - centre_x;
    const float dy = star.y * size - centre_y;
    const float c = std::cos(state.rotation);
    const float s = std::sin(state.rotation);
    // Only the corner point is rotated; the square itself stays upright. A quarter turn takes a
    // star 10 pixels to the right of the centre to 10 pixels below it.
    const float corner_x = centre_x + dx * c - dy * s;
    const float corner_y = centre_y + dx * s + dy * c;
    const std::uint8_t r = Byte(color[0]);
    const std::uint8_t g = Byte(color[1]);
    const std::uint8_t b = Byte(color[2]);
    // The corners go round the square in order, as the quad primitive in DrawStars needs. Swapping
    // two of them would make the shape cross itself.
    vertices.push_back({corner_x, corner_y, r, g, b, alpha});
    vertices.push_back({corner_x + size, corner_y, r, g, b, alpha});
    vertices.push_back({corner_x + size, corner_y + size, r, g, b, alpha});
    vertices.push_back({corner_x, corner_y + size, r, g, b, alpha});
}

// [SECTION] Colour curves

namespace {

// The colour image is usable, or its failure is logged.
bool IsSkyColorImage(const ImageValueMap& image, const std::string& file_name)
{
    if (image.GetWidth() > 1 || image.GetHeight() > 1) {
        return true;
    }
    logger_error << "Error loading sky colors from file: " << file_name << "\n";
    logger << " - Either the image is too small (1 or less in height, 1 or less in width)\n";
    logger << " - Image isn't a bmp. We don't support other formats at the moment\n";
    return false;
}

std::uint32_t BlendPixel(std::uint32_t a, std::uint32_t b, float t)
{
    // The top byte is fixed at full alpha and the loop stops before it, so the alpha of the inputs
    // is ignored.
    std::uint32_t out = 0xff000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float from = static_cast<float>((a >> shift) & 0xffu);
        const float to = static_cast<float>((b >> shift) & 0xffu);
        // Rounding keeps the blend from drifting darker, as truncation would: from 100 to 200 at
        // 0.125 is 112.5, stored as 113.
        out |= static_cast<std::uint32_t>(std::lround(from + (to - from) * t)) << shift;
    }
    return out;
}

// The `steps` pixels before key column x + k blend from the key at x to the next one.
void ExpandRow(ImageValueMap& image, int y, int k, int steps)
{
    const int w = image.GetWidth();
    // With a spacing of 10 and 4 steps, the pair at columns 0 and 10 fills columns 6 to 9, and
    // columns 1 to 5 keep their pixels. Steps must stay below the spacing for the key columns to
    // survive, and the width must be a multiple of it for the last key to blend into column 0.
    for (int x = 0; x < w; x += k) {
        const std::uint32_t from = image.Get(x, y);
        const std::uint32_t to = image.Get((x + k) % w, y);
        for (int f = 0; f < steps; ++f) {
            // Past the right edge the blend wraps, as the day does.
            const int column = ((x + k - steps + f) % w + w) % w;
            // Sampling at the middle of each step avoids repeating either key: 4 steps give 0.125,
            // 0.375, 0.625 and 0.875.
            const float t = (static_cast<float>(f) + 0.5f) / static_cast<float>(steps);
            image.GetData()[column + y * w] = BlendPixel(from, to, t);
        }
    }
}

} // namespace

bool ExpandSkyColors(const std::string& input, const std::string& output, int key_spacing, int row_step,
                     int steps)
{
    ImageValueMap image = GenerateMapFromImage(input);
    if (!IsSkyColorImage(image, input)) {
        return false;
    }
    // A spacing or row step of zero or less would make the loops run forever, so the blending is
    // then skipped and the image is still written.
    for (int y = 0; key_spacing > 0 && row_step > 0 && y < image.GetHeight(); y += row_step) {
        ExpandRow(image, y, key_spacing, steps);
    }
    // The map holds red in the low byte; the image writer takes it from bits 16-23.
    for (int i = 0; i < image.GetWidth() * image.GetHeight(); ++i) {
        std::uint32_t& pixel = image.GetData()[i];
        // Green and alpha stay in place while red and blue swap, so 0xff0000c8 becomes 0xffc80000.
        pixel = (pixel & 0xff00ff00u) | (pixel & 0xffu) << 16 | (pixel >> 16 & 0xffu);
    }
    return zoru::SaveImage(output, image);
}

void LoadSkyColors(const std::string& file_name, int row_step, std::vector<ColorCurve>& curves)
{
    const ImageValueMap image = GenerateMapFromImage(file_name);
    if (!IsSkyColorImage(image, file_name)) {
        return;
    }
    // Clearing comes after the image check, so a failed load leaves the caller's curves as they
    // were.
    curves.clear();
    // One row in every row_step becomes a curve, with its columns as samples from the start to the
    // end of the day. A row step of zero or less yields no curves.
    for (int y = 0; row_step > 0 && y < image.GetHeight(); y += row_step) {
        ColorCurve curve;
        curve.reserve(static_cast<std::size_t>(image.GetWidth()));
        for (int x = 0; x < image.GetWidth(); ++x) {
            const std::uint32_t pixel = image.Get(x, y);
            curve.push_back({static_cast<float>(pixel & 0xffu) / 255.0f,
                             static_cast<float>((pixel >> 8) & 0xffu) / 255.0f,
                             static_cast<float>((pixel >> 16) & 0xffu) / 255.0f, 1.0f});
        }
        curves.push_back(std::move(curve));
    }
}

} // namespace render
