#pragma once
// grid::GridWorldThreaded: one 64 x 64 update area. During the threaded update its cells receive it as
// their world: it updates its own cells row by row (Update) and records every operation that would
// change state outside them in its queues, which the main thread replays on the world after the
// passes (FlushQueued). Each area has its own random state and its own chunk-map view, so areas of one
// checkerboard parity can run on different threads.

#include "grid/cells/config_explosion.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"

#include <cstdint>
#include <memory>
#include <set>
#include <utility>
#include <vector>

namespace grid {

class GridWorld;
struct TerrainTile;

// Each area starts a cache line of its own: areas running at once on different threads write their
// generator and boxes on every cell, and areas made one after the other would share lines.
class alignas(64) GridWorldThreaded : public IGridWorld
{
public:
    struct CreatedCell
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t material = 0;
        bool replace = false;
    };
    struct Conversion
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t from = 0;
        int32_t to = 0;
    };
    struct Blob
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t material = 0;
        int32_t radius = 0;
        int32_t input = 0;
        int32_t particle_material = 0;
        bool restrict = false;
    };
    struct ConnectedConversion
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t from = 0;
        int32_t to = 0;
        bool keep_colors = false;
    };
    struct Spawn
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t entity_type = 0;
    };
    // A loose cell pushed out of (or taken from) its slot at `at`; `pushing` is the solid cell that
    // pushed it, if any.
    struct Release
    {
        ICell* loose = nullptr;
        IntPoint at;
        ICell* pushing = nullptr;
    };
    struct Sparks
    {
        int32_t x = 0;
        int32_t y = 0;
        int32_t count = 0;
        int32_t kind = 0;
    };
    struct HookCall
    {
        int32_t a = 0;
        int32_t b = 0;
        int32_t c = 0;
    };
    struct QueuedExplosion
    {
        ConfigExplosion settings;
        float x = 0.0f;
        float y = 0.0f;
    };
    using HandledSet = std::set<const void*>;

    // With a world: a no-create view on its chunk store.
    explicit GridWorldThreaded(GridWorld* world);
    ~GridWorldThreaded() override;

    GridWorldThreaded(const GridWorldThreaded&) = delete;
    GridWorldThreaded& operator=(const GridWorldThreaded&) = delete;

    // Key, origin, own rectangle and starting update counter (0..10, drawn from the key) of the area at
    // (ax, ay); the dirty rectangle is reset.
    void SetAreaKey(int32_t ax, int32_t ay);
    void ResetDirtyRect();
    // The region the area's cells may touch: the own rectangle grown by the margin on every side that
    // has loaded chunks at both ends, else the side of the own rectangle. True when a side has neither.
    bool ComputeSafeRect(GridChunkMap* chunk_map, const IntRect& own, int32_t margin);
    bool NeedsTerrainRefresh() const;
    // The support byte of cell (x, y) in the area's terrain tile; a change marks the tile for its
    // rebuild at the replay and notes the cell's material for the kind (`slot` holds the cell, null
    // where `info`, the slot's, tells air).
    void WriteTerrainByte(int32_t x, int32_t y, uint8_t value, ICell* const* slot, SlotInfo info);
    // WriteTerrainByte of no support at every place of row y from column a to b (included), each one the
    // pass goes by (`infos`, the row's from column a, tell air or a quiet solid cell), in the pass's order.
    void ClearTerrainRun(int32_t a, int32_t b, int32_t y, const SlotInfo* infos, bool leftwards);
    // Destroys the tile's bodies (through the world's body hooks), zeroes its bytes and materials.
    void ReleaseTerrainBodies();
    bool BeginTerrainPass(int32_t frame);
    // One update of the area's cells, bottom row first; see the source for the steps.
    void Update();
    // One row y of that update over the columns xs..xe, in the direction its draw picks; ys is the
    // top row of the pass. `full` is the pass's, as a template argument for the tests of every place.
    // Gives the count of the row's places holding a cell.
    template <bool full>
    int32_t UpdateRow(int32_t y, int32_t xs, int32_t xe, int32_t ys, int32_t frame, bool terrain);
    // The cells of row y that UpdateRow runs when no terrain is written and the row and the one above
    // have their slots and infos at hand, the row's places counted from xs; `first` is the index the
    // run starts at and `step` its direction (1 or -1), a template argument as `full` is.
    template <bool full, int32_t step>
    int32_t RunRowCells(int32_t y, int32_t xs, int32_t last, int32_t first, int32_t frame, ICell* const* row,
                        const SlotInfo* infos, ICell* const* row_above, const SlotInfo* infos_above);
    // Phase 1: freed cells, releases and vegetation (each pointer handled once across all areas); phase
    // 2: the material changes and the released vegetation sprites.
    void FlushQueuedPhase1(HandledSet& handled);
    void FlushQueuedPhase2(HandledSet& handled);
    void ClearChunkCache();

    // [SECTION] The interface
    GridChunkMap* GetChunkMap() override { return mChunkMap.get(); }
    int32_t GetFrameNum() override;
    void MarkDirty(int32_t x, int32_t y, int32_t wake) override;
    void MarkChanged(int32_t x, int32_t y) override;
    void FreeCell(CSolidCell* cell) override;
    ICell* CreateCell(int32_t x, int32_t y, int32_t material, bool replace) override;
    ICell* ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to) override;
    void ConvertBlob(int32_t x, int32_t y, int32_t material, int32_t radius, bool restrict, int32_t input,
                     int32_t particle_material) override;
    void ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool keep_colors) override;
    void SpawnEntity(int32_t x, int32_t y, int32_t entity_type) override;
    void EmitSparks(int32_t x, int32_t y, int32_t count, int32_t kind) override;
    void ForwardedHook(int32_t a, int32_t b, int32_t c) override;
    // A worker may not touch the rigid bodies: the body is queued and released by the world in the
    // second replay phase, on the main thread, by its number: a body gone by then is skipped. True
    // (queued); false for a body the world does not number.
    bool ReleaseBody(b2Body* body) override;
    void ReleaseCell(ICell* cell, int32_t x, int32_t y) override;
    void ReleaseDisplacedCell(ICell* cell, int32_t x, int32_t y) override;
    void DisplaceCell(ICell* loose, int32_t x, int32_t y, ICell* pushing) override;
    void DoExplosion(const ConfigExplosion* settings, float x, float y) override;
    // Explosions queued this frame by this area and by the areas of earlier passes (mExplosionsBefore).
    // Areas running beside it are not counted: which of two areas running at once asks first must not
    // decide the world.
    int32_t GetExplosionCount() override;
    void GrowVegetation(ICell* cell, int32_t x, int32_t y) override;
    // Drops the cell's queued vegetation. While a thread updates an area's cells the sprite waits in
    // that area's queue for the replay; otherwise it goes to the world at once.
    void RemoveVegetationSprite(ICell* cell, as::Sprite* sprite) override;
    // While a thread updates an area's cells the move waits in that area's queue: the replay finds
    // the cell near where it went and moves the sprite to where the cell is then, so that the areas'
    // order of replay does not matter. Otherwise the world moves it at once.
    void MoveVegetationSprite(ICell* cell, int32_t x, int32_t y) override;
    CellFactory* GetCellFactory() override;
    IntRect GetRect() override { return mOwnRect; }
    IntPoint GetDirtyMin() override { return {mDirtyRect.min_x, mDirtyRect.min_y}; }
    IntPoint GetDirtyMax() override { return {mDirtyRect.max_x, mDirtyRect.max_y}; }
    IntBox GetChangedRect() override { return mChangedRect; }
    bool IsAccessible(int32_t x, int32_t y) override;
    ICellBodyHooks* GetBodyHooks() override;

    GridWorld* mWorld = nullptr;
    std::unique_ptr<GridChunkMap> mChunkMap;
    int32_t mUpdateCounter = 0;
    int32_t mLastTerrainFrame = -100;
    int32_t mLastUpdateFrame = -100;
    int32_t mLastFetchFrame = 0; // the frame GetOrCreateArea last handed it out
    // Deleted as a stray area or with its chunk gone: thousands of them would flood the log.
    bool mStray = false;
    bool mFullUpdateRequest = false;
    bool mTerrainDirty = false;
    bool mTerrainChanged = false;
    TerrainTile* mTerrainTile = nullptr;
    bool mQueuedThisFrame = true;
    // The stamp of the frame's listing of dirty records that last put the area in the active list.
    uint32_t mListedStamp = 0;
    IntRect mOwnRect;
    IntBox mDirtyRect;
    std::vector<CSolidCell*> mFreedCells;
    std::vector<CreatedCell> mCreatedCells;
    std::vector<Conversion> mConversions;
    std::vector<Blob> mBlobs;
    std::vector<ConnectedConversion> mConnectedConversions;
    std::vector<Spawn> mSpawns;
    std::vector<Sparks> mSparks;
    std::vector<HookCall> mHookCalls;
    std::vector<uint32_t> mReleaseBody;
    std::vector<Release> mReleases;
    std::vector<QueuedExplosion> mExplosions;
    // Set before the area's pass: the explosions that earlier passes of the frame queued.
    int32_t mExplosionsBefore = 0;
    // The cells that asked for a vegetation sprite and where they asked.
    std::vector<LooseCell> mVegetation;
    std::vector<as::Sprite*> mVegetationSprites;
    // The cells holding a vegetation sprite that moved, and where they went.
    std::vector<LooseCell> mVegetationMoves;
    int32_t mAreaX = 0;
    int32_t mAreaY = 0;
    int32_t mOriginX = 0;
    int32_t mOriginY = 0;
    IntBox mSafeRect;
    IntBox mWorkingRect;
    IntBox mChangedRect;
    int32_t mCellCount = 0;
    // Cells whose rules ran in this area since the counter was last cleared (benchmarks read it).
    int64_t mCellsUpdated = 0;
    // The biome at the area's centre counts nothing on the coarse map: the area's count stays 0.
    bool mBiomeFlag = false;

private:
    void ReplayCellChanges();
};

} // namespace grid
