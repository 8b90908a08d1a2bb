/*
 * Cuts the visible window into tiles, draws those that need it and merges what the tile jobs put
 * aside. Update takes one of three paths: every cell on the calling thread, every tile, or the
 * tiles under the cell update's changed boxes; the last two meet in RenderTiles. Each tile travels
 * in a TileDrawRecord, which carries inputs to its job and leftovers back to Finish. Finish has to
 * follow Update before the buffers are read, and neither SetPool nor Allocate may be called
 * between the two.
 */
#include "grid/world/world_texture.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_colors.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/color_tables.h"
#include "grid/core/grid_random.h"
#include "grid/particles/grid_particles.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/cell_world_sounds.h"
#include "grid/world/grid_world.h"
#include "grid/world/tile_canvas.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>

namespace grid {

namespace {

// The colour a burning cell flickers to when the world is drawn without jobs.
constexpr uint32_t kFallbackBurningColor = 0xFF26E9F4u;

// A rectangle's rows are not contiguous in the buffers, so each is filled on its own. Nothing is
// clipped: r must lie inside the window.
void ClearRect(std::vector<uint32_t>& colors, std::vector<uint32_t>& glows, int32_t width, const TileRect& r)
{
    for (int32_t y = r.y0; y < r.y1; ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        std::fill(colors.begin() + static_cast<std::ptrdiff_t>(row + r.x0),
                  colors.begin() + static_cast<std::ptrdiff_t>(row + r.x1), 0u);
        std::fill(glows.begin() + static_cast<std::ptrdiff_t>(row + r.x0),
                  glows.begin() + static_cast<std::ptrdiff_t>(row + r.x1), 0u);
    }
}

bool BoxIsEmpty(const IntBox& box)
{
    return box.max_x < box.min_x || box.max_y < box.min_y;
}

} // namespace

// [SECTION] Records

void TileRect::Include(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1)
{
    // The result is the bounding box of what was included: 0 to 2 and then 30 to 32 give 0 to 32,
    // so the gap is redrawn too.
    x0 = std::min(x0, ax0);
    y0 = std::min(y0, ay0);
    x1 = std::max(x1, ax1);
    y1 = std::max(y1, ay1);
}

void TileDrawRecord::ResetChanged()
{
    // Minima start at the largest float and maxima at the smallest normal one, so HasChanged is
    // false for a record just reset.
    changed[0] = 3.4028235e38f;
    changed[1] = 3.4028235e38f;
    changed[2] = 1.1754944e-38f;
    changed[3] = 1.1754944e-38f;
}

void TileDrawRecord::GrowChanged(float x, float y)
{
    changed[0] = std::min(changed[0], x);
    changed[1] = std::min(changed[1], y);
    changed[2] = std::max(changed[2], x);
    changed[3] = std::max(changed[3], y);
}

// [SECTION] WorldTexture

WorldTexture::WorldTexture(GridWorld& world) : mWorld(world) {}

WorldTexture::~WorldTexture()
{
    // The jobs hold this object and its records by pointer, so they must end before the members
    // are destroyed.
    WaitForJobs();
}

void WorldTexture::WaitForJobs()
{
    if (mPending) {
        // The pool is looked up again here, so it has to be the one that made the group. Clearing
        // mPending lets a second call, such as the destructor's after Finish, return at once.
        Pool()->Wait(mPending);
        mPending = nullptr;
    }
}

JobQueue* WorldTexture::Pool() const
{
    return mPool ? mPool : mWorld.GetJobPools().update;
}

void WorldTexture::Allocate(int32_t width, int32_t height)
{
    mWidth = std::max(width, 0);
    mHeight = std::max(height, 0);
    const std::size_t count = static_cast<std::size_t>(mWidth) * static_cast<std::size_t>(mHeight);
    mColors.assign(count, 0u);
    mGlows.assign(count, 0u);
    mMaterials.assign(count, -1);
    // Update compares just the number of slots, and windows of 33 x 33 and 40 x 40 both have 2 x 2
    // of them, so a list clipped to the old size has to go.
    mFullTiles.clear();
}

std::vector<TileRect> WorldTexture::FullTiles(int32_t width, int32_t height)
{
    std::vector<TileRect> tiles;
    // The bounds are inclusive, so a width of 70 gives slots starting at 0, 32 and 64, the last
    // one 6 wide. A width of 64 also gives three, the last one empty, which RenderTiles drops. The
    // slot count thus equals the one Update computes.
    for (int32_t ty = 0; ty <= height / kTextureTileSize; ++ty) {
        for (int32_t tx = 0; tx <= width / kTextureTileSize; ++tx) {
            TileRect tile;
            tile.x0 = tx * kTextureTileSize;
            tile.y0 = ty * kTextureTileSize;
            tile.x1 = std::min(tile.x0 + kTextureTileSize, width);
            tile.y1 = std::min(tile.y0 + kTextureTileSize, height);
            tiles.push_back(tile);
        }
    }
    return tiles;
}

void WorldTexture::Update()
{
    if (mColors.empty()) {
        return;
    }
    // The tables load on first use without a lock: load them here, before any job samples them.
    GetFireColor(0.0f, 0);
    GetFireGlowColor(0.0f, 0);
    if (!mGrassSetBuilt) {
        BuildGrassSet();
    }
    mFrame = mClock.frame ? mClock.frame() : 0;
    mSeconds = mClock.seconds ? mClock.seconds() : 0.0;
    // Finish tests the same flag before it applies the records, so it must not change between the
    // two calls.
    if (!mWorld.mThreadedDrawing) {
        DrawAllCellsHere();
        return;
    }
    if (mWorld.mFullRedraw) {
        const std::size_t slots = static_cast<std::size_t>(mWidth / kTextureTileSize + 1) *
                                  static_cast<std::size_t>(mHeight / kTextureTileSize + 1);
        if (mFullTiles.size() != slots) {
            mFullTiles = FullTiles(mWidth, mHeight);
        }
        RenderTiles(mFullTiles);
        return;
    }
    RenderTiles(CollectDirtyTiles());
}

void WorldTexture::BuildGrassSet()
{
    // Set before the factory is looked up, so there is one attempt at most: without a factory the
    // set stays empty and IsGrass answers false.
    mGrassSetBuilt = true;
    const CellFactory* factory = mWorld.GetCellFactory();
    if (!factory) {
        return;
    }
    mGrassSet.assign(static_cast<std::size_t>(factory->GetTypeCount()), false);
    for (int32_t i = 1; i < factory->GetTypeCount(); ++i) {
        const CellData* data = factory->GetCellData(i);
        mGrassSet[static_cast<std::size_t>(i)] = data && data->graphics.is_grass;
    }
    const CellData* grass = factory->FindCellData("grass"); // a world without it has no flowers
    mGrassMaterial = grass ? grass->type_id : -1;
}

void WorldTexture::CollectGrassBelowTile(TileDrawRecord& record)
{
    GridChunkMap& view = *record.view;
    view.ForgetCachedChunk();
    const IntRect& window = mWorld.GetWorldRect();
    const TileRect& tile = record.tile;
    // The rows are not clipped to the window: a tile ending at row 64 of a 64-row window lists
    // grass in rows 64 and 65, whose blades can reach up into view.
    for (int32_t y = tile.y1; y <= tile.y1 + 1; ++y) {
        for (int32_t x = tile.x0; x < tile.x1; ++x) {
            ICell* cell = view.GetCell(window.x + x, window.y + y);
            if (cell && cell->GetState() != kCellStateExpired && IsGrass(cell->GetMaterial())) {
                record.grass.push_back({x, y});
            }
        }
    }
}

std::vector<TileRect> WorldTexture::CollectDirtyTiles()
{
    const int32_t columns = mWidth / kTextureTileSize + 1;
    std::vector<TileRect> tiles(static_cast<std::size_t>(columns) *
                                static_cast<std::size_t>(mHeight / kTextureTileSize + 1));
    GridWorldThreadImpl* impl = mWorld.GetThreadImpl();
    if (!impl) {
        return tiles;
    }
    const IntRect& window = mWorld.GetWorldRect();
    const int32_t ox = window.x;
    const int32_t oy = window.y;
    for (auto& [key, area] : impl->GetAreaMap()->areas) {
        const IntRect own = area->GetRect();
        const bool near = own.x + own.w > ox - kTextureTileSize && own.x < ox + mWidth + kTextureTileSize &&
                          own.y + own.h > oy - kTextureTileSize && own.y < oy + mHeight + kTextureTileSize;
        IntBox& box = area->mChangedRect;
        if (!near || BoxIsEmpty(box)) {
            continue;
        }
        const bool touches =
            box.max_x >= ox && box.min_x < ox + mWidth && box.max_y >= oy && box.min_y < oy + mHeight;
        if (!touches) {
            continue; // stays dirty until it comes into view
        }
        // World cells become window cells, with a margin of one column on both sides and one row
        // below, and the upper bounds become exclusive. With the window at x 100, a box from 140
        // to 150 gives x0 39 and x1 52, so columns 39 to 51 are redrawn.
        const int32_t x0 = std::clamp(box.min_x - ox - 1, 0, mWidth);
        const int32_t y0 = std::clamp(box.min_y - oy, 0, mHeight);
        const int32_t x1 = std::clamp(box.max_x - ox + 2, 0, mWidth);
        const int32_t y1 = std::clamp(box.max_y - oy + 2, 0, mHeight);
        // The range tests matter for an end of 0: (0 - 1) / 32 is 0 in integer division and would
        // let tile 0 in.
        for (int32_t ty = y0 / kTextureTileSize; y1 > y0 && ty <= (y1 - 1) / kTextureTileSize; ++ty) {
            for (int32_t tx = x0 / kTextureTileSize; x1 > x0 && tx <= (x1 - 1) / kTextureTileSize; ++tx) {
                const int32_t left = tx * kTextureTileSize;
                const int32_t top = ty * kTextureTileSize;
                // Boxes of several areas can meet in one tile. Merging them in its slot keeps one
                // job per tile, so no two tile jobs get the same pixels.
                tiles[static_cast<std::size_t>(ty * columns + tx)].Include(
                    std::max(x0, left), std::max(y0, top), std::min(x1, left + kTextureTileSize),
                    std::min(y1, top + kTextureTileSize));
            }
        }
        // Minimum at the far edge and maximum at the near one make the box empty again: an area at
        // x 64, 64 wide, gets min 128 and max 64.
        box = {own.x + own.w, own.y + own.h, own.x, own.y};
    }
    return tiles;
}

void WorldTexture::ClearTiles(const std::vector<TileRect>& tiles)
{
    for (const TileRect& tile : tiles) {
        if (!tile.IsEmpty()) {
            ClearRect(mColors, mGlows, mWidth, tile);
        }
    }
}

void WorldTexture::RenderTiles(const std::vector<TileRect>& tiles)
{
    mRecordsUsed = 0;
    mLastTiles.clear();
    if (tiles.empty()) {
        return;
    }
    for (const TileRect& tile : tiles) {
        if (!tile.IsEmpty()) {
            mLastTiles.push_back(tile);
        }
    }
    while (mRecords.size() < mLastTiles.size()) {
        auto record = std::make_unique<TileDrawRecord>();
        record->view = std::make_unique<GridChunkMap>(mWorld.GetChunkMap()->GetStore());
        record->view->mNoCreate = true;
        mRecords.push_back(std::move(record));
    }
    JobQueue* pool = Pool();
    // One job clears while this thread gathers grass. They don't collide, since gathering reads
    // cells and not pixels, and mLastTiles stays unchanged until the wait below.
    jobs::Job* clearing = pool ? pool->AddJob([this] { ClearTiles(mLastTiles); }) : nullptr;
    for (std::size_t i = 0; i < mLastTiles.size(); ++i) {
        TileDrawRecord& record = *mRecords[i];
        record.tile = mLastTiles[i];
        record.grass.clear();
        record.left_blends.clear();
        record.runs.clear();
        record.particles.clear();
        record.flashes_ended.clear();
        CollectGrassBelowTile(record);
    }
    mRecordsUsed = mLastTiles.size();
    if (!pool) {
        ClearTiles(mLastTiles);
        for (std::size_t i = 0; i < mRecordsUsed; ++i) {
            DrawTile(*mRecords[i]);
        }
        return;
    }
    // Clearing must be over before a tile job starts, or it could wipe pixels already drawn.
    pool->Wait(clearing);
    mPending = pool->CreateGroup();
    for (std::size_t i = 0; i < mRecordsUsed; ++i) {
        TileDrawRecord* record = mRecords[i].get();
        // The pointer stays good because each record has its own heap allocation. The group is not
        // waited for here; WaitForJobs does that.
        pool->AddChildJob(mPending, [this, record] { DrawTile(*record); });
    }
}

void WorldTexture::Finish(bool paused)
{
    WaitForJobs();
    if (mWorld.mThreadedDrawing) {
        for (std::size_t i = 0; i < mRecordsUsed; ++i) {
            FinishRecord(*mRecords[i], paused);
        }
    }
    const IntRect& window = mWorld.GetWorldRect();
    if (mWorld.mFullRedraw) {
        mLavaSounds.clear();
        for (std::size_t i = 0; i < mRecordsUsed; ++i) {
            const TileDrawRecord& record = *mRecords[i];
            const int32_t lava = record.audio_counts[kMaterialAudioTypeLava];
            if (lava != 0) {
                mLavaSounds.push_back({static_cast<float>(record.tile.x0 + record.tile.x1) / 2.0f + window.x,
                                       static_cast<float>(record.tile.y0 + record.tile.y1) / 2.0f + window.y,
                                       lava});
            }
        }
    }
    // The list stays until the next full redraw, so lava keeps sounding between full redraws.
    if (const auto& lava = GetCellWorldSounds().lava) {
        for (const LavaSound& sound : mLavaSounds) {
            lava(sound.x, sound.y, sound.count);
        }
    }
    // Reset last, since rebuilding the lava list above depends on mFullRedraw.
    mWorld.ResetRedrawRect();
    mWorld.mFullRedraw = false;
}

void WorldTexture::FinishRecord(TileDrawRecord& record, bool paused)
{
    const IntRect& window = mWorld.GetWorldRect();
    // The changed box is in world cells. One that lies wholly outside the window wakes nothing, so
    // areas out of view are not kept busy.
    if (record.HasChanged() && record.changed[2] >= static_cast<float>(window.x) &&
        record.changed[0] <= static_cast<float>(window.x + window.w) &&
        record.changed[3] >= static_cast<float>(window.y) &&
        record.changed[1] <= static_cast<float>(window.y + window.h) && mWorld.GetThreadImpl()) {
        mWorld.GetThreadImpl()->AddUpdateAABB(record.changed[0], record.changed[1], record.changed[2],
                                              record.changed[3]);
    }
    for (ICell* cell : record.flashes_ended) {
        cell->mKeepActive = 0;
    }
    // Runs and blades go first because the blends below read the pixel to their left, which either
    // may have written.
    ApplyRuns(record);
    DrawDeferredGrass(record);
    GridChunkMap* map = mWorld.GetChunkMap();
    for (const IntPoint& p : record.left_blends) {
        // A cell in column 0 has no pixel to its left in the window; without the test, p.x - 1
        // would index outside the row.
        ICell* cell = p.x > 0 ? map->GetCell(window.x + p.x, window.y + p.y) : nullptr;
        const CellData* data = cell ? cell->GetCellData() : nullptr;
        if (!data) {
            continue;
        }
        const uint32_t color = cell->GetColor();
        const int32_t alpha = TranslucentAlpha(cell, *data, cell->GetCellKind(), color);
        uint32_t& left = mColors[Index(p.x - 1, p.y)];
        left = BlendColors(color, left, alpha);
    }
    GridParticles* particles = mWorld.GetGridParticles();
    if (!paused && particles) {
        for (const CosmeticRequest& request : record.particles) {
            particles->EmitCosmeticParticles(static_cast<float>(request.x), static_cast<float>(request.y - 1),
                                             *request.config);
        }
    }
    // The lists are emptied now, so no cell pointer or old position is carried into a later frame.
    record.flashes_ended.clear();
    record.grass.clear();
    record.left_blends.clear();
    record.runs.clear();
    record.particles.clear();
}

void WorldTexture::ApplyRuns(const TileDrawRecord& record)
{
    const TileCanvas canvas = Canvas();
    for (const DeferredRun& run : record.runs) {
        ApplyRun(canvas, run);
    }
}

// Every tile is drawn now, so the blades may reach anywhere in the window.
void WorldTexture::DrawDeferredGrass(const TileDrawRecord& record)
{
    const TileCanvas canvas = Canvas();
    GridChunkMap* map = mWorld.GetChunkMap();
    TileRect window;
    window.x0 = 0;
    window.y0 = 0;
    window.x1 = mWidth;
    window.y1 = mHeight;
    for (const IntPoint& p : record.grass) {
        ICell* cell = map->GetCell(canvas.ox + p.x, canvas.oy + p.y);
        if (cell && cell->GetState() != kCellStateExpired) {
            DrawGrass(canvas, cell, p.x, p.y, window, cell->GetColor(), nullptr,
                      cell->GetMaterial() == mGrassMaterial);
        }
    }
}

void WorldTexture::DrawAllCellsHere()
{
    GridChunkMap* map = mWorld.GetChunkMap();
    const IntRect& window = mWorld.GetWorldRect();
    for (int32_t y = 0; y < mHeight; ++y) {
        for (int32_t x = 0; x < mWidth; ++x) {
            ICell* cell = map->GetCell(window.x + x, window.y + y);
            const std::size_t i = Index(x, y);
            // Every pixel gets a value, so no clearing is needed first; a missing cell gives
            // colour 0 and material -1. The glow buffer is not touched on this path.
            mColors[i] = cell ? cell->GetColor() : 0u;
            mMaterials[i] = cell ? cell->GetMaterial() : -1;
            if (cell && cell->IsOnFire() && RandomRange(mFallbackSeed, 0, 100) < 50) {
                mColors[i] = kFallbackBurningColor;
            }
        }
    }
}

} // namespace grid
