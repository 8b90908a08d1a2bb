#pragma once
// The only path from a world cell position to its cell pointer: a sparse, unbounded grid of
// 512 x 512-cell chunks under packed 32-bit keys, with a one-entry lookup cache per map.
//
// The grid world owns one map (GridChunkMap()); every update area owns a view over the same store
// (GridChunkMap(store)) so that each worker thread has its own cache. Chunks hold plain cell pointers;
// the cells are created and freed by the grid world, never by the map.
//
// While an area updates, its view holds a window of the (at most 2 x 2) chunks under the area's
// reach, so that the cell rules reach a neighbour's slot by index arithmetic into the chunk's array
// instead of a lookup per access. The fast paths are forced inline: the unity build's large units
// otherwise run out of inlining budget and call them.

#include "grid/core/large_page_allocator.h"
#include "utils/safearray/array2d.h"

#include <atomic>
#include <climits>
#include <cstdint>
#include <memory>
#include <unordered_map>
#include <vector>

namespace grid {
class ICell;
}

// What the neighbour array keeps of a position, so that the rules ask a neighbour its kind or material
// without loading the cell: `kind` is the cell's GetCellKind() (1 liquid, 2 gas, 3 solid, 4 fire), 0
// for air, kSlotUnknown where the array does not know (ask the cell); `material` is the cell's
// material id for liquid, gas and fire cells whose id is below 255, else kSlotNoMaterial. A solid cell
// names its material only while it has nothing to do on an area's quick passes (it does not burn and
// its material has no fast reaction), so that the pass goes by it without loading it: whoever sets a
// solid cell in a chunk burning or gives it another material refreshes its info.
struct SlotInfo
{
    uint8_t kind = 0;
    uint8_t material = 0xFF;
};
constexpr uint8_t kSlotAir = 0;
constexpr uint8_t kSlotUnknown = 0xFF;
constexpr uint8_t kSlotNoMaterial = 0xFF;

// The info a slot holding `cell` (null for air) gets.
SlotInfo SlotInfoOf(grid::ICell* cell);

// One chunk: size x size cell pointers, zero-filled (null = air), and beside them the neighbour array
// of one SlotInfo per position. Owns the arrays, not the cells.
//
// Every write of a slot through the map (SetCell, the write slots, the cell swap) keeps the position's
// info right. Writers that fill or empty a chunk through GetData() bypass it: the whole array counts as
// out of date from then until RefreshInfo (SetChunk refreshes), and its readers ask the cells meanwhile.
class GridChunk
{
public:
    GridChunk(int width, int height);

    int GetWidth() const { return mSlots.GetWidth(); }
    int GetHeight() const { return mSlots.GetHeight(); }
    int GetSize() const { return mSlots.GetSize(); }
    grid::ICell* const& Get(int x, int y) const { return mSlots.Get(x, y); }
    // Write access to every slot: marks the neighbour array out of date.
    grid::ICell** GetData()
    {
        mInfoStale = true;
        return mSlots.GetData();
    }
    grid::ICell* const* GetData() const { return mSlots.GetData(); }
    // chunk[x][y] is slot (x, y), writable: marks the neighbour array out of date like GetData().
    auto& operator[](int x)
    {
        mInfoStale = true;
        return mSlots[x];
    }

    // The slot and info arrays for the map, which keeps them in step.
    grid::ICell** Slots() { return mSlots.GetData(); }
    SlotInfo* Infos() { return mInfos.data(); }
    bool IsInfoStale() const { return mInfoStale; }
    // Recomputes the info of every position from its cell.
    void RefreshInfo();

private:
    kuvo::CArray2D<grid::ICell*, std::vector<grid::ICell*, grid::LargePageAllocator<grid::ICell*>>> mSlots;
    std::vector<SlotInfo, grid::LargePageAllocator<SlotInfo>> mInfos;
    bool mInfoStale = false;
};

// A slot with its info, for writers that keep both.
struct CellSlotRef
{
    grid::ICell** slot = nullptr;
    SlotInfo* info = nullptr;
};

struct ChunkCoord
{
    ChunkCoord() = default;
    ChunkCoord(int32_t chunk_x, int32_t chunk_y);

    // Bit 31 sign of x, bit 30 sign of y, bits 15..29 low 15 bits of x, bits 0..14 low 15 bits of y.
    static int32_t MakeKey(int32_t chunk_x, int32_t chunk_y);
    // Whether the key names this chunk alone: chunk indices -32768 to 32767 each way; beyond them a key
    // is shared with a chunk nearer the origin.
    static bool HasOwnKey(int32_t chunk_x, int32_t chunk_y)
    {
        return chunk_x >= -32768 && chunk_x <= 32767 && chunk_y >= -32768 && chunk_y <= 32767;
    }

    int32_t x = 0;
    int32_t y = 0;
    int32_t key = 0;
};

// The shared part of a map and its views.
struct GridChunkStore
{
    int32_t inverse_mask = -512; // origin of a chunk = coordinate & inverse_mask
    int32_t mask = 511;          // offset inside a chunk = coordinate & mask
    int32_t shift = 9;           // chunk coordinate = cell coordinate >> shift
    int32_t size = 1 << 9;
    bool no_create = false; // when set, no map on this store creates chunks
    // Counts the changes that may take a body's solid cell out of its slot by a way other than the
    // bodies' write-back (a chunk stored or removed, the map cleared, a solid cell written over, freed
    // ones too), from any thread.
    std::atomic<uint64_t> solid_slot_changes{0};
    std::unordered_map<int32_t, GridChunk*> chunks;
};

struct ChunkBounds
{
    int32_t min_x = 0;
    int32_t min_y = 0;
    int32_t max_x = 0;
    int32_t max_y = 0;
};

class GridChunkMap
{
public:
    // An owning map with a new store; chunks are created on lookup until creation is switched off.
    GridChunkMap();
    // A view over another map's store: never owns, never changes the store; the creator sets mNoCreate.
    explicit GridChunkMap(GridChunkStore* store);
    ~GridChunkMap();

    GridChunkMap(const GridChunkMap&) = delete;
    GridChunkMap& operator=(const GridChunkMap&) = delete;

    // Cached or hashed lookup that writes the cache and creates a missing chunk when allowed.
    GridChunk* GetChunk(int32_t x, int32_t y);
    // Lookup that never creates and never writes the cache.
    GridChunk* FindChunk(int32_t x, int32_t y) const;
    [[gnu::always_inline]] bool HasChunk(int32_t x, int32_t y) const
    {
        return WindowChunk(x, y) != nullptr || FindChunk(x, y) != nullptr;
    }
    // HasChunk at the position and at the four corners r cells away, stopping at the first false.
    bool HasChunksAround(int32_t x, int32_t y, int32_t r) const;

    // Read slot: a missing chunk gives a shared slot that always holds null.
    [[gnu::always_inline]] grid::ICell* const* GetWorldCell(int32_t x, int32_t y) const
    {
        if (const int32_t h = HomeIndex(x, y); h >= 0) {
            return mHomeSlots + h;
        }
        const int32_t k = WindowSlot(x, y);
        return k >= 0 ? mWindowSlots[k] + WindowIndex(x, y) : LookUpWorldCell(x, y);
    }
    // Write slot: a missing chunk gives a shared scratch slot, nulled at every return, so writes vanish.
    // The position's info becomes unknown (its readers ask the cell) until the next write through
    // SetCell or a slot reference.
    [[gnu::always_inline]] grid::ICell** GetCellPtr(int32_t x, int32_t y)
    {
        if (const int32_t h = HomeIndex(x, y); h >= 0) {
            mHomeInfos[h].kind = kSlotUnknown;
            return mHomeSlots + h;
        }
        const int32_t k = WindowSlot(x, y);
        if (k < 0) {
            return LookUpCellPtr(x, y);
        }
        const int32_t i = WindowIndex(x, y);
        mWindowInfos[k][i].kind = kSlotUnknown;
        return mWindowSlots[k] + i;
    }
    // Write slot without the missing-chunk guard: the caller has checked the position.
    grid::ICell** GetCellPtrUnchecked(int32_t x, int32_t y) { return GetCellPtr(x, y); }
    // The slot and info of a position, for writers that keep both; a missing chunk gives scratch ones
    // (the slot nulled at every return), so writes vanish.
    [[gnu::always_inline]] CellSlotRef GetSlotRef(int32_t x, int32_t y)
    {
        if (const int32_t h = HomeIndex(x, y); h >= 0) {
            return {mHomeSlots + h, mHomeInfos + h};
        }
        const int32_t k = WindowSlot(x, y);
        if (k < 0) {
            return LookUpSlotRef(x, y);
        }
        const int32_t i = WindowIndex(x, y);
        return {mWindowSlots[k] + i, mWindowInfos[k] + i};
    }
    // What the neighbour array knows of (x, y), else what its cell answers; air for a missing chunk.
    [[gnu::always_inline]] SlotInfo GetInfo(int32_t x, int32_t y) const
    {
        if (const int32_t h = HomeIndex(x, y); h >= 0) {
            const SlotInfo info = mHomeInfos[h];
            return info.kind != kSlotUnknown ? info : SlotInfoOf(mHomeSlots[h]);
        }
        const int32_t k = WindowSlot(x, y);
        if (k >= 0 && mWindowInfosFresh[k]) {
            const SlotInfo info = mWindowInfos[k][WindowIndex(x, y)];
            if (info.kind != kSlotUnknown) {
                return info;
            }
        }
        return SlotInfoOf(GetCell(x, y));
    }
    // Writes the pointer and its info into an existing chunk; false (nothing written) when the chunk
    // is missing. Writing over a solid cell counts as a solid slot change (GetSolidSlotChanges).
    bool SetCell(int32_t x, int32_t y, grid::ICell* cell);
    // SetCell for the bodies' write-back, which keeps track itself of the slots it takes: no count.
    bool SetBodyCell(int32_t x, int32_t y, grid::ICell* cell);
    // The cell at (x, y) changed its material in place: its info follows (nothing when another cell
    // or none is there).
    void RefreshInfo(int32_t x, int32_t y, grid::ICell* cell);
    // Refreshes the neighbour array of every chunk that was written through GetData().
    void RefreshStaleChunks();

    // Stores a chunk (or removes the key for null); never deletes a chunk, the caller keeps it.
    void SetChunk(const ChunkCoord& coord, GridChunk* chunk);
    // Cells covered by the chunks ever stored: max is exclusive.
    ChunkBounds GetLoadedBounds() const;
    // Takes out of the map every chunk whose chunk coordinates lie in the cell box shifted to chunk
    // coordinates, its max edges excluded (a box inside one chunk takes none), row by row, and hands
    // them over: the caller frees their cells and arrays. Only on the owning map.
    std::vector<GridChunk*> ReleaseArea(const ChunkBounds& cells);
    // Deletes every chunk's array (not the cells), empties the table, the bounds and the cache.
    void Clear();

    // Drops the one-entry cache and the window (before chunks of the store are deleted).
    void ForgetCachedChunk();
    // Holds the loaded chunks under the box (at most 2 x 2 chunks across) until ForgetCachedChunk.
    // Only for a box that no other thread changes the chunks of while the window is held.
    void OpenWindow(int32_t min_x, int32_t min_y, int32_t max_x, int32_t max_y);
    GridChunkStore* GetStore() const { return mStore; }
    // GridChunkStore::solid_slot_changes: a body whose held cells did not move reads their slots again
    // only when it changed since its last write-back.
    uint64_t GetSolidSlotChanges() const
    {
        return mStore->solid_slot_changes.load(std::memory_order_relaxed);
    }
    void CountSolidSlotChange() { mStore->solid_slot_changes.fetch_add(1, std::memory_order_relaxed); }
    int32_t GetChunkSize() const { return mStore->size; }
    // The cell at a position, null for air or a missing chunk.
    [[gnu::always_inline]] grid::ICell* GetCell(int32_t x, int32_t y) const
    {
        if (const int32_t h = HomeIndex(x, y); h >= 0) {
            return mHomeSlots[h];
        }
        const int32_t k = WindowSlot(x, y);
        return k >= 0 ? mWindowSlots[k][WindowIndex(x, y)] : *LookUpWorldCell(x, y);
    }
    // The slot of (x, y) in a loaded chunk, null for a missing chunk; the slots of (x + 1, y) and on
    // follow it up to the end of the chunk's row.
    grid::ICell* const* GetRowSlots(int32_t x, int32_t y) const
    {
        GridChunk* chunk = WindowChunk(x, y);
        if (!chunk) {
            chunk = FindChunk(x, y);
        }
        return chunk ? chunk->Slots() + Index(chunk, x, y) : nullptr;
    }
    // The slots of (x, y) and on as GetRowSlots gives them, their infos as GetRowInfos does, and the step
    // from a slot or info to the one below it: the rows below (x, y) down to the end of the chunk follow
    // at that step, so a box inside one chunk costs one lookup. No slots for a missing chunk.
    struct ChunkRows
    {
        grid::ICell* const* slots = nullptr;
        const SlotInfo* infos = nullptr;
        int32_t row_step = 0;
    };
    ChunkRows GetChunkRows(int32_t x, int32_t y) const
    {
        GridChunk* chunk = WindowChunk(x, y);
        if (!chunk) {
            chunk = FindChunk(x, y);
        }
        if (!chunk) {
            return {};
        }
        const int32_t at = Index(chunk, x, y);
        return {chunk->Slots() + at, chunk->IsInfoStale() ? nullptr : chunk->Infos() + at, chunk->GetWidth()};
    }
    // The info of (x, y) in a loaded chunk whose neighbour array is up to date, else null; the infos of
    // (x + 1, y) and on follow it up to the end of the chunk's row.
    const SlotInfo* GetRowInfos(int32_t x, int32_t y) const
    {
        GridChunk* chunk = WindowChunk(x, y);
        if (!chunk) {
            chunk = FindChunk(x, y);
        }
        return chunk && !chunk->IsInfoStale() ? chunk->Infos() + Index(chunk, x, y) : nullptr;
    }

    // The home chunk (see mHomeX): its origin, span (0 without one), the shift from a row to the next and
    // its arrays, for rules that index around a place they have found inside it.
    struct HomeChunk
    {
        int32_t x = 0;
        int32_t y = 0;
        uint32_t span = 0;
        int32_t shift = 0;
        grid::ICell** slots = nullptr;
        SlotInfo* infos = nullptr;
    };
    HomeChunk GetHome() const { return {mHomeX, mHomeY, mHomeSpan, mWindowShift, mHomeSlots, mHomeInfos}; }

    bool mNoCreate = false;
    bool mNotOwner = false;

private:
    [[gnu::always_inline]] GridChunk* WindowChunk(int32_t x, int32_t y) const
    {
        const int32_t k = WindowSlot(x, y);
        return k >= 0 ? mWindow[k] : nullptr;
    }
    // The window's entry of (x, y), -1 outside the window or where its chunk is missing.
    [[gnu::always_inline]] int32_t WindowSlot(int32_t x, int32_t y) const
    {
        const uint32_t ix = static_cast<uint32_t>((x >> mWindowShift) - mWindowX);
        const uint32_t iy = static_cast<uint32_t>((y >> mWindowShift) - mWindowY);
        if ((ix | iy) >= 2u) {
            return -1;
        }
        const int32_t k = static_cast<int32_t>(iy * 2u + ix);
        return mWindowSlots[k] ? k : -1;
    }
    // The index of (x, y) in the home chunk, -1 outside it or without one.
    [[gnu::always_inline]] int32_t HomeIndex(int32_t x, int32_t y) const
    {
        const uint32_t hx = static_cast<uint32_t>(x - mHomeX);
        const uint32_t hy = static_cast<uint32_t>(y - mHomeY);
        return (hx | hy) < mHomeSpan ? static_cast<int32_t>((hy << mWindowShift) + hx) : -1;
    }
    [[gnu::always_inline]] int32_t WindowIndex(int32_t x, int32_t y) const
    {
        return ((y & mWindowMask) << mWindowShift) + (x & mWindowMask);
    }
    // Makes the window's chunk holding (x, y) the home chunk when its neighbour array is up to date.
    void OpenHome(int32_t x, int32_t y);
    grid::ICell* const* LookUpWorldCell(int32_t x, int32_t y) const;
    grid::ICell** LookUpCellPtr(int32_t x, int32_t y);
    CellSlotRef LookUpSlotRef(int32_t x, int32_t y);
    GridChunk* CreateChunk(const ChunkCoord& coord);
    bool WriteCell(int32_t x, int32_t y, grid::ICell* cell, bool counted);
    GridChunk* FindByChunkCoord(int32_t cx, int32_t cy) const;
    int32_t Index(const GridChunk* chunk, int32_t x, int32_t y) const;
    void GrowBounds(int32_t cx, int32_t cy);
    void ResetBounds();

    GridChunkStore* mStore = nullptr;
    int32_t mMinChunkX = 0;
    int32_t mMinChunkY = 0;
    int32_t mMaxChunkX = 0;
    int32_t mMaxChunkY = 0;
    ChunkCoord mCachedCoord;
    GridChunk* mCachedChunk = nullptr;
    // Chunks (mWindowX + i, mWindowY + j) at [j * 2 + i]; all null while no window is open.
    GridChunk* mWindow[4] = {};
    // The arrays of the window's chunks, read straight by the rules' lookups, and whether each chunk's
    // neighbour array was up to date when the window opened (nothing fills a chunk in bulk while its
    // window is held).
    grid::ICell** mWindowSlots[4] = {};
    SlotInfo* mWindowInfos[4] = {};
    bool mWindowInfosFresh[4] = {};
    int32_t mWindowX = 0;
    int32_t mWindowY = 0;
    int32_t mWindowShift = 9;
    int32_t mWindowMask = 511;
    // The window's chunk under the middle of its box, whose neighbour array was up to date when the
    // window opened: nearly every lookup of an area's rules falls in it, and there it takes two
    // subtractions and one test. Its origin in cells; the span is the chunk size, 0 without one.
    int32_t mHomeX = 0;
    int32_t mHomeY = 0;
    uint32_t mHomeSpan = 0;
    grid::ICell** mHomeSlots = nullptr;
    SlotInfo* mHomeInfos = nullptr;
};
