// WorldTexture::DrawTile: one 32 x 32 tile of the window turned into colour pixels, glow pixels and
// material-map entries. Runs as a job: it writes only its own tile and reads cells through its
// record's chunk-map view; work that reaches outside the tile goes into the record.

#include "grid/cells/cell.h"
#include "grid/cells/cell_colors.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/color_tables.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "grid/world/tile_canvas.h"
#include "grid/world/world_texture.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

// Fire older than this many frames glows with its own colour.
constexpr int32_t kFireGlowAge = 14;
constexpr float kFireColorFrames = 40.0f;
constexpr uint32_t kFireGlowAlpha = 128;
// The sweeping stripe crosses the window once in this many seconds.
constexpr double kSweepSeconds = 4.0;
// A body turning faster than this (radians per second) glints where its light is full.
constexpr double kSpinningSpeed = 0.1;
constexpr float kGlintLight = 0.995f;
// A flashing cell fades from white to its colour over this many frames, its glow rising to full.
constexpr int32_t kFlashFrames = 20;
// A cell stamped (a bolt ran through it) at most this many frames ago sparkles on 5 pixels in 6.
constexpr int32_t kSparkleFrames = 9;
constexpr uint32_t kSparkleColor = 0xFFFFE5E3u;
constexpr uint32_t kSparkleGlow = 0x80FFE5E3u;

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

// Red, green and blue times f; alpha kept.
uint32_t Shade(uint32_t color, float f)
{
    uint32_t out = color & 0xFF000000u;
    for (int shift = 0; shift < 24; shift += 8) {
        const float channel = static_cast<float>((color >> shift) & 0xFFu);
        out |= (static_cast<uint32_t>(channel * f) & 0xFFu) << shift;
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

bool IsSolidCell(ICell* cell)
{
    return cell && cell->GetCellKind() == kCellTypeSolid;
}

// Draws the cells of one tile; one per job, so everything it caches is its own.
class TilePainter
{
public:
    TilePainter(const TileCanvas& canvas, TileDrawRecord& record, ICellBodyHooks& hooks, int32_t sweep,
                int32_t frame, const std::vector<bool>& grass_set, int32_t grass_material)
        : mCanvas(canvas), mRecord(record), mTile(record.tile), mView(*record.view), mHooks(hooks),
          mSweep(sweep), mFrame(frame), mGrassSet(grass_set), mGrassMaterial(grass_material),
          mRandom(static_cast<uint32_t>(record.tile.x0 + record.tile.y0) ^ 12u)
    {
    }

    void Pixel(int32_t x, int32_t y);

private:
    ICell* CellAt(int32_t x, int32_t y) const { return mView.GetCell(mCanvas.ox + x, mCanvas.oy + y); }
    // The material index at a window position: the tile's own map inside it, else the world's cell (0
    // when empty). Other tiles' map entries are being written by their jobs.
    int32_t MaterialAt(int32_t x, int32_t y) const;
    b2Body* BodyAt(int32_t x, int32_t y) const
    {
        ICell* cell = CellAt(x, y);
        return cell ? cell->GetBody() : nullptr;
    }
    // The body's drawing record; false without one. The last body asked is remembered.
    bool BodyInfo(b2Body* body, ICellBodyHooks::BodyDrawInfo& info);
    // The next draw of the tile's own generator, 0 ... 0x7FFF.
    int32_t NextRandom();
    // White fading out of a cell whose flash flag is set, or the sparkle of a cell stamped just now.
    void Flash(ICell* cell, int32_t wx, int32_t wy, PixelColors& colors, int32_t& glow);
    void Light(ICell* cell, const CellData& data, int32_t x, PixelColors& colors);
    void CloseBodyGap(ICell* cell, int32_t x, int32_t y, int32_t material, uint32_t color);
    void DrawLiquid(ICell* cell, const CellData& data, int32_t x, int32_t y, int32_t material,
                    PixelColors& colors);
    void BridgeLiquidGap(int32_t x, int32_t y, int32_t material, uint32_t color);
    void DrawTranslucent(ICell* cell, const CellData& data, int32_t kind, int32_t x, int32_t y,
                         const PixelColors& colors, int32_t glow);
    // Writes the run inside the tile, or leaves it for the main thread when it starts left of it.
    void WriteRun(const DeferredRun& run);
    // A drip pixel: inside the tile at once (a cell drawn there later covers it), else listed.
    void WriteDrip(int32_t x, int32_t y, uint32_t color);

    const TileCanvas mCanvas;
    TileDrawRecord& mRecord;
    const TileRect& mTile;
    GridChunkMap& mView;
    ICellBodyHooks& mHooks;
    const int32_t mSweep;
    const int32_t mFrame;
    const std::vector<bool>& mGrassSet;
    const int32_t mGrassMaterial;
    uint32_t mRandom;
    b2Body* mInfoBody = nullptr;
    bool mInfoFound = false;
    ICellBodyHooks::BodyDrawInfo mInfo;
};

int32_t TilePainter::MaterialAt(int32_t x, int32_t y) const
{
    if (x >= mTile.x0 && x < mTile.x1 && y >= mTile.y0 && y < mTile.y1) {
        return std::max(mCanvas.materials[mCanvas.Index(x, y)], 0);
    }
    ICell* other = CellAt(x, y);
    return other ? other->GetMaterial() : 0;
}

bool TilePainter::BodyInfo(b2Body* body, ICellBodyHooks::BodyDrawInfo& info)
{
    if (body != mInfoBody) {
        mInfoBody = body;
        mInfo = {};
        mInfoFound = body && mHooks.GetBodyDrawInfo(body, mInfo);
    }
    info = mInfo;
    return mInfoFound;
}

void TilePainter::Pixel(int32_t x, int32_t y)
{
    const std::size_t i = mCanvas.Index(x, y);
    mCanvas.materials[i] = -1;
    ICell* cell = CellAt(x, y);
    if (!cell || cell->GetState() == kCellStateExpired) {
        return;
    }
    const CellData* data = cell->GetCellData();
    const int32_t kind = cell->GetCellKind();
    const int32_t material = cell->GetMaterial();
    mCanvas.materials[i] = material;
    if (!data) {
        mCanvas.colors[i] = cell->GetColor();
        return;
    }
    const int32_t audio = static_cast<int32_t>(data->audio_materialaudio_type);
    if (audio >= 0 && audio < kMaterialAudioTypeCount) {
        ++mRecord.audio_counts[static_cast<std::size_t>(audio)];
    }
    PixelColors colors = BaseColors(cell, *data, kind);
    int32_t glow = data->gfx_glow;
    const int32_t wx = mCanvas.ox + x;
    const int32_t wy = mCanvas.oy + y;
    if (data->particle_effect && MaterialAt(x, y - 1) == 0) {
        mRecord.particles.push_back({wx, wy, data->particle_effect});
        mRecord.GrowChanged(static_cast<float>(wx), static_cast<float>(wy));
    }
    Flash(cell, wx, wy, colors, glow);
    if (glow > 0 && !(kind == kCellTypeFire && cell->GetAge() > kFireGlowAge)) {
        const uint32_t source = data->gfx_glow_color != 0 ? data->gfx_glow_color : colors.base;
        colors.glow = LerpColor(source, 0u, static_cast<float>(glow) / 255.0f, true);
        if (kind == kCellTypeFire) {
            colors.glow = WithAlpha(colors.glow, kFireGlowAlpha);
        }
    }
    if (kind == kCellTypeSolid) {
        if (data->graphics.normal_mapped) {
            Light(cell, *data, x, colors);
        }
        CloseBodyGap(cell, x, y, material, colors.base);
    }
    if (kind == kCellTypeLiquid) {
        DrawLiquid(cell, *data, x, y, material, colors);
    }
    mCanvas.glows[i] = colors.glow;
    if (kind == kCellTypeGas || kind == kCellTypeFire) {
        DrawTranslucent(cell, *data, kind, x, y, colors, glow);
        return;
    }
    mCanvas.colors[i] = colors.base;
}

int32_t TilePainter::NextRandom()
{
    mRandom = mRandom * 214013u + 2531011u;
    return static_cast<int32_t>((mRandom >> 16) & 0x7FFFu);
}

void TilePainter::Flash(ICell* cell, int32_t wx, int32_t wy, PixelColors& colors, int32_t& glow)
{
    const int32_t elapsed = mFrame - cell->GetFrameStamp();
    if (!cell->mKeepActive) {
        if (elapsed <= kSparkleFrames && NextRandom() % 6 != 0) {
            colors = {kSparkleColor, kSparkleGlow};
        }
        return;
    }
    mRecord.GrowChanged(static_cast<float>(wx), static_cast<float>(wy));
    if (elapsed > kFlashFrames) {
        mRecord.flashes_ended.push_back(cell);
        return;
    }
    const float w = 1.0f - static_cast<float>(elapsed) / static_cast<float>(kFlashFrames);
    colors.base = LerpColor(0xFFFFFFFFu, colors.base, w, true);
    glow = static_cast<int32_t>(static_cast<float>(glow - 255) * w + 255.0f);
}

// The cell's colour holds a normal in its red and green; lit from above in the body's turn.
void TilePainter::Light(ICell* cell, const CellData& data, int32_t x, PixelColors& colors)
{
    float nx = static_cast<float>(colors.base & 0xFFu) / 255.0f * 2.0f - 1.0f;
    float ny = static_cast<float>((colors.base >> 8) & 0xFFu) / 255.0f * 2.0f - 1.0f;
    const float length = std::sqrt(nx * nx + ny * ny);
    nx = length > 0.0f ? nx / length : 0.0f;
    ny = length > 0.0f ? ny / length : 0.0f;
    uint32_t base = data.graphics.color;
    bool glint = true;
    bool white = false;
    bool spinning = false;
    double turned_ny = ny;
    ICellBodyHooks::BodyDrawInfo info;
    if (BodyInfo(cell->GetBody(), info)) {
        base = info.override_color != 0 ? info.override_color : base;
        glint = info.glint;
        white = info.white;
        turned_ny = ny * std::cos(info.angle) + nx * std::sin(info.angle);
        spinning = std::fabs(info.angular_velocity) > kSpinningSpeed;
    }
    const float light = std::clamp(static_cast<float>(-turned_ny), 0.0f, 1.0f);
    const bool stripe = x == mSweep || x == mSweep + 1;
    if (white || (glint && ((spinning && light >= kGlintLight) || stripe))) {
        colors.base |= 0x00FFFFFFu;
        colors.glow = 0x00FFFFFFu;
        return;
    }
    colors.base = Shade(base, light * 0.7f + 0.3f);
    colors.glow = colors.base & 0x00FFFFFFu;
}

// A turned body's cells leave one- or two-pixel holes between them in the grid: filled with its colour.
void TilePainter::CloseBodyGap(ICell* cell, int32_t x, int32_t y, int32_t material, uint32_t color)
{
    if (x <= 0 || MaterialAt(x - 1, y) == material) {
        return;
    }
    b2Body* body = cell->GetBody();
    ICellBodyHooks::BodyDrawInfo info;
    if (!body || !BodyInfo(body, info) || info.angle == 0.0) {
        return;
    }
    if (x > 1 && MaterialAt(x - 2, y) == material && BodyAt(x - 2, y) == body) {
        WriteRun({x - 1, x - 1, y, color});
    } else if (x >= 3 && MaterialAt(x - 3, y) == material && BodyAt(x - 3, y) == body) {
        WriteRun({x - 2, x - 1, y, color});
    }
}

void TilePainter::DrawLiquid(ICell* cell, const CellData& data, int32_t x, int32_t y, int32_t material,
                             PixelColors& colors)
{
    const bool powder = data.liquid_sand;
    if (!powder) {
        colors.glow = WithAlpha(colors.glow, 255);
    }
    const int32_t state = cell->GetState();
    if (material >= 0 && static_cast<std::size_t>(material) < mGrassSet.size() &&
        mGrassSet[static_cast<std::size_t>(material)]) {
        DrawGrass(mCanvas, cell, x, y, mTile, colors.base, &mRecord.grass, material == mGrassMaterial);
    } else if (!powder && (state == kLiquidSideways || state == kLiquidResting) && x > 1 &&
               MaterialAt(x - 1, y) != material && !IsSolidCell(CellAt(x - 1, y))) {
        BridgeLiquidGap(x, y, material, colors.base);
    }
    if (y >= mCanvas.height - 2 || powder || state == kLiquidResting) {
        return;
    }
    colors.glow &= 0x00FFFFFFu;
    if (state == kLiquidFallingFast) {
        WriteDrip(x, y + 1, colors.base);
        if (x % 2 == 0) {
            WriteDrip(x, y + 2, colors.base);
        }
    }
}

// A liquid surface broken by up to three pixels of something not solid is closed with a half blend.
void TilePainter::BridgeLiquidGap(int32_t x, int32_t y, int32_t material, uint32_t color)
{
    if (MaterialAt(x - 2, y) == material) {
        WriteRun({x - 2, x - 1, y, color, x - 1});
    } else if (x > 2 && !IsSolidCell(CellAt(x - 2, y)) && MaterialAt(x - 3, y) == material) {
        WriteRun({x - 3, x - 1, y, color, x - 3});
    } else if (x > 3 && !IsSolidCell(CellAt(x - 3, y)) && MaterialAt(x - 4, y) == material) {
        WriteRun({x - 4, x - 1, y, color, x - 4});
    }
}

void TilePainter::DrawTranslucent(ICell* cell, const CellData& data, int32_t kind, int32_t x, int32_t y,
                                  const PixelColors& colors, int32_t glow)
{
    const std::size_t i = mCanvas.Index(x, y);
    const int32_t alpha = TranslucentAlpha(cell, data, kind, colors.base);
    mCanvas.colors[i] = ScaleChannels(colors.base, alpha);
    if (x == mTile.x0) {
        mRecord.left_blends.push_back({x, y});
    } else {
        mCanvas.colors[i - 1] = BlendColors(colors.base, mCanvas.colors[i - 1], alpha);
    }
    if (glow < 1) {
        return;
    }
    mCanvas.glows[i] = BlendColors(colors.glow, 0u, alpha);
    if (x == mTile.x1 - 1 && MaterialAt(x + 1, y) != 0) {
        mCanvas.glows[i] = BlendColors(colors.base, mCanvas.glows[i], alpha);
    }
    if (x != mTile.x0) {
        mCanvas.glows[i - 1] = BlendColors(colors.base, mCanvas.glows[i - 1], alpha);
    }
}

void TilePainter::WriteRun(const DeferredRun& run)
{
    if (run.x0 < mTile.x0) {
        mRecord.runs.push_back(run);
        return;
    }
    ApplyRun(mCanvas, run);
}

void TilePainter::WriteDrip(int32_t x, int32_t y, uint32_t color)
{
    if (y < mTile.y1) {
        mCanvas.colors[mCanvas.Index(x, y)] = color;
        return;
    }
    DeferredRun drip{x, x, y, color};
    drip.only_empty = true;
    mRecord.runs.push_back(drip);
}

} // namespace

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

void ApplyRun(const TileCanvas& canvas, const DeferredRun& run)
{
    uint32_t color = run.color;
    if (run.source_x >= 0) {
        color = BlendColors(run.color, canvas.colors[canvas.Index(run.source_x, run.y)], 128);
    }
    for (int32_t x = run.x0; x <= run.x1; ++x) {
        const std::size_t i = canvas.Index(x, run.y);
        if (!run.only_empty || canvas.materials[i] == -1) {
            canvas.colors[i] = color;
        }
    }
}

TileCanvas WorldTexture::Canvas()
{
    const IntRect& window = mWorld.GetWorldRect();
    return {mColors.data(), mGlows.data(), mMaterials.data(), mWidth, mHeight, window.x, window.y};
}

void WorldTexture::DrawTile(TileDrawRecord& record)
{
    record.ResetChanged();
    record.audio_counts.fill(0);
    record.view->ForgetCachedChunk();
    const double turns = mSeconds / kSweepSeconds;
    const int32_t sweep = static_cast<int32_t>((turns - static_cast<int32_t>(turns)) * mWidth);
    TilePainter painter(Canvas(), record, *mWorld.GetBodyHooks(), sweep, mFrame, mGrassSet, mGrassMaterial);
    for (int32_t y = record.tile.y0; y < record.tile.y1; ++y) {
        for (int32_t x = record.tile.x0; x < record.tile.x1; ++x) {
            painter.Pixel(x, y);
        }
    }
}

} // namespace grid
