// WorldTexture::DrawTile: one 32 x 32 tile of the window turned into colour pixels, glow pixels and
// material-map entries. Runs as a job: it writes only its own tile and reads cells through its
// record's chunk-map view; work that reaches left of the tile goes into the record.

#include "grid/cells/cell.h"
#include "grid/cells/cell_colors.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/color_tables.h"
#include "grid/world/grid_world.h"
#include "grid/world/world_texture.h"

#include <algorithm>

namespace grid {

namespace {

// Fire older than this many frames glows with its own colour.
constexpr int32_t kFireGlowAge = 14;
constexpr float kFireColorFrames = 40.0f;
constexpr uint32_t kFireGlowAlpha = 128;
// A cell in this state has run out and is not drawn.
constexpr int32_t kCellStateExpired = 4;

uint32_t WithAlpha(uint32_t color, uint32_t alpha)
{
    return (color & 0x00FFFFFFu) | (alpha << 24);
}

uint32_t ScaleChannels(uint32_t color, int32_t a)
{
    uint32_t out = 0;
    for (int shift = 0; shift < 32; shift += 8) {
        const uint32_t channel = (color >> shift) & 0xFFu;
        out |= ((channel * static_cast<uint32_t>(a)) / 256u) << shift;
    }
    return out;
}

struct PixelColors
{
    uint32_t base = 0; // U
    uint32_t glow = 0; // K
};

PixelColors BaseColors(ICell* cell, const CellData& data, int32_t kind)
{
    const int32_t row = static_cast<int32_t>(data.graphics.fire_colors_index);
    if (!cell->IsOnFire()) {
        return {cell->GetColor(), 0u};
    }
    if (kind != kCellTypeFire) {
        const uint32_t burning = GetFireColor(0.0f, row);
        return {burning, WithAlpha(burning, kFireGlowAlpha)};
    }
    const int32_t age = cell->GetAge();
    const float a = static_cast<float>(age) / kFireColorFrames;
    const uint32_t base = GetFireColor(a * a, row);
    const uint32_t glow = age > kFireGlowAge ? base : GetFireColor(a, row);
    return {base, WithAlpha(glow, kFireGlowAlpha)};
}

// The alpha a gas or fire pixel covers what lies behind it with.
int32_t TranslucentAlpha(ICell* cell, const CellData& data, int32_t kind, uint32_t base)
{
    if (kind == kCellTypeFire) {
        return static_cast<int32_t>(kFireGlowAlpha);
    }
    int32_t alpha = static_cast<int32_t>(base >> 24);
    const int32_t left = data.lifetime - cell->GetAge();
    if (data.lifetime > 0 && left < 100) {
        alpha =
            static_cast<int32_t>(static_cast<float>(std::max(left, 0)) / 100.0f * static_cast<float>(alpha));
    }
    return alpha;
}

} // namespace

void WorldTexture::DrawTile(TileDrawRecord& record)
{
    record.ResetChanged();
    record.audio_counts.fill(0);
    GridChunkMap& view = *record.view;
    view.ForgetCachedChunk();
    const TileRect& tile = record.tile;
    const IntRect& window = mWorld.GetWorldRect();
    const int32_t ox = window.x;
    const int32_t oy = window.y;
    // The material at a window position: the tile's own map inside it, else the world's cell (0 when empty).
    const auto material_at = [&](int32_t x, int32_t y) {
        if (x >= tile.x0 && x < tile.x1 && y >= tile.y0 && y < tile.y1) {
            return std::max(mMaterials[Index(x, y)], 0);
        }
        ICell* other = view.GetCell(ox + x, oy + y);
        return other ? other->GetMaterial() : 0;
    };
    for (int32_t y = tile.y0; y < tile.y1; ++y) {
        for (int32_t x = tile.x0; x < tile.x1; ++x) {
            const std::size_t i = Index(x, y);
            mMaterials[i] = -1;
            ICell* cell = view.GetCell(ox + x, oy + y);
            if (!cell || cell->GetState() == kCellStateExpired) {
                continue;
            }
            const CellData* data = cell->GetCellData();
            const int32_t kind = cell->GetCellKind();
            mMaterials[i] = cell->GetMaterial();
            if (!data) {
                mColors[i] = cell->GetColor();
                continue;
            }
            const int32_t audio = static_cast<int32_t>(data->audio_materialaudio_type);
            if (audio >= 0 && audio < kMaterialAudioTypeCount) {
                ++record.audio_counts[static_cast<std::size_t>(audio)];
            }
            PixelColors colors = BaseColors(cell, *data, kind);
            const int32_t glow = data->gfx_glow;
            if (data->particle_effect && material_at(x, y - 1) == 0) {
                record.particles.push_back({ox + x, oy + y, data->particle_effect});
                record.GrowChanged(static_cast<float>(ox + x), static_cast<float>(oy + y));
            }
            if (glow > 0 && !(kind == kCellTypeFire && cell->GetAge() > kFireGlowAge)) {
                const uint32_t source = data->gfx_glow_color != 0 ? data->gfx_glow_color : colors.base;
                colors.glow = LerpColor(source, 0u, static_cast<float>(glow) / 255.0f, true);
                if (kind == kCellTypeFire) {
                    colors.glow = WithAlpha(colors.glow, kFireGlowAlpha);
                }
            }
            if (kind == kCellTypeLiquid) {
                if (!data->liquid_sand) {
                    colors.glow = WithAlpha(colors.glow, 255);
                }
                if (y < mHeight - 2 && !data->liquid_sand && cell->GetState() != 3) {
                    colors.glow &= 0x00FFFFFFu;
                }
            }
            mGlows[i] = colors.glow;
            if (kind != kCellTypeGas && kind != kCellTypeFire) {
                mColors[i] = colors.base;
                continue;
            }
            const int32_t alpha = TranslucentAlpha(cell, *data, kind, colors.base);
            mColors[i] = ScaleChannels(colors.base, alpha);
            if (x == tile.x0) {
                record.left_blends.push_back({x, y});
            } else {
                mColors[i - 1] = BlendColors(colors.base, mColors[i - 1], alpha);
            }
            if (glow < 1) {
                continue;
            }
            mGlows[i] = BlendColors(colors.glow, 0u, alpha);
            if (x == tile.x1 - 1 && material_at(x + 1, y) != 0) {
                mGlows[i] = BlendColors(colors.base, mGlows[i], alpha);
            }
            if (x != tile.x0) {
                mGlows[i - 1] = BlendColors(colors.base, mGlows[i - 1], alpha);
            }
        }
    }
}

} // namespace grid
