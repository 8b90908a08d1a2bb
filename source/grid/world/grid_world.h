#pragma once
// grid::GridWorld: the one cell world of a running game. It owns the chunk map, the material registry
// pointer and the queues that the frame step drains (freed solids, released and displaced cells,
// conversions). It is used on the main thread only; worker threads act through update areas.
//
// The rigid bodies made of cells plug in through ICellBodyHooks, installed by the rigid-body layer;
// without them the operations that need bodies do nothing and return null.

#include "grid/core/coarse_map.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/core/igrid_world.h"
#include "grid/particles/iparticle_world.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/update/terrain_tiles.h"
#include "grid/world/cell_body_hooks.h"
#include "grid/world/ivegetation_sprites.h"
#include "grid/world/world_texture.h"
#include "utils/safearray/array2d.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <vector>

class GameWorld;
class ProceduralTerrain;

namespace grid {

class CellData;

// One queued material change at a position (release conversions, connected conversions).
struct ConversionRecord
{
    int32_t x = 0;
    int32_t y = 0;
    int32_t from = 0;
    int32_t to = 0;
    bool keep_colors = false;
};

// What a world streams in as it is made: the chunks its files hold (read back, not generated) and the
// size of the view at the origin whose chunks it asks for. A zero size streams nothing.
struct GridWorldStart
{
    const std::vector<int32_t>* saved_chunks = nullptr;
    int32_t view_width = 0;
    int32_t view_height = 0;
};

class GridWorld : public IParticleWorld
{
public:
    // Members as described, then InitWorldData(allocate_buffers). Without a factory the world makes
    // one and loads "data/materials.xml" into it. The world's work runs on the pools given here;
    // without them everything runs on the calling thread.
    GridWorld(GameWorld* game_world, bool allocate_buffers, int32_t width, int32_t height,
              ProceduralTerrain* terrain, CellFactory* factory, const GridJobPools& pools = {},
              const GridWorldStart& start = {});
    // Releases every body (through the hooks) and frees every cell of the loaded chunks and queues.
    ~GridWorld() override;

    GridWorld(const GridWorld&) = delete;
    GridWorld& operator=(const GridWorld&) = delete;

    // [SECTION] The interface
    GridChunkMap* GetChunkMap() override { return &mChunkMap; }
    int32_t GetFrameNum() override { return mFrameNum; }
    void MarkDirty(int32_t x, int32_t y, int32_t wake) override;
    void MarkChanged(int32_t x, int32_t y) override;
    void FreeCell(CSolidCell* cell) override;
    ICell* CreateCell(int32_t x, int32_t y, int32_t material, bool replace) override;
    ICell* ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to) override;
    void ConvertCellTo(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/, int32_t /*to*/) override {}
    void ConvertBlob(int32_t x, int32_t y, int32_t material, int32_t radius, bool restrict, int32_t input,
                     int32_t particle_material) override;
    void ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool keep_colors) override;
    void ReleaseCell(ICell* cell, int32_t x, int32_t y) override;
    void ReleaseDisplacedCell(ICell* cell, int32_t x, int32_t y) override;
    // A kick: a loose liquid or gas cell flies off as a particle with the impulse (about 2% either way);
    // a body cell's body takes -0.01 of it at the cell; a static liquid stays.
    void ApplyImpulseToCell(int32_t x, int32_t y, float impulse_x, float impulse_y) override;
    CellFactory* GetCellFactory() override { return mCellFactory; }
    IntRect GetRect() override { return mWakeUpRect; }
    IntPoint GetDirtyMin() override { return mDirtyMin; }
    IntPoint GetDirtyMax() override { return mDirtyMax; }
    IntBox GetChangedRect() override { return {}; }
    IntPoint GetPendingMin() override { return mPendingMin; }
    IntPoint GetPendingMax() override { return mPendingMax; }
    bool IsAccessible(int32_t x, int32_t y) override { return mChunkMap.HasChunk(x, y); }
    b2World* GetBox2DWorld() override { return mBodyHooks->GetBox2DWorld(); }
    bool ReleaseBody(b2Body* body) override { return mBodyHooks->ReleaseBody(body); }

    // The restricted blob conversion with its six arguments as they are (the conversion ConvertBlob runs
    // when asked to restrict): from a centre cell of `input`, rays of `radius` cells turn the `input`
    // cells they reach into `material`. No behaviour of its own.
    void ForwardToImpl(int32_t x, int32_t y, int32_t material, int32_t radius, int32_t input,
                       int32_t particle_material)
    {
        ConvertBlobRestricted(x, y, material, radius, input, particle_material);
    }
    // Creates the material over the rectangle, row by row; a solid material (which needs a body) makes
    // nothing.
    void FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t material, bool replace);
    // The areas of this frame's update; the caller keeps the index below the count.
    int32_t GetActiveAreaCount() { return mThreadImpl ? mThreadImpl->GetActiveList().count : 0; }
    GridWorldThreaded* GetActiveArea(int32_t index) { return mThreadImpl->GetActiveList()[index]; }
    // False outside the loaded bounds (a maximum still passes), else whether a chunk is stored there.
    bool IsChunkLoadedAt(int32_t x, int32_t y) const;

    // [SECTION] Bodies and terrain
    // Null restores the hooks that do nothing. The installer keeps them alive while installed.
    void SetBodyHooks(ICellBodyHooks* hooks) { mBodyHooks = hooks ? hooks : &mNoBodyHooks; }
    ICellBodyHooks* GetBodyHooks() override { return mBodyHooks; }
    // The entity layer's loader of an entity type at a cell, which the cell world cannot reach itself;
    // empty: spawns are dropped.
    using EntitySpawner = std::function<void(int32_t x, int32_t y, int32_t entity_type)>;
    void SetEntitySpawner(EntitySpawner spawner) { mEntitySpawner = std::move(spawner); }
    void SpawnEntity(int32_t x, int32_t y, int32_t entity_type) override;
    // The game's explosion entry, which the cell world cannot reach itself; empty: explosions that
    // cells ask for are dropped.
    using ExplosionHandler = std::function<void(const ConfigExplosion& settings, float x, float y)>;
    void SetExplosionHandler(ExplosionHandler handler) { mExplosionHandler = std::move(handler); }
    // Hands the settings and the position to the installed explosion entry (main thread).
    void DoExplosion(const ConfigExplosion* settings, float x, float y) override;
    TerrainTileMap& GetTerrainTiles() { return mTerrainTiles; }

    // [SECTION] Images into the world (grid_world_images.cpp)
    // One material from an image: a solid material becomes one body of the selected pixels (the mask's
    // non-zero pixels, else the colour image's opaque ones), coloured by the colour image when given;
    // any other material becomes loose cells there (with a colour image and a mask, the mask's non-zero
    // pixels; with one of them alone, its opaque pixels), which the body is not. Null without a body,
    // and for a material index outside the registry.
    b2Body* CreateFromImage(int32_t x, int32_t y, const kuvo::CArray2D<uint32_t>* colors, int32_t material,
                            const IntMap* mask, bool replace);
    // An image of material indices (below 0: nothing): loose materials become cells (the pixel is then
    // set to -1), each solid material one body of all its pixels, connected or not. destroy_first first
    // clears the cells and body cells under the image and lets the loose materials replace what is
    // there. Returns the last body made, or null.
    b2Body* PlaceMaterialImage(int32_t x, int32_t y, IntMap& image, bool destroy_first);

    // [SECTION] Vegetation sprites (grid_world_vegetation.cpp)
    // The world keeps them; null: no cell grows a sprite.
    void SetVegetationSprites(std::unique_ptr<IVegetationSprites> sprites)
    {
        mVegetationSprites = std::move(sprites);
    }
    // Whether a cell may hold a sprite: only the installed sprites hear of a holding cell that goes.
    bool HasVegetationSprites() const { return mVegetationSprites != nullptr; }
    // A powder cell of the liquid class whose material names a vegetation sprite, that lies on a cell
    // and has no sprite yet gets one at its position; anything else is left alone.
    void GrowVegetation(ICell* cell, int32_t x, int32_t y) override;
    // Nothing for a null sprite; else the installed sprites release it.
    void RemoveVegetationSprite(ICell* cell, as::Sprite* sprite) override;
    // The cell's attached sprite, if it has one, goes to (x, y).
    void MoveVegetationSprite(ICell* cell, int32_t x, int32_t y) override;

    // [SECTION] The world's own operations
    // The work of CreateCell with the material record (null: nothing is created).
    ICell* CreateCell(int32_t x, int32_t y, CellData* material, bool replace);
    // Takes a cell out of the grid: solids go to FreeCell; loose cells are deleted when they are in
    // their slot (or are fire), else retried by the frame step.
    void RemoveCell(ICell* cell, int32_t x, int32_t y);
    // The box's areas count as changed for the drawing, unless the box lies wholly off the world
    // rectangle (the window the drawing covers).
    void AddUpdateAABB(float min_x, float min_y, float max_x, float max_y);
    // Whether the box touches the world rectangle, edges included.
    bool TouchesWorldRect(float min_x, float min_y, float max_x, float max_y) const;
    // Wakes the body whose cell is at (x, y), if one is.
    void WakeBodyAt(int32_t x, int32_t y);
    // Dirty and pending points := the wake-up rectangle's far corner (min) and origin (max): empty.
    void ResetDirtyPoints();
    // Ends by streaming the start's view, so the saved-chunk list is known before (the constructor
    // takes it from `start`): a chunk requested before it would be generated over its file.
    void InitWorldData(bool allocate_buffers, const GridWorldStart& start = {});

    ProceduralTerrain* GetProceduralTerrain() const { return mProceduralTerrain; }
    GameWorld* GetGameWorld() const { return mGameWorld; }
    int32_t GetWidth() const override { return mWidth; }
    int32_t GetHeight() const override { return mHeight; }
    const IntRect& GetWorldRect() const override { return mWorldRect; }
    void SetWorldRect(const IntRect& rect);
    const IntBox& GetRedrawRect() const { return mRedrawRect; }
    int32_t* GetWindowBufferA() const { return mWindowBufferA.get(); }
    int32_t* GetWindowBufferB() const { return mWindowBufferB.get(); }

    // [SECTION] The world texture
    // The frame's redraw of the tiles that changed (after the systems' update); jobs run on the pool.
    void UpdateTexture() { mTexture->Update(); }
    // Joins the tile jobs and applies what they left (when the world layer is drawn); paused drops the
    // cosmetic particle requests.
    void FinishTextureDraw(bool paused) { mTexture->Finish(paused); }
    // Redraw rectangle := empty (the window's far corner as min, its origin as max).
    void ResetRedrawRect();
    WorldTexture& GetTexture() { return *mTexture; }

    // [SECTION] Chunk streaming
    // A chunk finished in the current frame: its rectangle and whether its centre lies below the
    // terrain's surface level.
    struct FinishedChunk
    {
        IntRect rect;
        bool below_surface = false;
    };
    // Starts a job for every chunk the rectangle touches (far edges included) that is neither loaded
    // nor pending. Nothing without a world generator.
    void RequestChunks(GridChunkMap* map, int32_t x, int32_t y, int32_t width, int32_t height);
    // One chunk unless it is loaded or pending, whether or not there is a world generator.
    void RequestChunk(GridChunkMap* map, int32_t chunk_x, int32_t chunk_y);
    // Finishes the chunk jobs that are done (in packed-key order) and loads back the chunks whose save
    // failed. Called at the end of every update.
    void ProcessFinishedChunks();
    // Requests the chunks of the box (min and max included) and keeps them alive for keep_alive_frames.
    void StreamArea(const IntBox& aabb, int32_t keep_alive_frames);
    // The camera rectangle changed: requests the aligned rectangle and the one ahead of the move.
    void StreamAroundCamera(const IntRect& camera, bool run_far_body_check, float far_body_value);
    void KeepChunkAlive(int32_t chunk_x, int32_t chunk_y, int32_t frames);
    // Whether every chunk of the box (min and max included) is loaded.
    bool AreChunksLoaded(const IntBox& aabb) const;
    // Saves and unloads every loaded chunk, asynchronously.
    void SaveAllChunks();
    // Writes every loaded chunk with its bodies and entities, now, and keeps them all loaded. False when
    // any file could not be written (a full disk).
    bool WriteAllChunksKeepingThem();
    const std::vector<FinishedChunk>& GetFinishedChunks() const { return mFinishedChunks; }
    std::vector<FinishedChunk> mFinishedChunks;
    IntRect mStreamingRect;
    float mFarBodyCenterX = 0.0f;
    float mFarBodyCenterY = 0.0f;

    // [SECTION] Frame step
    // One game frame of the cell world, on the main thread: the bodies' frame start (write-back,
    // joints, terrain), grid particles, the threaded cell update, displaced cells back into the grid,
    // bodies that lost cells split, queued conversions, the next rigid-body step, finished chunks.
    void Update(float dt);
    // Puts queued loose cells back into the grid within an adaptive per-frame budget.
    void ProcessReleases();
    // Looks up to max_rise rows above the loose cell's place for a place; a lighter loose occupant is
    // displaced into `out`. False when solid or static ground blocks the column or no place was found.
    bool TryReleaseCell(LooseCell loose, GridChunkMap& chunk_map, std::vector<LooseCell>& out,
                        int32_t max_rise = 128);
    void ApplyQueuedConversions();
    // Turns the connected region of loose `from` cells at the record's position into `to`.
    void ConvertRegionToMaterial(const ConversionRecord& record);
    void DisplaceCell(ICell* loose, int32_t x, int32_t y, ICell* pushing) override;
    CoarseMap& GetCoarseMap() { return *mCoarseMap; }
    // The nodes that route searches and line-of-sight tests walk; they follow the loaded chunks.
    PathFindingGrid& GetPathFindingGrid() { return *mPathFindingGrid; }

    // [SECTION] Grid particles
    GridParticles* GetGridParticles() override { return mGridParticles.get(); }
    // `count` sparks at (x, y) with the packed colour `color` (0: the spark material's).
    void EmitSparks(int32_t x, int32_t y, int32_t count, int32_t color) override;
    // The particle frame; the cells that ended or were refused then queue for the grid.
    void UpdateGridParticles(float dt);
    // Fills the grid from an image of material indices (negative: nothing); the pixels that became cells
    // turn -1. A colour pixel with alpha colours its cell.
    void CreateParticles(int32_t x, int32_t y, kuvo::CArray2D<int32_t>& materials, bool replace,
                         const kuvo::CArray2D<uint32_t>& colors);
    // A new cell thrown from (x, y); liquids and gases fly, other kinds queue for the grid. The cell is
    // owned by the particle or the queue.
    ICell* CreateFlyingCell(int32_t x, int32_t y, int32_t material, float vel_x, float vel_y);
    std::unique_ptr<GridParticles> mGridParticles;

    // The update areas and the world's per-area dirty boxes (MarkDirty writes there).
    GridAreaMap& GetAreaMap() { return *mThreadImpl->GetAreaMap(); }
    GridWorldThreadImpl* GetThreadImpl() { return mThreadImpl.get(); }
    const GridJobPools& GetJobPools() const { return mPools; }
    bool mThreadedDrawing = true;
    bool mFullRedraw = false;
    int32_t mFrameNum = 0;
    std::vector<ConversionRecord> mReleaseConversions;
    std::vector<ConversionRecord> mConnectedConversions;
    std::map<b2Body*, std::vector<CSolidCell*>> mFreeSolids;
    std::vector<LooseCell> mRetryRelease;
    std::vector<LooseCell> mWeShouldJustReleaseThese;
    int32_t mReleaseBudget = 200;

private:
    void ConvertBlobRestricted(int32_t x, int32_t y, int32_t material, int32_t radius, int32_t input,
                               int32_t particle_material);

    ProceduralTerrain* mProceduralTerrain = nullptr;
    GameWorld* mGameWorld = nullptr;
    EntitySpawner mEntitySpawner;
    ExplosionHandler mExplosionHandler;
    int32_t mWidth = 0;
    int32_t mHeight = 0;
    std::unique_ptr<int32_t[]> mWindowBufferA;
    std::unique_ptr<int32_t[]> mWindowBufferB;
    kuvo::CArray2D<uint32_t> mWindowArray;
    IntRect mWorldRect;
    IntRect mWakeUpRect;
    IntPoint mDirtyMin;
    IntPoint mDirtyMax;
    IntPoint mPendingMin;
    IntPoint mPendingMax;
    IntBox mRedrawRect;
    GridChunkMap mChunkMap;
    CellFactory* mCellFactory = nullptr;
    std::unique_ptr<CellFactory> mOwnedCellFactory;
    GridJobPools mPools;
    std::unique_ptr<GridWorldThreadImpl> mThreadImpl;
    std::unique_ptr<CoarseMap> mCoarseMap = std::make_unique<CoarseMap>();
    std::unique_ptr<PathFindingGrid> mPathFindingGrid = std::make_unique<PathFindingGrid>();
    TerrainTileMap mTerrainTiles;
    std::unique_ptr<WorldTexture> mTexture = std::make_unique<WorldTexture>(*this);
    ICellBodyHooks mNoBodyHooks;
    ICellBodyHooks* mBodyHooks = &mNoBodyHooks;
    std::unique_ptr<IVegetationSprites> mVegetationSprites;
};

// The simulated window's size, published by every world's set-up (512 x 512 before any).
void SetGridWindowSizeGlobals(float width, float height);
float GetGridWindowWidth();
float GetGridWindowHeight();
// FreeCell calls since the last reset (the frame step resets it).
int32_t GetFreeCellCount();
void ResetFreeCellCount();

} // namespace grid
