/*
 * Turns world cell coordinates into slots of sparse chunks kept in a store that an owning map
 * shares with its views. Shift and mask split a coordinate into chunk and offset; the open window
 * or the last chunk found answers first, then the hash table under a packed key. Writes either
 * update a slot's SlotInfo with it or mark it unknown. Cache and window hold raw chunk pointers in
 * each map, so every map has to forget them before another one takes those chunks out of the
 * store.
 */
#include "grid/core/grid_chunk_map.h"

#include "grid/cells/cell.h"
#include "utils/kuvo_assert.h"

#include <algorithm>
#include <iterator>

namespace {

// Always null; handed out for reads of missing chunks. Per thread, so that a stray write through it
// could never show up in another thread's reads.
thread_local grid::ICell* gChunkReadSlot = nullptr;
// Handed out for writes into missing chunks and nulled (air) at every hand-out. One per thread, so that
// worker threads writing into missing chunks at the same time do not race on one variable.
thread_local grid::ICell* gChunkWriteSlot = nullptr;
// The info that goes with the write slot. LookUpCellPtr marks it unknown, so it is set back to air
// at each hand-out.
thread_local SlotInfo gChunkWriteInfo;

// Kinds whose material is kept without further conditions; a solid has to pass IsQuietSolid first.
bool IsCachedKind(int32_t kind)
{
    return kind == grid::kCellTypeLiquid || kind == grid::kCellTypeGas || kind == grid::kCellTypeFire;
}

// A solid cell that its update on a quick pass (not a full one) leaves as it is: not burning, and no
// fast reaction in its material (CSolidCell::Update).
bool IsQuietSolid(grid::ICell* cell)
{
    if (!cell->IsSolid() || cell->IsOnFire()) {
        return false;
    }
    const grid::CellData* material = cell->GetCellData();
    return material && material->fast_reaction_probability <= 0;
}

} // namespace

// A liquid of material 12 gives {1, 12}, one of material 300 gives {1, 255}, since the id has to
// fit below the no-material mark. A burning solid gives {3, 255}, which makes readers load the
// cell. Kinds outside 1 to 254 become unknown.
SlotInfo SlotInfoOf(grid::ICell* cell)
{
    if (!cell) {
        return {kSlotAir, kSlotNoMaterial};
    }
    const int32_t kind = cell->GetCellKind();
    if (kind <= 0 || kind >= kSlotUnknown) {
        return {kSlotUnknown, kSlotNoMaterial};
    }
    SlotInfo info{static_cast<uint8_t>(kind), kSlotNoMaterial};
    if (IsCachedKind(kind) || IsQuietSolid(cell)) {
        const int32_t material = cell->GetMaterial();
        if (material >= 0 && material < kSlotNoMaterial) {
            info.material = static_cast<uint8_t>(material);
        }
    }
    return info;
}

// Null slots and default infos both mean air, so a new chunk starts in step and needs no refresh.
GridChunk::GridChunk(int width, int height)
    : mSlots(width, height), mInfos(static_cast<size_t>(std::max(0, width * height)))
{
}

// The stale flag is cleared here, so a pointer taken from GetData() earlier must not be written
// through afterwards: nothing would mark the infos out of date again.
void GridChunk::RefreshInfo()
{
    grid::ICell* const* slots = mSlots.GetData();
    const int size = mSlots.GetSize();
    for (int i = 0; i < size; ++i) {
        mInfos[i] = SlotInfoOf(slots[i]);
    }
    mInfoStale = false;
}

ChunkCoord::ChunkCoord(int32_t chunk_x, int32_t chunk_y)
    : x(chunk_x), y(chunk_y), key(MakeKey(chunk_x, chunk_y))
{
}

// The sign bits keep chunks -1 and 32767 apart, whose low 15 bits are equal. Chunk (-1, 2) gives
// 0x80000000 | 0x3fff8000 | 2 = 0xbfff8002.
int32_t ChunkCoord::MakeKey(int32_t chunk_x, int32_t chunk_y)
{
    uint32_t key = 0;
    if (chunk_x < 0) {
        key |= 1u << 31;
    }
    if (chunk_y < 0) {
        key |= 1u << 30;
    }
    key |= (static_cast<uint32_t>(chunk_x) & 0x7fffu) << 15;
    key |= static_cast<uint32_t>(chunk_y) & 0x7fffu;
    return static_cast<int32_t>(key);
}

GridChunkMap::GridChunkMap() : mStore(new GridChunkStore()) {}

GridChunkMap::GridChunkMap(GridChunkStore* store) : mNotOwner(true), mStore(store) {}

// A view leaves the store alone; the owner deletes it, so no view may look anything up after its
// owner is gone.
GridChunkMap::~GridChunkMap()
{
    if (mNotOwner) {
        return;
    }
    Clear();
    delete mStore;
}

GridChunk* GridChunkMap::GetChunk(int32_t x, int32_t y)
{
    const int32_t cx = x >> mStore->shift;
    const int32_t cy = y >> mStore->shift;
    // The coordinate counts only while the chunk pointer is set, because a failed lookup leaves
    // the new coordinate beside a null chunk.
    if (mCachedChunk && cx == mCachedCoord.x && cy == mCachedCoord.y) {
        return mCachedChunk;
    }
    mCachedCoord = ChunkCoord(cx, cy);
    const auto found = mStore->chunks.find(mCachedCoord.key);
    if (found != mStore->chunks.end()) {
        mCachedChunk = found->second;
        return mCachedChunk;
    }
    // CreateChunk clears the cached pointer, and this assignment fills it again. With creation
    // switched off it stays null, so the next call searches the table again.
    mCachedChunk = CreateChunk(mCachedCoord);
    return mCachedChunk;
}

GridChunk* GridChunkMap::FindByChunkCoord(int32_t cx, int32_t cy) const
{
    if (mCachedChunk && cx == mCachedCoord.x && cy == mCachedCoord.y) {
        return mCachedChunk;
    }
    const auto found = mStore->chunks.find(ChunkCoord::MakeKey(cx, cy));
    return found == mStore->chunks.end() ? nullptr : found->second;
}

GridChunk* GridChunkMap::FindChunk(int32_t x, int32_t y) const
{
    return FindByChunkCoord(x >> mStore->shift, y >> mStore->shift);
}

// While 2 * r is at most the chunk size, the corners touch every chunk the square overlaps, so
// true means the whole square is loaded.
bool GridChunkMap::HasChunksAround(int32_t x, int32_t y, int32_t r) const
{
    return HasChunk(x, y) && HasChunk(x - r, y - r) && HasChunk(x + r, y - r) && HasChunk(x + r, y + r) &&
           HasChunk(x - r, y + r);
}

// Masking works for negative coordinates as well: cell (-1, 513) lies in chunk (-1, 1) at 1 * 512
// + 511 = 1023.
int32_t GridChunkMap::Index(const GridChunk* chunk, int32_t x, int32_t y) const
{
    return (y & mStore->mask) * chunk->GetWidth() + (x & mStore->mask);
}

grid::ICell* const* GridChunkMap::LookUpWorldCell(int32_t x, int32_t y) const
{
    GridChunk* chunk = FindChunk(x, y);
    if (!chunk) {
        return &gChunkReadSlot;
    }
    return chunk->Slots() + Index(chunk, x, y);
}

grid::ICell** GridChunkMap::LookUpCellPtr(int32_t x, int32_t y)
{
    const CellSlotRef ref = LookUpSlotRef(x, y);
    // The caller writes the bare slot later and the info cannot follow, so it is marked unknown
    // before the slot is handed out.
    ref.info->kind = kSlotUnknown;
    return ref.slot;
}

CellSlotRef GridChunkMap::LookUpSlotRef(int32_t x, int32_t y)
{
    GridChunk* chunk = GetChunk(x, y);
    if (!chunk) {
        gChunkWriteSlot = nullptr;
        gChunkWriteInfo = SlotInfoOf(nullptr);
        return {&gChunkWriteSlot, &gChunkWriteInfo};
    }
    const int32_t i = Index(chunk, x, y);
    return {chunk->Slots() + i, chunk->Infos() + i};
}

void GridChunkMap::ForgetCachedChunk()
{
    mCachedChunk = nullptr;
    std::fill(std::begin(mWindow), std::end(mWindow), nullptr);
    std::fill(std::begin(mWindowSlots), std::end(mWindowSlots), nullptr);
    std::fill(std::begin(mWindowInfos), std::end(mWindowInfos), nullptr);
    std::fill(std::begin(mWindowInfosFresh), std::end(mWindowInfosFresh), false);
    // A span of 0 makes HomeIndex fail for every position, so the null home arrays are never
    // indexed.
    mHomeSpan = 0;
    mHomeSlots = nullptr;
    mHomeInfos = nullptr;
}

void GridChunkMap::OpenWindow(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y)
{
    // Dropping everything first keeps the lookups below from answering out of an old cache entry,
    // and leaves null every entry whose chunk is not found.
    ForgetCachedChunk();
    const int32_t shift = mStore->shift;
    mWindowShift = shift;
    mWindowMask = mStore->mask;
    mWindowX = min_x >> shift;
    mWindowY = min_y >> shift;
    // The window has two entries each way. A box reaching further is cut here, and positions
    // beyond go through the table lookup.
    const int32_t cx1 = std::min((max_x >> shift) - mWindowX, 1);
    const int32_t cy1 = std::min((max_y >> shift) - mWindowY, 1);
    for (int32_t j = 0; j <= cy1; ++j) {
        for (int32_t i = 0; i <= cx1; ++i) {
            GridChunk* chunk = FindByChunkCoord(mWindowX + i, mWindowY + j);
            // Index arithmetic assumes the chunk's row length is the store's chunk size.
            if (chunk && chunk->GetWidth() == mStore->size && chunk->GetHeight() == mStore->size) {
                const int32_t k = j * 2 + i;
                mWindow[k] = chunk;
                mWindowSlots[k] = chunk->Slots();
                mWindowInfos[k] = chunk->Infos();
                mWindowInfosFresh[k] = !chunk->IsInfoStale();
            }
        }
    }
    OpenHome(min_x + (max_x - min_x) / 2, min_y + (max_y - min_y) / 2);
}

void GridChunkMap::OpenHome(int32_t x, int32_t y)
{
    const int32_t k = WindowSlot(x, y);
    // GetInfo reads the home infos without looking at the freshness flag, so a chunk with stale
    // infos must not become the home chunk. Lookups then use the window entries.
    if (k < 0 || !mWindowInfosFresh[k]) {
        return;
    }
    // HomeIndex subtracts this origin and compares unsigned, so a position left of or above it
    // wraps to a huge number and fails the same single test.
    mHomeX = x & mStore->inverse_mask;
    mHomeY = y & mStore->inverse_mask;
    mHomeSpan = static_cast<uint32_t>(mStore->size);
    mHomeSlots = mWindowSlots[k];
    mHomeInfos = mWindowInfos[k];
}

bool GridChunkMap::SetCell(int32_t x, int32_t y, grid::ICell* cell)
{
    return WriteCell(x, y, cell, true);
}

bool GridChunkMap::SetBodyCell(int32_t x, int32_t y, grid::ICell* cell)
{
    return WriteCell(x, y, cell, false);
}

bool GridChunkMap::WriteCell(int32_t x, int32_t y, grid::ICell* cell, bool counted)
{
    // The window answers without hashing; FindChunk covers positions outside it. Neither creates a
    // chunk, so a write to a missing one reports false.
    GridChunk* chunk = WindowChunk(x, y);
    if (!chunk) {
        chunk = FindChunk(x, y);
    }
    if (!chunk) {
        return false;
    }
    const int32_t i = Index(chunk, x, y);
    grid::ICell* const old = chunk->Slots()[i];
    // Filling an air slot or storing the same pointer again removes no cell, so neither is
    // counted.
    if (counted && old && old != cell) {
        // An info not known counts as a solid's, without reading the cell.
        const SlotInfo info = chunk->Infos()[i];
        if (chunk->IsInfoStale() || info.kind == kSlotUnknown || info.kind == grid::kCellTypeSolid) {
            CountSolidSlotChange();
        }
    }
    chunk->Slots()[i] = cell;
    chunk->Infos()[i] = SlotInfoOf(cell);
    return true;
}

void GridChunkMap::RefreshInfo(int32_t x, int32_t y, grid::ICell* cell)
{
    GridChunk* chunk = WindowChunk(x, y);
    if (!chunk) {
        chunk = FindChunk(x, y);
    }
    if (!chunk) {
        return;
    }
    const int32_t i = Index(chunk, x, y);
    // The slot may have been given to another cell meanwhile, and then its info already belongs to
    // that one.
    if (cell && chunk->Slots()[i] == cell) {
        chunk->Infos()[i] = SlotInfoOf(cell);
    }
}

// A window that is already open keeps the freshness it recorded, so it gains from this only when
// opened again.
void GridChunkMap::RefreshStaleChunks()
{
    for (auto& entry : mStore->chunks) {
        if (entry.second && entry.second->IsInfoStale()) {
            entry.second->RefreshInfo();
        }
    }
}

GridChunk* GridChunkMap::CreateChunk(const ChunkCoord& coord)
{
    if (mNoCreate || mStore->no_create) {
        return nullptr;
    }
    // The bounds belong to this map alone: chunks created through a view do not widen the owner's.
    GrowBounds(coord.x, coord.y);
    auto* chunk = new GridChunk(mStore->size, mStore->size);
    mStore->chunks[coord.key] = chunk;
    mCachedChunk = nullptr;
    return chunk;
}

void GridChunkMap::SetChunk(const ChunkCoord& coord, GridChunk* chunk)
{
    // Chunks filled through GetData() arrive with stale infos; refreshing before storing lets
    // lookups use the infos from the start.
    if (chunk && chunk->IsInfoStale()) {
        chunk->RefreshInfo();
    }
    mStore->chunks[coord.key] = chunk;
    mCachedChunk = nullptr;
    // Counted for storing as well as removing, since a chunk put over another one replaces all its
    // slots.
    CountSolidSlotChange();
    if (chunk) {
        GrowBounds(coord.x, coord.y);
        return;
    }
    mStore->chunks.erase(coord.key);
    const int32_t old_min_x = mMinChunkX;
    const int32_t old_min_y = mMinChunkY;
    const int32_t old_max_x = mMaxChunkX;
    const int32_t old_max_y = mMaxChunkY;
    // Removing a chunk may shrink the bounds on any side, so they are rebuilt by searching the old
    // box for remaining chunks. With none left they stay inverted, and a later walk over them does
    // nothing.
    ResetBounds();
    // The 64-bit counters can step past INT32_MAX without overflowing.
    for (int64_t cy = old_min_y; cy <= old_max_y; ++cy) {
        for (int64_t cx = old_min_x; cx <= old_max_x; ++cx) {
            const auto found =
                mStore->chunks.find(ChunkCoord::MakeKey(static_cast<int32_t>(cx), static_cast<int32_t>(cy)));
            if (found != mStore->chunks.end() && found->second) {
                GrowBounds(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
            }
        }
    }
}

std::vector<GridChunk*> GridChunkMap::ReleaseArea(const ChunkBounds& cells)
{
    KUVO_ASSERT(!mNotOwner);
    const int32_t shift = mStore->shift;
    // Only chunks inside the bounds exist, so the walk never goes beyond them however large the box.
    const int32_t min_x = std::max(cells.min_x >> shift, mMinChunkX);
    const int32_t min_y = std::max(cells.min_y >> shift, mMinChunkY);
    // With 512-cell chunks, a box from 0 to 1024 gives an end of 2 and takes chunks 0 and 1, while
    // 100 to 900 gives 1 and takes chunk 0 only.
    const int64_t end_x = std::min<int64_t>(cells.max_x >> shift, int64_t{mMaxChunkX} + 1);
    const int64_t end_y = std::min<int64_t>(cells.max_y >> shift, int64_t{mMaxChunkY} + 1);
    std::vector<GridChunk*> released;
    // The limits were copied beforehand because every SetChunk below may shrink the members they
    // came from.
    for (int64_t cy = min_y; cy < end_y; ++cy) {
        for (int64_t cx = min_x; cx < end_x; ++cx) {
            const ChunkCoord coord(static_cast<int32_t>(cx), static_cast<int32_t>(cy));
            if (GridChunk* chunk = FindByChunkCoord(coord.x, coord.y)) {
                released.push_back(chunk);
                SetChunk(coord, nullptr);
            }
        }
    }
    return released;
}

ChunkBounds GridChunkMap::GetLoadedBounds() const
{
    const int32_t size = mStore->size;
    const auto scale = [size](int64_t chunk) {
        // The product is formed in 64 bits and narrowed through unsigned, so large chunk indices
        // wrap instead of overflowing. Chunks -1 to 1 give -512 to 1024.
        return static_cast<int32_t>(static_cast<uint32_t>(chunk * size));
    };
    return ChunkBounds{scale(mMinChunkX), scale(mMinChunkY), scale(int64_t{mMaxChunkX} + 1),
                       scale(int64_t{mMaxChunkY} + 1)};
}

// Cells have to be freed by their owner before this, as the slots holding their pointers go away
// here. Other maps on the store keep their cache and window and must forget them themselves.
void GridChunkMap::Clear()
{
    for (auto& entry : mStore->chunks) {
        delete entry.second;
    }
    mStore->chunks.clear();
    CountSolidSlotChange();
    ResetBounds();
    ForgetCachedChunk();
}

void GridChunkMap::GrowBounds(int32_t cx, int32_t cy)
{
    mMinChunkX = std::min(mMinChunkX, cx);
    mMinChunkY = std::min(mMinChunkY, cy);
    mMaxChunkX = std::max(mMaxChunkX, cx);
    mMaxChunkY = std::max(mMaxChunkY, cy);
}

// Inverted limits let the first GrowBounds set all four values, as any index is at or inside them.
void GridChunkMap::ResetBounds()
{
    mMinChunkX = INT32_MAX;
    mMinChunkY = INT32_MAX;
    mMaxChunkX = INT32_MIN;
    mMaxChunkY = INT32_MIN;
}
