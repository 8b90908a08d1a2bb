// PostFx: the rendering set-up, run once by the constructor. Shader compilation, the many render
// targets and the recorder's ring push the graphics driver harder than anything before, so the set-up
// guards itself across launches: a persistent flag stays while it runs, and a launch that finds it
// assumes the last set-up crashed and switches the replay recorder off.

#include "render/gl_wrap_modes.h"
#include "render/post_fx.h"
#include "utils/logger/logger.h"
#include "utils/safearray/array2d.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"

#include <cmath>
#include <iterator>

namespace render {

namespace {

struct ClutPhase
{
    const char* image;
    float start;
    float end;
};

// Each end equals the next start, so the phases cover 0 to 1 without gaps. LoadClut sizes mClut
// from this table.
constexpr ClutPhase kClutPhases[] = {
    {"data/weather_gfx/clut_day.png", 0.0f, 0.35f},
    {"data/weather_gfx/clut_dusk.png", 0.35f, 0.6f},
    {"data/weather_gfx/clut_night.png", 0.6f, 0.85f},
    {"data/weather_gfx/clut_dawn.png", 0.85f, 1.0f},
};

constexpr char kPerlinNoiseImage[] = "data/shaders/noise_perlin.png";
constexpr int kNoiseSize = 1024;
constexpr int kDebugWidth = 1000;
constexpr int kDebugHeight = 64;
// Stand-ins for missing images: an opaque white sky colour, a mid-grey noise.
constexpr std::uint32_t kNeutralClutPixel = 0xFFFFFFFFu;
constexpr std::uint8_t kNeutralNoise[4] = {128, 128, 128, 255};

// The result can still be null when the texture cannot be created, so callers must check it.
zoru::ITexture* NeutralTexture(zoru::IGraphics* graphics)
{
    zoru::ITexture* texture = graphics->CreateTexture(1, 1, zoru::TEXTURE_FORMAT::RGBA);
    if (texture) {
        graphics->SetTextureData(texture, kNeutralNoise);
    }
    return texture;
}

} // namespace

// Reshapes a random number so that evenly spread input gathers around 0.5. For u = 0.75, a is 0.5,
// r is 0.707 and the result 0.354; for u = 0.25 it is 0.646.
float ShapedRandom(kuvo::RandomGenerator& generator)
{
    const float u = static_cast<float>(generator.Next());
    const float a = 2.0f * u - 1.0f;
    float r = a / std::sqrt(std::fabs(a));
    // Written as a negation so that it also catches NaN: u = 0.5 makes a zero and r 0 / 0, which
    // becomes -1 and ends as 0.5.
    if (!(r > -1.0f)) {
        r = -1.0f;
    }
    const float s = r < 0.0f ? -1.0f : 1.0f;
    return (r - s + 1.0f) / 2.0f;
}

// The order matters: the flag is set before the heavy work and removed after the last step, and
// the hot loader exists before CreateShaders registers files with it.
void PostFx::Init()
{
    mOptions = mHost->GetOptions();
    if (mHost->HasFlag(kInitFlag)) {
        logger
            << "Rendering - Init() - looks like the game crashed during last init. Disabling replay recorder "
               "and resetting budget to default.\n";
        mHost->SetReplayRecorder(false, kDefaultRecorderBudgetMb);
        // Read again, since the copy taken above still holds the recorder settings just replaced.
        mOptions = mHost->GetOptions();
    }
    mHost->AddFlag(kInitFlag);
    // 1 at the default virtual width of 427, which makes the sky fog size below 64.
    mCameraInvZoomRatio = static_cast<float>(mOptions.VIRTUAL_RESOLUTION_X) / 427.0f;
    mHotLoader = std::make_unique<FileHotReloader>();
    mHotLoader->RefreshListenerFiles(this);
    mHotLoader->SetInterval(0.1f);
    CreateShaders();
    LoadShaders("");
    LoadClut();
    CreateNoiseTexture();
    mSkyFog.Create(mGraphics, static_cast<int>(mCameraInvZoomRatio * 64.0f));
    LoadPerlinNoise();
    CreateDebugTexture();
    mShaders.Select(mOptions);
    CreateRenderTargets();
    // If the flag stays behind, the next launch takes this set-up for a crash and disables the
    // recorder, hence the logged error.
    if (!mHost->RemoveFlag(kInitFlag)) {
        logger_error << "Error! Rendering - Init() - couldn't remove the flag " << kInitFlag << "\n";
    }
}

// Registers both source files of every program, so that PostFx is the listener for their changes.
void PostFx::CreateShaders()
{
    mShaders.Create(mGraphics);
    for (int index = 0; index < kProgramCount; ++index) {
        mHotLoader->AddFileListener(GetProgramFiles(index).vertex, this);
        mHotLoader->AddFileListener(GetProgramFiles(index).fragment, this);
    }
}

// Takes one colour per phase, the pixel at (0, 0). An image that is missing or empty leaves that
// phase white, and its range is set regardless.
void PostFx::LoadClut()
{
    mClut.assign(std::size(kClutPhases), ClutEntry{});
    for (std::size_t i = 0; i < mClut.size(); ++i) {
        kuvo::CArray2D<std::uint32_t> image;
        std::uint32_t pixel = kNeutralClutPixel;
        if (zoru::LoadImage(kClutPhases[i].image, image, true) && image.GetWidth() > 0 &&
            image.GetHeight() > 0) {
            pixel = image.Get(0, 0);
        } else {
            logger_error << "Error! Rendering - using a neutral sky colour for " << kClutPhases[i].image
                         << "\n";
        }
        // Unpacks from the low byte up: 0xFF804020 gives 32, 64, 128 and 255, each divided by 255.
        for (int c = 0; c < 4; ++c) {
            mClut[i].color[c] = static_cast<float>((pixel >> (8 * c)) & 0xFFu) / 255.0f;
        }
        mClut[i].start = kClutPhases[i].start;
        mClut[i].end = kClutPhases[i].end;
    }
}

// Fills the texture from a fixed seed, so the noise is the same on every launch. Changing the
// number or order of draws changes the whole picture. An existing texture is kept.
void PostFx::CreateNoiseTexture()
{
    if (mNoise) {
        return;
    }
    kuvo::RandomGenerator generator;
    generator.SetSeed(1.0);
    std::vector<std::uint32_t> pixels(static_cast<std::size_t>(kNoiseSize) * kNoiseSize);
    for (std::uint32_t& pixel : pixels) {
        std::uint32_t value = 0;
        for (int i = 0; i < 4; ++i) {
            // Four draws per pixel, the first ending in the highest byte; a draw of 0.5 becomes
            // 127.
            value = (value << 8) | static_cast<std::uint32_t>(ShapedRandom(generator) * 255.0f);
        }
        pixel = value;
    }
    mNoise = mGraphics->CreateTexture(kNoiseSize, kNoiseSize, zoru::TEXTURE_FORMAT::RGBA);
    if (!mNoise) {
        return;
    }
    mGraphics->SetTextureFilteringMode(mNoise, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    mGraphics->SetTextureWrappingMode(mNoise, kWrapRepeat);
    mGraphics->SetTextureData(mNoise, reinterpret_cast<const std::uint8_t*>(pixels.data()));
}

// Falls back to one grey texel, which under repeat wrapping reads the same at any coordinate. If
// that fails as well, mPerlinNoise stays null.
void PostFx::LoadPerlinNoise()
{
    mPerlinNoise = mGraphics->LoadTexture(kPerlinNoiseImage);
    if (!mPerlinNoise) {
        logger_error << "Error! Rendering - using a neutral stand-in for " << kPerlinNoiseImage << "\n";
        mPerlinNoise = NeutralTexture(mGraphics);
    }
    if (mPerlinNoise) {
        mGraphics->SetTextureFilteringMode(mPerlinNoise, zoru::TEXTURE_FILTERING_MODE::LINEAR);
        mGraphics->SetTextureWrappingMode(mPerlinNoise, kWrapRepeat);
    }
}

void PostFx::CreateDebugTexture()
{
    mDebugTexture = mGraphics->CreateTexture(kDebugWidth, kDebugHeight, zoru::TEXTURE_FORMAT::RGBA);
    if (!mDebugTexture) {
        return;
    }
    mGraphics->SetTextureFilteringMode(mDebugTexture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    mGraphics->SetTextureWrappingMode(mDebugTexture, kWrapClampToBorder);
    // Starts the texture out as all zeros; the pixels stay in a member after the upload.
    mDebugPixels.assign(static_cast<std::size_t>(kDebugWidth) * kDebugHeight + 1, 0u);
    mGraphics->SetTextureData(mDebugTexture, reinterpret_cast<const std::uint8_t*>(mDebugPixels.data()));
}

} // namespace render
