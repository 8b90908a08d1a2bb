/*
 * Creates, converts and removes the cells of the world's grid, and sets the world up and tears it
 * down. Creation and conversion meet in CreateCell, which clears an occupied place through
 * ReleaseCell and RemoveCell before it stores the new cell and marks the place dirty. Loose cells
 * belong to the grid or to a queue, while solid cells belong to rigid bodies and are reached
 * through the body hooks. Work that cannot be finished on the spot, such as connected conversions,
 * freed solids and cells found outside their slot, is queued in members for the frame step.
 */
#include "grid/world/grid_world.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/streaming/world_chunk_job.h"
#include "grid/streaming/world_streaming.h"
#include "grid/world/cell_world_sounds.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace grid {

namespace {

constexpr float kTwoPi = 6.2831855f;
// The far-body value of the start's stream (its far-body check is off).
constexpr float kStartFarBodyValue = 200.0f;

float gGridWindowWidth = 512.0f;
float gGridWindowHeight = 512.0f;
int32_t gFreeCellCount = 0;

// Works from an inverted box as ResetRedrawRect leaves it: the first point then becomes both
// minimum and maximum.
void GrowBox(IntBox& box, int32_t x, int32_t y)
{
    box.min_x = std::min(box.min_x, x);
    box.min_y = std::min(box.min_y, y);
    box.max_x = std::max(box.max_x, x);
    box.max_y = std::max(box.max_y, y);
}

// A cosmetic puff over a converted blob cell: it drifts up without colliding and fades out.
void EmitBlobParticle(GridParticles* particles, int32_t material, float x, float y)
{
    if (!particles || material < 1) {
        return;
    }
    const float vx = ::RandomFloat(-10.0f, 10.0f);
    const float vy = ::RandomFloat(-20.0f, -10.0f);
    CellParticle* p =
        particles->CreateCosmeticParticle(material, x, y, vx, vy, 0, 0.5f, 1.2f, true, true, true);
    if (!p) {
        return;
    }
    p->mNoiseStrength = 0.25f;
    p->mNoiseScale = 0.25f;
    p->mGravityX = 0.0f;
    p->mGravityY = -5.0f;
    // Alpha falls by one over the particle's whole life; a lifetime of 0.5 s gives a rate of -2
    // per second.
    p->mColorRate[3] = -1.0f / p->mLifetime;
    p->mState = 2;
}

} // namespace

void SetGridWindowSizeGlobals(float width, float height)
{
    gGridWindowWidth = width;
    gGridWindowHeight = height;
}

float GetGridWindowWidth()
{
    return gGridWindowWidth;
}

float GetGridWindowHeight()
{
    return gGridWindowHeight;
}

CellWorldSounds& GetCellWorldSounds()
{
    static CellWorldSounds sounds;
    return sounds;
}

int32_t GetFreeCellCount()
{
    return gFreeCellCount;
}

void ResetFreeCellCount()
{
    gFreeCellCount = 0;
}

GridWorld::GridWorld(GameWorld* game_world, bool allocate_buffers, int32_t width, int32_t height,
                     ProceduralTerrain* terrain, CellFactory* factory, const GridJobPools& pools,
                     const GridWorldStart& start)
    : mProceduralTerrain(terrain), mGameWorld(game_world), mWidth(width),
      mHeight(height), mWorldRect{0, 0, width, height}, mWakeUpRect{0, 0, width, height},
      mCellFactory(factory), mPools(pools), mThreadImpl(std::make_unique<GridWorldThreadImpl>(pools))
{
    InitWorldData(allocate_buffers, start);
}

// Bodies own their cells and go first; then the loose cells of every loaded chunk and of the queues.
// The chunk map deletes the chunk arrays.
GridWorld::~GridWorld()
{
    mTexture->WaitForJobs(); // they read the cells freed below
    mPathFindingGrid->WaitForJobs();
    mBodyHooks->ReleaseAllBodies();
    mBodyHooks->OnGridWorldGone();
    // Only the lists are dropped: the cells in them belonged to the bodies released above, so
    // deleting them here would free them twice.
    mFreeSolids.clear();
    for (auto& [key, chunk] : mChunkMap.GetStore()->chunks) {
        FreeChunkCells(chunk);
        chunk = nullptr;
    }
    mChunkMap.Clear();
    for (const LooseCell& loose : mRetryRelease) {
        delete loose.cell;
    }
    for (const LooseCell& loose : mWeShouldJustReleaseThese) {
        delete loose.cell;
    }
    // The particles are declared before the chunk map and would otherwise be destroyed after it;
    // reset here, they go while the rest of the world still exists.
    mGridParticles.reset();
}

void GridWorld::InitWorldData(bool allocate_buffers, const GridWorldStart& start)
{
    const size_t count = static_cast<size_t>(mWidth) * static_cast<size_t>(mHeight);
    if (allocate_buffers) {
        mWindowBufferA = std::make_unique<int32_t[]>(count);
        mWindowBufferB = std::make_unique<int32_t[]>(count);
        mTexture->Allocate(mWidth, mHeight);
    }
    SetGridWindowSizeGlobals(static_cast<float>(mWidth), static_cast<float>(mHeight));
    if (mWindowArray.GetWidth() * mWindowArray.GetHeight() != mWidth * mHeight) {
        mWindowArray = kuvo::CArray2D<uint32_t>(mWidth, mHeight);
    }
    if (!mCellFactory) {
        mOwnedCellFactory = std::make_unique<CellFactory>();
        mCellFactory = mOwnedCellFactory.get();
        mCellFactory->LoadMaterials("data/materials.xml");
    }
    mChunkMap.mNoCreate = true;
    mChunkMap.GetStore()->no_create = true;
    if (!mGridParticles) {
        mGridParticles = std::make_unique<GridParticles>(this, mPools.update);
    }
    mWakeUpRect = {64, 64, 128, 128};
    if (start.saved_chunks) {
        mThreadImpl->GetChunkStreaming().saves->SetSavedKeys(*start.saved_chunks);
    }
    if (start.view_width > 0 && start.view_height > 0) {
        StreamAroundCamera({0, 0, start.view_width, start.view_height}, false, kStartFarBodyValue);
    }
}

void GridWorld::SetWorldRect(const IntRect& rect)
{
    mWorldRect = rect;
    mFullRedraw = true;
}

void GridWorld::ResetRedrawRect()
{
    // The minimum lies at the far corner and the maximum at the origin, so the box is empty until
    // MarkChanged grows it. For a rectangle of 512 x 512 at the origin it is (512, 512) to (0, 0);
    // a change at (10, 20) makes it (10, 20) to (10, 20).
    mRedrawRect = {mWorldRect.x + mWorldRect.w, mWorldRect.y + mWorldRect.h, mWorldRect.x, mWorldRect.y};
}

void GridWorld::MarkDirty(int32_t x, int32_t y, int32_t /*wake*/)
{
    mThreadImpl->GetAreaMap()->MarkWorldDirty(x, y);
}

bool GridWorld::TouchesWorldRect(float min_x, float min_y, float max_x, float max_y) const
{
    const IntRect& r = mWorldRect;
    const float x0 = static_cast<float>(r.x);
    const float y0 = static_cast<float>(r.y);
    return !(max_x < x0 || y0 > max_y || min_x > x0 + static_cast<float>(r.w) ||
             min_y > y0 + static_cast<float>(r.h));
}

void GridWorld::AddUpdateAABB(float min_x, float min_y, float max_x, float max_y)
{
    if (TouchesWorldRect(min_x, min_y, max_x, max_y)) {
        mThreadImpl->AddUpdateAABB(min_x, min_y, max_x, max_y);
    }
}

void GridWorld::MarkChanged(int32_t x, int32_t y)
{
    // A change outside the world rectangle is pulled to its edge instead of being dropped. The far
    // edge is included, so with a width of 512 at the origin an x of 600 becomes 512, one past the
    // last column.
    const int32_t cx = std::clamp(x, mWorldRect.x, mWorldRect.x + mWorldRect.w);
    const int32_t cy = std::clamp(y, mWorldRect.y, mWorldRect.y + mWorldRect.h);
    GrowBox(mRedrawRect, cx, cy);
}

void GridWorld::ResetDirtyPoints()
{
    const IntPoint far_corner{mWakeUpRect.x + mWakeUpRect.w, mWakeUpRect.y + mWakeUpRect.h};
    const IntPoint origin{mWakeUpRect.x, mWakeUpRect.y};
    mDirtyMin = far_corner;
    mPendingMin = far_corner;
    mDirtyMax = origin;
    mPendingMax = origin;
}

ICell* GridWorld::CreateCell(int32_t x, int32_t y, int32_t material, bool replace)
{
    return CreateCell(x, y, mCellFactory->GetCellData(material), replace);
}

ICell* GridWorld::CreateCell(int32_t x, int32_t y, CellData* material, bool replace)
{
    // The order of the checks matters: nothing happens without a chunk, and an occupant stays
    // unless replace is set. The occupant is released before the material is looked at, so a null
    // material with replace set empties the place and returns null.
    if (!mChunkMap.HasChunk(x, y)) {
        return nullptr;
    }
    if (ICell* occupant = mChunkMap.GetCell(x, y)) {
        if (!replace) {
            return nullptr;
        }
        ReleaseCell(occupant, x, y);
    }
    if (!material) {
        return nullptr;
    }
    if (material->cell_type == kCellTypeSolid) {
        // A solid cell is the one cell of a new rigid body; the body owns it, so no caller gets it to
        // recolour or age as a loose cell.
        mBodyHooks->CreateSolidCell(x, y, material, replace);
        return nullptr;
    }
    ICell* cell = NewCell(this, x, y, material);
    mChunkMap.SetCell(x, y, cell);
    MarkDirty(x, y, 1);
    return cell;
}

ICell* GridWorld::ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to)
{
    if (!mChunkMap.HasChunk(x, y)) {
        return nullptr;
    }
    ICell* cell = mChunkMap.GetCell(x, y);
    const int32_t current = cell ? cell->GetMaterial() : 0;
    // Tested before `from`, so a place that already holds the target is left untouched and its
    // cell returned. Air counts as material 0, which lets a `from` of 0 fill an empty place. A
    // null result does not prove that nothing changed: converting to a solid material also returns
    // null.
    if (current == to) {
        return cell;
    }
    if (current == from) {
        return CreateCell(x, y, mCellFactory->GetCellData(to), true);
    }
    return nullptr;
}

void GridWorld::ConvertBlob(int32_t x, int32_t y, int32_t material, int32_t radius, bool restrict,
                            int32_t input, int32_t particle_material)
{
    if (restrict) {
        ConvertBlobRestricted(x, y, material, radius, input, particle_material);
        return;
    }
    CellData* record = mCellFactory->GetCellData(material);
    for (int32_t i = -radius; i <= radius; ++i) {
        for (int32_t j = -radius; j <= radius; ++j) {
            // The comparison is strict, so the rim is left out: radius 2 covers the 3 x 3 block of
            // 9 cells, radius 1 only the centre, and radius 0 nothing. Here `input` plays no part
            // and whatever lies in the disc is replaced.
            if (i * i + j * j < radius * radius) {
                CreateCell(x + j, y + i, record, true);
                EmitBlobParticle(mGridParticles.get(), particle_material, static_cast<float>(x + j),
                                 static_cast<float>(y + i));
            }
        }
    }
}

void GridWorld::ConvertBlobRestricted(int32_t x, int32_t y, int32_t material, int32_t radius, int32_t input,
                                      int32_t particle_material)
{
    if (material == input || radius < 0) {
        return;
    }
    // The centre must hold a cell of `input`; an empty centre ends the conversion, even when
    // `input` is 0.
    ICell* centre = mChunkMap.GetCell(x, y);
    if (!centre || centre->GetMaterial() != input) {
        return;
    }
    CellData* record = mCellFactory->GetCellData(material);
    CreateCell(x, y, record, true);
    if (radius == 0) {
        return;
    }
    // About one ray for each cell of the circumference, rounded to nearest: radius 3 gives 18.85,
    // so 19 rays. Each ray takes unit steps from distance 1 out to the radius.
    const int32_t rays = static_cast<int32_t>(static_cast<float>(radius) * kTwoPi + 0.5f);
    for (int32_t ray = 0; ray < rays; ++ray) {
        const float angle = static_cast<float>(ray) * kTwoPi / static_cast<float>(rays);
        const float dx = std::cos(angle);
        const float dy = std::sin(angle);
        float px = static_cast<float>(x) + dx;
        float py = static_cast<float>(y) + dy;
        for (int32_t step = 0; step < radius; ++step, px += dx, py += dy) {
            const int32_t cx = static_cast<int32_t>(px);
            const int32_t cy = static_cast<int32_t>(py);
            ICell* cell = mChunkMap.GetCell(cx, cy);
            const bool empty = cell == nullptr;
            if (!empty && cell->GetMaterial() == input) {
                CreateCell(cx, cy, record, true);
                EmitBlobParticle(mGridParticles.get(), particle_material, std::floor(px) + 0.5f,
                                 std::floor(py) + 0.5f);
                continue;
            }
            // Neighbouring rays share cells near the centre, so a ray passes over what is already
            // converted; air counts as converted only when the new material is 0. Anything else
            // stops the ray, which keeps the conversion from jumping across gaps or walls.
            const bool same_as_new = empty ? material == 0 : cell->GetMaterial() == material;
            if (!same_as_new) {
                break;
            }
        }
    }
}

void GridWorld::ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool keep_colors)
{
    if (from == to) {
        return;
    }
    // Nothing changes in the grid yet; the record waits for ApplyQueuedConversions.
    mConnectedConversions.push_back({x, y, from, to, keep_colors});
}

void GridWorld::FreeCell(CSolidCell* cell)
{
    ++gFreeCellCount;
    if (!cell) {
        return;
    }
    const IntPoint at = cell->GetPosition();
    // The slot is cleared only while it still holds this cell, since another cell may have taken
    // the place.
    if (mChunkMap.GetCell(at.x, at.y) == cell) {
        mChunkMap.SetCell(at.x, at.y, nullptr);
    }
    // Freed cells are grouped by body, so that FreeSolids can later split each body with all its
    // losses known. The cell is not deleted here, and freeing it twice lists it once.
    std::vector<CSolidCell*>& freed = mFreeSolids[cell->GetBody()];
    if (std::find(freed.begin(), freed.end(), cell) == freed.end()) {
        freed.push_back(cell);
    }
}

void GridWorld::ReleaseCell(ICell* cell, int32_t x, int32_t y)
{
    if (!cell) {
        return;
    }
    CellData* material = cell->GetCellData();
    // The conversion is recorded before the removal, because RemoveCell may delete the cell whose
    // material is read here.
    if (material && material->convert_to_box2d_material_id != 0) {
        mReleaseConversions.push_back(
            {x, y, cell->GetMaterial(), material->convert_to_box2d_material_id, true});
    }
    RemoveCell(cell, x, y);
}

void GridWorld::RemoveCell(ICell* cell, int32_t x, int32_t y)
{
    if (!cell) {
        return;
    }
    // The caller gives the cell up here and must not use it afterwards. A solid cell stays with
    // its body, a loose one in its own slot is unlinked before it is deleted, and one found
    // elsewhere is queued with its position, except fire, which is simply deleted.
    if (cell->GetCellKind() == kCellTypeSolid) {
        FreeCell(static_cast<CSolidCell*>(cell));
    } else if (mChunkMap.GetCell(x, y) == cell) {
        mChunkMap.SetCell(x, y, nullptr);
        delete cell;
    } else if (cell->GetCellKind() == kCellTypeFire) {
        delete cell;
    } else {
        mRetryRelease.push_back({cell, {x, y}});
    }
    // Rows count downwards, so y - 1 is the place above: a body resting on the removed cell has to
    // wake to notice that its support is gone, and loose cells there need an update too.
    WakeBodyAt(x, y - 1);
    MarkDirty(x, y - 1, 1);
    MarkDirty(x, y, 1);
}

void GridWorld::WakeBodyAt(int32_t x, int32_t y)
{
    if (!mChunkMap.HasChunk(x, y)) {
        return;
    }
    // Only a body's cell has a body: the neighbour array names the loose kinds without loading the cell.
    const uint8_t kind = mChunkMap.GetInfo(x, y).kind;
    if (kind == kSlotAir || kind == kCellTypeLiquid || kind == kCellTypeGas || kind == kCellTypeFire) {
        return;
    }
    if (ICell* cell = mChunkMap.GetCell(x, y); cell && cell->GetBody()) {
        mBodyHooks->WakeBody(cell->GetBody());
    }
}

void GridWorld::ReleaseDisplacedCell(ICell* cell, int32_t x, int32_t y)
{
    // Solid cells are refused because their body owns them. A loose cell passes to the queue,
    // which owns it from here on; what is still queued when the world ends is deleted by the
    // destructor.
    if (!cell || cell->IsSolid()) {
        return;
    }
    mWeShouldJustReleaseThese.push_back({cell, {x, y}});
    logger << "TODO: Something about this if this is a called, mWeShouldJustReleaseThese.size(): "
           << mWeShouldJustReleaseThese.size() << "\n";
}

void GridWorld::SpawnEntity(int32_t x, int32_t y, int32_t entity_type)
{
    if (mEntitySpawner) {
        mEntitySpawner(x, y, entity_type);
    }
}

void GridWorld::DoExplosion(const ConfigExplosion* settings, float x, float y)
{
    if (settings && mExplosionHandler) {
        mExplosionHandler(*settings, x, y);
    }
}

void GridWorld::FillRect(int32_t x, int32_t y, int32_t w, int32_t h, int32_t material, bool replace)
{
    // Solid materials are turned away once, before the loop, as each place would otherwise become
    // a body of its own. The far edges are excluded: x = 10 with w = 3 fills columns 10 to 12, and
    // a width or height of 0 fills nothing.
    const CellData* data = mCellFactory->GetCellData(material);
    if (data && data->cell_type == kCellTypeSolid) {
        return;
    }
    for (int32_t row = y; row < y + h; ++row) {
        for (int32_t column = x; column < x + w; ++column) {
            CreateCell(column, row, material, replace);
        }
    }
}

bool GridWorld::IsChunkLoadedAt(int32_t x, int32_t y) const
{
    const ChunkBounds bounds = mChunkMap.GetLoadedBounds();
    if (x < bounds.min_x || y < bounds.min_y || x > bounds.max_x || y > bounds.max_y) {
        return false;
    }
    // The bounds are one box around the loaded chunks and may contain gaps, so a position inside
    // them still needs the lookup.
    return mChunkMap.FindChunk(x, y) != nullptr;
}

} // namespace grid
