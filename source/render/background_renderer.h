#pragma once
// render::BackgroundRenderer: what is seen behind the world near the surface: the sky, the sky
// gradient, the sunset line, two cloud layers, three mountain layers, three storm-cloud layers and a
// field of twinkling stars. Each layer's colour follows the time of day along a colour curve read from
// "data/weather_gfx/parallax_colors.bmp" (one image row per layer); the weather moves and fades them.
//
// The renderer owns its settings, its layer textures (released by the destructor) and its stars; the
// game world owns the renderer, steps it once per world step and draws it first in every world frame.
// The random offsets and the stars draw from the engine's main-thread generator. Main thread only.

#include "game_utils/actionscript/render_state.h"
#include "render/config_parallax_background.h"
#include "zoru/graphics_types.h"

#include <array>
#include <memory>
#include <string>
#include <vector>

namespace zoru {
class IGraphics;
class IShader;
class ITexture;
} // namespace zoru

namespace render {

constexpr int kBackgroundLayerCount = 12;
constexpr int kBackgroundStarLayer = 11;
constexpr int kMaxBackgroundStars = 4096;
// Layer i >= 1 takes its colour curve from image row kSkyColorRowStep * (i - 1); layer 0 shares row 0.
constexpr int kSkyColorRowStep = 20;

using BackgroundColor = std::array<float, 4>; // r, g, b, a
using ColorCurve = std::vector<BackgroundColor>;

struct BackgroundLayer
{
    zoru::ITexture* texture = nullptr; // owned by the renderer; null for the stars and when not loaded
    float divisor = 1.0f;              // parallax: the camera moves the layer by camera / divisor
    float wind_factor = 0.0f;
    // The texture rows [visible_top, visible_end) hold every texel with alpha above 0; the drawn quad
    // covers only those, since blending a texel of alpha 0 leaves the screen as it was. visible_end < 0:
    // not known, the whole texture is drawn.
    int visible_top = 0;
    int visible_end = -1;
    // Every texel has alpha 255: drawn in full colour the layer replaces what lies below it, and is drawn
    // without blending (the same picture, for less on a software renderer).
    bool opaque = false;
};

struct BackgroundLayerState
{
    BackgroundColor color{0.0f, 0.0f, 0.0f, 1.0f};
    float offset_x = 0.0f;
    float offset_y = 0.0f;
};

struct BackgroundStar
{
    float x = 0.0f; // virtual pixels
    float y = 0.0f;
    float brightness = 0.0f;
};

// What the rest of the game writes and the drawing reads.
struct BackgroundState
{
    std::vector<BackgroundLayerState> layers;
    int star_count = 100;
    float rotation = 0.0f; // radians; turns the star field
    bool lightning = false;
    float time = 0.0f; // game time, seconds
    float camera_x = 0.0f;
    float camera_y = 0.0f;
};

// The world state's weather, copied in once per world step.
struct BackgroundWeather
{
    float time_of_day = 0.0f; // fraction of the day, 0 to below 1
    float wind = 0.0f;
    float rain = 0.0f;
    float clouds_01_target = 0.0f;
    float clouds_02_target = 0.0f;
    float gradient_sky_alpha_target = 0.0f;
    float sunset_alpha_target = 0.0f;
};

// What one draw needs from above: the two programs and whether the sky gradient program is used.
struct BackgroundDrawSetup
{
    zoru::IShader* sky_gradient = nullptr;
    zoru::IShader* pixel_art = nullptr; // the default sprite program, sampling "tex" with "tex_size"
    bool gradient = false;
    float internal_height = 0.0f;
};

class BackgroundRenderer
{
public:
    // internal_width: the screen's internal width in pixels (not 0); virtual_width: the tunable
    // VIRTUAL_RESOLUTION_X. Loads the settings, textures and colours and places the stars.
    BackgroundRenderer(zoru::IGraphics* graphics, int internal_width, int virtual_width);
    ~BackgroundRenderer();
    BackgroundRenderer(const BackgroundRenderer&) = delete;
    BackgroundRenderer& operator=(const BackgroundRenderer&) = delete;

    void InitState(BackgroundState& state) const;
    BackgroundState& GetState() { return mState; }
    // One world step: colours from the time of day, wind, clouds, storm and sky alphas.
    void Update(const BackgroundWeather& weather, BackgroundState& state) const;
    void Draw(zoru::IGraphics* graphics, const BackgroundState& state, const BackgroundDrawSetup& setup);
    void DrawStars(zoru::IGraphics* graphics, const BackgroundState& state, float alpha);

    // [SECTION] Read access for the game and for tests
    ConfigParallaxBackground& GetSettings() { return *mSettings; }
    const std::vector<BackgroundLayer>& GetLayers() const { return mLayers; }
    const std::vector<ColorCurve>& GetCurves() const { return mCurves; }
    const std::vector<int>& GetDrawOrder() const { return mDrawOrder; }
    float GetScale() const { return mScale; }

private:
    void InitWeather(zoru::IGraphics* graphics);
    void LoadTextures(zoru::IGraphics* graphics);
    void PlaceStars();
    void DrawLayer(zoru::IGraphics* graphics, int index, const BackgroundColor& color,
                   const BackgroundState& state, const BackgroundDrawSetup& setup);
    void DrawMovingLayer(zoru::IGraphics* graphics, int index, const BackgroundColor& color,
                         const BackgroundState& state, const BackgroundDrawSetup& setup);

    zoru::IGraphics* mGraphics = nullptr; // not owned; releases the layer textures
    std::unique_ptr<ConfigParallaxBackground> mSettings;
    std::vector<BackgroundLayer> mLayers;
    BackgroundState mState;
    std::vector<ColorCurve> mCurves;
    std::vector<int> mDrawOrder;
    std::vector<BackgroundStar> mStars;
    std::vector<zoru::Vertex_PosColor> mStarVertices; // reused from frame to frame
    float mScale = 4.0f;
    float mVirtualSize = 427.0f;
    float mScreenSize = 0.0f;
};

// The layer's colour at the time of day: a linear blend between the curve's two nearest entries.
BackgroundColor CurveColorAt(const ColorCurve& curve, float time_of_day);

// Reads one curve per image row 0, row_step, 2 * row_step ... (the image's left edge is the start of
// the day; alpha is always 1). An image of 1 x 1 or less is logged and leaves the curves unchanged.
void LoadSkyColors(const std::string& file_name, int row_step, std::vector<ColorCurve>& curves);

// An authoring tool for the colour image, never called by the game: on every row 0, row_step, ... the
// `steps` pixels before each key column x + key_spacing (x = 0, key_spacing, ...) become a linear blend
// from the key colour at x to the one at (x + key_spacing) mod width; the image is saved as `output`.
// False (logged as LoadSkyColors logs) when the input is too small; also when it could not be written.
bool ExpandSkyColors(const std::string& input, const std::string& output, int key_spacing, int row_step,
                     int steps);

// Narrows the quad mapping `source` (texels) onto `target` (pixels) to the layer's visible rows with one
// texel to spare (filtering reaches across a texel edge), keeping the mapping. False when no visible
// row is in the source.
bool TrimToVisibleRows(const BackgroundLayer& layer, RectF& source, RectF& target);

// Appends one star as four vertices: a square of side `size` whose corner is the star's position
// scaled by `size` and turned by the state's rotation about `centre`, its alpha twinkling over time.
void AppendStarQuad(std::vector<zoru::Vertex_PosColor>& vertices, float centre_x, float centre_y,
                    const BackgroundStar& star, float size, const BackgroundColor& color,
                    const BackgroundState& state);

} // namespace render
