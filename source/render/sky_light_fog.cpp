/*
 * Builds two small images around the camera from coarse world grids, smooths them over time and
 * uploads them as textures. Create must run first, since it sizes the buffers that Update indexes.
 * Each Update fills the current buffers by blending with the previous ones, uploads them and then
 * swaps the pairs, so the previous buffers hold the newest frame between calls. The stored window
 * origins let a texel find its own world cell in last frame's image after the camera has moved.
 */
#include "render/sky_light_fog.h"

#include "grid/files/world_sim.h"
#include "render/gl_wrap_modes.h"
#include "zoru/igraphics.h"

#include <cmath>
#include <utility>

namespace render {

namespace {

// Share of last frame's value a texel keeps.
constexpr float kKeep = 0.85f;
// The two shares add up to 1; change them together.
constexpr float kTake = 0.15f;

int FloorDiv(float value, int cell)
{
    // Floor rather than a plain cast, so x = -1 lands in cell -1 and not in cell 0 together with x
    // = 1.
    return static_cast<int>(std::floor(value / static_cast<float>(cell)));
}

zoru::ITexture* MakeTexture(zoru::IGraphics* graphics, int size, const std::vector<std::uint32_t>& pixels)
{
    zoru::ITexture* texture = graphics->CreateTexture(size, size, zoru::TEXTURE_FORMAT::RGBA);
    if (!texture) {
        return nullptr;
    }
    graphics->SetTextureFilteringMode(texture, zoru::TEXTURE_FILTERING_MODE::LINEAR);
    graphics->SetTextureWrappingMode(texture, kWrapClampToBorder);
    graphics->SetTextureData(texture, reinterpret_cast<const std::uint8_t*>(pixels.data()));
    return texture;
}

// The texel blended with last frame's when the same cell was in last frame's window.
std::uint32_t Blend(float value, const std::vector<std::uint32_t>& previous, int pc, int pr, int size)
{
    if (pc >= 0 && pc < size && pr >= 0 && pr < size) {
        const std::uint32_t old = previous[static_cast<std::size_t>(pr) * size + pc] & 0xFFu;
        // An old texel of 100 and a new value of 1.0 give 0.333 + 0.15 = 0.483, stored as 123.
        value = static_cast<float>(old) / 255.0f * kKeep + value * kTake;
    }
    return static_cast<std::uint32_t>(static_cast<std::int64_t>(value * 255.0f));
}

} // namespace

SkyFogSource SourceFromWorldSim(const grid::WorldSim& world_sim)
{
    SkyFogSource source;
    const grid::SkyLightGrid* sky = &world_sim.mSkyLight;
    source.sky_width = sky->GetWidth();
    source.sky_height = sky->GetWidth();
    // The callbacks keep pointers into `world_sim`, so the source must not outlive it.
    source.sky = [sky](int column, int row) {
        const int size = sky->GetWidth();
        if (column < 0 || row < 0 || column >= size || row >= size) {
            return 0.0f;
        }
        return sky->GetValue(column, row);
    };
    const kuvo::CArray2D<std::uint8_t>* map = &world_sim.mMap;
    source.fog_width = map->GetWidth();
    source.fog_height = map->GetHeight();
    source.fog = [map](int column, int row) { return map->Get(column, row); };
    return source;
}

void SkyLightFog::Create(zoru::IGraphics* graphics, int fog_size)
{
    // At least 1, so that the fog buffers and texture are never empty.
    mFogSize = fog_size > 0 ? fog_size : 1;
    mSkyCurrent.assign(kSkySize * kSkySize, 0u);
    mSkyPrevious.assign(kSkySize * kSkySize, 0u);
    mFogCurrent.assign(static_cast<std::size_t>(mFogSize) * mFogSize, 0u);
    mFogPrevious.assign(static_cast<std::size_t>(mFogSize) * mFogSize, 0u);
    // Without a device the buffers are still ready, so Update can run and its texels can be read.
    if (!graphics) {
        return;
    }
    mSkyTexture = MakeTexture(graphics, kSkySize, mSkyCurrent);
    mFogTexture = MakeTexture(graphics, mFogSize, mFogCurrent);
}

void SkyLightFog::Release(zoru::IGraphics* graphics)
{
    graphics->ReleaseTexture(mSkyTexture);
    graphics->ReleaseTexture(mFogTexture);
    mSkyTexture = nullptr;
    mFogTexture = nullptr;
}

void SkyLightFog::Update(zoru::IGraphics* graphics, const SkyFogSource& source,
                         const kuvo::math::CVector2<float>& camera)
{
    UpdateSky(source, camera);
    UpdateFog(source, camera);
    if (graphics && mSkyTexture) {
        graphics->SetTextureData(mSkyTexture, reinterpret_cast<const std::uint8_t*>(mSkyCurrent.data()));
    }
    if (graphics && mFogTexture) {
        graphics->SetTextureData(mFogTexture, reinterpret_cast<const std::uint8_t*>(mFogCurrent.data()));
    }
    // Has to follow the uploads, which read the current buffers; the next blend, SkyTexel and
    // FogTexel read the previous ones.
    std::swap(mSkyCurrent, mSkyPrevious);
    std::swap(mFogCurrent, mFogPrevious);
}

void SkyLightFog::UpdateSky(const SkyFogSource& source, const kuvo::math::CVector2<float>& camera)
{
    const int cx = FloorDiv(camera.x, kSkyCell);
    const int cy = FloorDiv(camera.y, kSkyCell);
    // The grid column of the window's left edge, world 0 being the middle of the grid. For
    // camera.x = 100 and a grid 64 wide, cx = 1 and c0 = 1 - 16 + 32 = 17.
    const int c0 = cx - kSkySize / 2 + source.sky_width / 2;
    const int r0 = cy - kSkySize / 2 + source.sky_height / 2;
    // How far the window moved: texel j now shows the cell that texel dc + j showed last frame.
    const int dc = c0 - mSkyOriginColumn;
    const int dr = r0 - mSkyOriginRow;
    const auto sky = [&](int c, int r) { return source.sky ? source.sky(c, r) : 0.0f; };
    for (int i = 0; i < kSkySize; ++i) {
        for (int j = 0; j < kSkySize; ++j) {
            const int c = c0 + j;
            const int r = r0 + i;
            const float v = sky(c, r);
            const float a = (sky(c - 2, r) + sky(c - 1, r) + sky(c + 1, r) + sky(c + 2, r)) * 0.25f;
            const float d = a > v ? a : v;
            mSkyCurrent[Index(j, i, kSkySize)] = Blend(d, mSkyPrevious, dc + j, dr + i, kSkySize);
        }
    }
    // Reduces to camera.x - cx * 64, the camera's offset inside its cell: for camera.x = 100 it is
    // 36.
    mSkyDelta.x = static_cast<float>(-(kSkySize / 2) * kSkyCell) + camera.x -
                  static_cast<float>((c0 - source.sky_width / 2) * kSkyCell);
    mSkyDelta.y = static_cast<float>(-(kSkySize / 2) * kSkyCell) + camera.y -
                  static_cast<float>((r0 - source.sky_height / 2) * kSkyCell);
    mSkyOriginColumn = c0;
    mSkyOriginRow = r0;
}

void SkyLightFog::UpdateFog(const SkyFogSource& source, const kuvo::math::CVector2<float>& camera)
{
    const int n = mFogSize;
    const int cx = FloorDiv(camera.x, kFogCell);
    const int cy = FloorDiv(camera.y, kFogCell);
    const int c0 = cx - n / 2 + source.fog_width / 2;
    const int r0 = cy - n / 2 + source.fog_height / 2;
    const int dc = c0 - mFogOriginColumn;
    const int dr = r0 - mFogOriginRow;
    for (int i = 0; i < n; ++i) {
        for (int j = 0; j < n; ++j) {
            const std::uint8_t byte = source.fog ? source.fog(c0 + j, r0 + i) : 0;
            mFogCurrent[Index(j, i, n)] =
                Blend(static_cast<float>(byte) / 255.0f, mFogPrevious, dc + j, dr + i, n);
        }
    }
    mFogDelta.x = static_cast<float>(-(n / 2) * kFogCell) + camera.x -
                  static_cast<float>((c0 - source.fog_width / 2) * kFogCell);
    mFogDelta.y = static_cast<float>(-(n / 2) * kFogCell) + camera.y -
                  static_cast<float>((r0 - source.fog_height / 2) * kFogCell);
    mFogOriginColumn = c0;
    mFogOriginRow = r0;
}

} // namespace render
