#pragma once
// grid::WorldTexture: the pictures through which the cell world is shown: a colour buffer with one
// 32-bit pixel per window cell (alpha in the top byte, red in the lowest), a glow buffer for light, and
// the material map (the material index of every window cell, -1 for none). Only what changed is
// redrawn: once a frame Update cuts the window into 32 x 32 tiles, collects the tiles that the cell
// update touched (every tile after the window moved) and draws each as a job on the pool; Finish, when
// the world layer is drawn, waits for the jobs and does on the main thread what reached outside a
// job's own tile (grass blades reaching up into it, left-edge blends of gas and fire, gaps closed and
// drips drawn into neighbouring tiles, cosmetic particle bursts, waking the areas of flashing cells and
// ending the flash of cells whose white has faded).
//
// Between Update and Finish the jobs write the buffers, which must not be read. The world owns one;
// main thread only, apart from the jobs, which write disjoint tiles and read cells through their own
// chunk-map views.

#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <array>
#include <climits>
#include <cstdint>
#include <functional>
#include <memory>
#include <utility>
#include <vector>

class JobQueue;

namespace jobs {
struct Job;
}

namespace grid {

class CosmeticParticleConfig;
class GridWorld;
class ICell;
struct TileCanvas;

constexpr int32_t kTextureTileSize = 32;
// Kinds of material sound a tile counts its cells by ("NONE" = 0 ... "LAVA" = 6).
constexpr int kMaterialAudioTypeCount = 7;
constexpr int kMaterialAudioTypeLava = 6;

// A window rectangle of a tile; x1 and y1 exclusive. Starts empty and grows by IncludeRect.
struct TileRect
{
    int32_t x0 = INT_MAX;
    int32_t y0 = INT_MAX;
    int32_t x1 = INT_MIN;
    int32_t y1 = INT_MIN;

    bool IsEmpty() const { return x0 >= x1 || y0 >= y1; }
    void Include(int32_t ax0, int32_t ay0, int32_t ax1, int32_t ay1);
};

// A cosmetic burst the texture step asks for, at a world cell.
struct CosmeticRequest
{
    int32_t x = 0;
    int32_t y = 0;
    const CosmeticParticleConfig* config = nullptr;
};

// A row of pixels x0 ... x1 (inclusive) of window row y that a tile job would write into another tile,
// where that tile's job may be drawing: written by the main thread once the jobs are done.
struct DeferredRun
{
    int32_t x0 = 0;
    int32_t x1 = 0;
    int32_t y = 0;
    uint32_t color = 0;
    // At least 0: the run takes BlendColors(color, the pixel (source_x, y), 128) instead of color.
    int32_t source_x = -1;
    // Only pixels without a drawn cell (material map -1) take it, as a drip does inside the tile.
    bool only_empty = false;
};

// One tile job's inputs and what it leaves for the main thread.
struct TileDrawRecord
{
    std::unique_ptr<GridChunkMap> view;
    // Window positions of grass cells whose blades reach into the tile above (or from below into this
    // one): drawn when the jobs are done.
    std::vector<IntPoint> grass;
    std::vector<IntPoint> left_blends; // window positions of gas and fire on the tile's left column
    std::vector<DeferredRun> runs;
    std::vector<CosmeticRequest> particles;
    // Cells whose flash has run its course: the main thread clears their flag, which shares a byte with
    // fields that neighbouring tiles' jobs read.
    std::vector<ICell*> flashes_ended;
    // World positions of cells that asked for particles or flash: min x, min y, max x, max y; empty when
    // max < min. Their areas are woken, so the tile is drawn again next frame.
    float changed[4] = {3.4028235e38f, 3.4028235e38f, 1.1754944e-38f, 1.1754944e-38f};
    TileRect tile;
    std::array<int32_t, kMaterialAudioTypeCount> audio_counts{};

    void ResetChanged();
    void GrowChanged(float x, float y);
    bool HasChanged() const { return changed[2] > changed[0] && changed[3] > changed[1]; }
};

// A lava sound source: a tile's centre in world cells and its lava cells.
struct LavaSound
{
    float x = 0.0f;
    float y = 0.0f;
    int32_t count = 0;
};

// The game's clock as the drawing reads it: the frame number a cell's flash counts from, and the time in
// seconds by which the glint stripe sweeps. Read once a frame, before the jobs start; unset, both are 0.
struct DrawClock
{
    std::function<int32_t()> frame;
    std::function<double()> seconds;
};

class WorldTexture
{
public:
    explicit WorldTexture(GridWorld& world);
    ~WorldTexture();
    WorldTexture(const WorldTexture&) = delete;
    WorldTexture& operator=(const WorldTexture&) = delete;

    // Sizes the buffers to the window (width x height cells), zeroed.
    void Allocate(int32_t width, int32_t height);
    // The frame's redraw: starts the tile jobs (or, without threaded drawing, draws every cell here).
    void Update();
    // Starts the jobs of the non-empty tiles, after one job has cleared them.
    void RenderTiles(const std::vector<TileRect>& tiles);
    // Joins the jobs and applies what they left; paused drops the particle requests.
    void Finish(bool paused);
    // Returns once the tile jobs have run (nothing else of Finish).
    void WaitForJobs();
    // Draws one tile (a job's work); public for the benchmarks and tests.
    void DrawTile(TileDrawRecord& record);
    // Lists into the record the grass cells, not expired, of the two rows below its tile.
    void CollectGrassBelowTile(TileDrawRecord& record);

    int32_t GetWidth() const { return mWidth; }
    int32_t GetHeight() const { return mHeight; }
    const uint32_t* GetColors() const { return mColors.data(); }
    const uint32_t* GetGlows() const { return mGlows.data(); }
    const int32_t* GetMaterials() const { return mMaterials.data(); }
    uint32_t ColorAt(int32_t x, int32_t y) const { return mColors[Index(x, y)]; }
    int32_t MaterialAt(int32_t x, int32_t y) const { return mMaterials[Index(x, y)]; }
    const std::vector<LavaSound>& GetLavaSounds() const { return mLavaSounds; }
    // The tiles drawn by the last Update (for tests and benchmarks).
    const std::vector<TileRect>& GetLastTiles() const { return mLastTiles; }
    // Runs the jobs on this pool instead of the world's (null: the world's).
    void SetPool(JobQueue* pool) { mPool = pool; }
    void SetClock(DrawClock clock) { mClock = std::move(clock); }

    // The window's tile slots for a full redraw, clipped to the texture (the last column and row narrower).
    static std::vector<TileRect> FullTiles(int32_t width, int32_t height);

private:
    std::size_t Index(int32_t x, int32_t y) const
    {
        return static_cast<std::size_t>(y) * static_cast<std::size_t>(mWidth) + static_cast<std::size_t>(x);
    }
    TileCanvas Canvas();
    void DrawAllCellsHere();
    std::vector<TileRect> CollectDirtyTiles();
    void ClearTiles(const std::vector<TileRect>& tiles);
    void FinishRecord(TileDrawRecord& record, bool paused);
    void ApplyRuns(const TileDrawRecord& record);
    void DrawDeferredGrass(const TileDrawRecord& record);
    void BuildGrassSet();
    bool IsGrass(int32_t material) const
    {
        return material >= 0 && static_cast<std::size_t>(material) < mGrassSet.size() &&
               mGrassSet[static_cast<std::size_t>(material)];
    }
    JobQueue* Pool() const;

    GridWorld& mWorld;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::vector<uint32_t> mColors;
    std::vector<uint32_t> mGlows;
    std::vector<int32_t> mMaterials;
    std::vector<std::unique_ptr<TileDrawRecord>> mRecords;
    std::size_t mRecordsUsed = 0;
    std::vector<TileRect> mFullTiles;
    std::vector<TileRect> mLastTiles;
    std::vector<LavaSound> mLavaSounds;
    // Materials whose graphics are grass, by index, built on the first update; and "grass" itself.
    std::vector<bool> mGrassSet;
    bool mGrassSetBuilt = false;
    int32_t mGrassMaterial = -1;
    jobs::Job* mPending = nullptr;
    JobQueue* mPool = nullptr;
    DrawClock mClock;
    // The clock as this frame's jobs read it.
    int32_t mFrame = 0;
    double mSeconds = 0.0;
    uint32_t mFallbackSeed = 12;
};

} // namespace grid
