#pragma once
// SkyLightFog: the small textures through which the composition pass sees the sky light (a texel per
// 64 x 64 world pixels, 32 x 32 texels) and the fog of war (a texel per 32 x 32, n x n texels) around
// the camera. Each frame copies a window of the world's coarse grids, keeps the brighter of a sky cell
// and the average of its four horizontal neighbours, and moves every texel 15 % of the way from last
// frame's value to the new one; a texel that scrolls in from outside last frame's window takes its new
// value at once. A texel value v (0..255) is the 32-bit pixel v: the red channel of the upload.
//
// The textures are owned here (GPU); Create makes them, Release frees them. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace grid {
class WorldSim;
}
namespace zoru {
class IGraphics;
class ITexture;
} // namespace zoru

namespace render {

// The two world grids, read through callbacks that give 0 outside the grids.
struct SkyFogSource
{
    int sky_width = 0;
    int sky_height = 0;
    std::function<float(int column, int row)> sky;
    int fog_width = 0;
    int fog_height = 0;
    std::function<std::uint8_t(int column, int row)> fog;
};

// The world simulation map's sky-light grid and its byte map (the fog of war).
SkyFogSource SourceFromWorldSim(const grid::WorldSim& world_sim);

class SkyLightFog
{
public:
    // The fixed sky-light texture size, and the world pixels per sky and fog texel.
    static constexpr int kSkySize = 32;
    static constexpr int kSkyCell = 64;
    static constexpr int kFogCell = 32;

    // fog_size: trunc(camera inverse zoom ratio x 64). Textures are made only with a device.
    void Create(zoru::IGraphics* graphics, int fog_size);
    void Release(zoru::IGraphics* graphics);
    // Rebuilds both windows around the snapped camera position and uploads them.
    void Update(zoru::IGraphics* graphics, const SkyFogSource& source,
                const kuvo::math::CVector2<float>& camera);

    zoru::ITexture* GetSkyTexture() const { return mSkyTexture; }
    zoru::ITexture* GetFogTexture() const { return mFogTexture; }
    const kuvo::math::CVector2<float>& GetSkySampleDelta() const { return mSkyDelta; }
    const kuvo::math::CVector2<float>& GetFogSampleDelta() const { return mFogDelta; }
    int GetFogSize() const { return mFogSize; }
    // This frame's texel (column, row), after Update.
    std::uint32_t SkyTexel(int column, int row) const { return mSkyPrevious[Index(column, row, kSkySize)]; }
    std::uint32_t FogTexel(int column, int row) const { return mFogPrevious[Index(column, row, mFogSize)]; }

private:
    static std::size_t Index(int column, int row, int width)
    {
        return static_cast<std::size_t>(row) * static_cast<std::size_t>(width) +
               static_cast<std::size_t>(column);
    }
    void UpdateSky(const SkyFogSource& source, const kuvo::math::CVector2<float>& camera);
    void UpdateFog(const SkyFogSource& source, const kuvo::math::CVector2<float>& camera);

    // Current and previous texels; the previous ones are last frame's after the swap.
    std::vector<std::uint32_t> mSkyCurrent;
    std::vector<std::uint32_t> mSkyPrevious;
    int mSkyOriginColumn = 0;
    int mSkyOriginRow = 0;
    kuvo::math::CVector2<float> mSkyDelta;
    std::vector<std::uint32_t> mFogCurrent;
    std::vector<std::uint32_t> mFogPrevious;
    int mFogOriginColumn = 0;
    int mFogOriginRow = 0;
    kuvo::math::CVector2<float> mFogDelta;
    int mFogSize = 0;
    zoru::ITexture* mSkyTexture = nullptr;
    zoru::ITexture* mFogTexture = nullptr;
};

} // namespace render
