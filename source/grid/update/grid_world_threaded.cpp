#include "grid/update/grid_world_threaded.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/neighbourhood.h"
#include "grid/core/grid_random.h"
#include "grid/update/grid_area_map.h"
#include "grid/update/row_scan.h"
#include "grid/update/terrain_tiles.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <array>
#include <atomic>

namespace grid {

namespace {

// The cell's rules, called directly for the final classes that the neighbour array's kind names (only a
// liquid cell answers the liquid kind, and so on for gas, fire and solid), else by the kind the cell holds
// (ICell::Update).
// Liquid cells, most of those a pass meets, are asked for first.
[[gnu::always_inline]] inline void RunCellRules(ICell* cell, uint8_t kind, int32_t frame, bool full,
                                                IGridWorld* world, GridChunkMap* map, int32_t x, int32_t y)
{
    if (kind == kCellTypeLiquid) {
        static_cast<CLiquidCell*>(cell)->CLiquidCell::Update(frame, full, world, map, {x, y});
        return;
    }
    switch (kind) {
    case kCellTypeGas:
        static_cast<CGasCell*>(cell)->CGasCell::Update(frame, full, world, map, x, y);
        return;
    case kCellTypeFire:
        static_cast<CFireCell*>(cell)->CFireCell::Update(frame, full, world, map, x, y);
        return;
    case kCellTypeSolid:
        static_cast<CSolidCell*>(cell)->CSolidCell::Update(frame, full, world, map, x, y);
        return;
    default:
        cell->Update(frame, full, world, map, x, y);
    }
}

// Asks for the lines of a row's first n slots that the pass will read (all of them without infos).
void PrefetchReadSlots(ICell* const* slots, const SlotInfo* infos, int32_t n, bool full)
{
    constexpr int32_t kSlotsALine = 8;
    for (int32_t i = 0; i < n; i += kSlotsALine) {
        if (!infos || ReadsAny(infos, i, std::min(kSlotsALine, n - i), full)) {
            __builtin_prefetch(slots + i);
        }
    }
}

// Asks for the slots and infos of the rows a pass from row ye up over columns xs..xe reads before
// UpdateRow's own requests reach them (those are for the rows two and four above its own): its first
// two rows and the one below them, whose cells the first row's rules look at.
void PrefetchFirstRows(const GridChunkMap& map, int32_t xs, int32_t xe, int32_t ye)
{
    const int32_t n = xe - xs + 1;
    for (int32_t y = ye + 1; y >= ye - 1; --y) {
        if (ICell* const* slots = map.GetRowSlots(xs, y)) {
            PrefetchReadSlots(slots, nullptr, n, true);
        }
    }
    for (int32_t y = ye + 1; y >= ye - 3; --y) {
        if (const SlotInfo* infos = map.GetRowInfos(xs, y)) {
            for (int32_t i = 0; i < n; i += 32) {
                __builtin_prefetch(infos + i);
            }
        }
    }
}

// The address a full pass's look-ahead loads for a slot: the cell, or for an empty slot the slots
// themselves, which are at hand. Picked without a branch: whether a place ahead holds air is as
// random as the field, and a branch on it would be mispredicted on a good share of the cells.
[[gnu::always_inline]] inline const char* LoadedFor(const ICell* cell, ICell* const* slots)
{
    const uintptr_t address = reinterpret_cast<uintptr_t>(cell);
    const uintptr_t empty = static_cast<uintptr_t>(0) - static_cast<uintptr_t>(address == 0);
    return reinterpret_cast<const char*>(address | (reinterpret_cast<uintptr_t>(slots) & empty));
}

// Starts loading the cell at `ahead` and the one above it, where the pass will read them, and the second
// line of a cell bigger than a liquid one. A full pass reads every cell: it asks for both without a
// branch on what is there (LoadedFor), a liquid cell's line twice.
template <bool full>
[[gnu::always_inline]] inline void PrefetchAhead(ICell* const* row, const SlotInfo* infos,
                                                 ICell* const* row_above, const SlotInfo* infos_above,
                                                 int32_t ahead)
{
    if constexpr (full) {
        const char* next = LoadedFor(row[ahead], row);
        // All ones for a cell bigger than a liquid one, as a mask: a pick by a branch, which the
        // compiler would make of a plain choice, is mispredicted as often as the field's kinds mix.
        const uintptr_t bigger =
            static_cast<uintptr_t>(0) - static_cast<uintptr_t>(infos[ahead].kind != kCellTypeLiquid);
        __builtin_prefetch(next);
        __builtin_prefetch(next + (bigger & 47));
        __builtin_prefetch(LoadedFor(row_above[ahead], row));
        return;
    }
    if (GoesBy(infos[ahead], full)) {
        return;
    }
    if (ICell* next = row[ahead]) {
        __builtin_prefetch(next);
        if (infos[ahead].kind != kCellTypeLiquid) {
            __builtin_prefetch(reinterpret_cast<const char*>(next) + 47);
        }
    }
    if (!GoesBy(infos_above[ahead], full)) {
        if (ICell* above = row_above[ahead]) {
            __builtin_prefetch(above);
        }
    }
}

// The KnownMaterial table of the pass running on this thread (IGridWorld::mMaterialsByInfo).
thread_local std::array<CellData*, 256> tMaterialsByInfo;

// Fills this thread's table from the registry: its materials by index, null beyond them and for
// kSlotNoMaterial.
CellData* const* FillMaterialsByInfo(const CellFactory& factory)
{
    CellData* const* table = factory.GetCellDataTable();
    const int32_t count = std::clamp(factory.GetCellDataCount(), 0, static_cast<int32_t>(kSlotNoMaterial));
    std::fill(std::copy(table, table + count, tMaterialsByInfo.begin()), tMaterialsByInfo.end(), nullptr);
    return tMaterialsByInfo.data();
}

void GrowAreaBox(IntBox& box, int32_t x, int32_t y)
{
    box.min_x = std::min(box.min_x, x);
    box.min_y = std::min(box.min_y, y);
    box.max_x = std::max(box.max_x, x);
    box.max_y = std::max(box.max_y, y);
}

// The last pass's number (IGridWorld::PassStamp), shared by every area and world.
std::atomic<uint64_t> gLastPassStamp{0};

// The area whose cells this thread is updating, if any. A cell's own world may be another area (the
// one that last updated it) when a neighbour's reaction changes it: what it asks for then goes to the
// running area, which only this thread touches.
thread_local GridWorldThreaded* tRunningArea = nullptr;

bool IsHandledPointer(const GridWorldThreaded::HandledSet& handled, const void* pointer)
{
    return handled.count(pointer) != 0;
}

// Where a cell that asked for something at `at` is now. Cells of later passes of the frame may have
// pushed it aside, one place a push (a swap moves the occupant to the mover's old place), so the
// places around are looked at ring by ring; false when it is not near (it went into a particle).
bool FindCellNear(GridChunkMap* map, const ICell* cell, IntPoint& at)
{
    constexpr int32_t kReach = 8;
    for (int32_t r = 0; r <= kReach; ++r) {
        for (int32_t dy = -r; dy <= r; ++dy) {
            const int32_t step = (dy == -r || dy == r) ? 1 : 2 * r;
            for (int32_t dx = -r; dx <= r; dx += step) {
                const int32_t x = at.x + dx;
                const int32_t y = at.y + dy;
                if (map->HasChunk(x, y) && map->GetCell(x, y) == cell) {
                    at = {x, y};
                    return true;
                }
            }
        }
    }
    return false;
}

// The starting counter of the area at (ax, ay), from a stream of its key alone: whoever makes the area
// (the world's update, a system marking cells), and whatever areas came before it, it starts the same.
int32_t DrawUpdateCounter(int32_t ax, int32_t ay)
{
    const uint64_t key = (static_cast<uint64_t>(static_cast<uint32_t>(ax)) << 32) | static_cast<uint32_t>(ay);
    kuvo::RandomStream counter = CellWorldStream("cell area counter", key);
    kuvo::ScopedRandomStream stream(&counter);
    return RandomInRange(0, 10);
}

} // namespace

GridWorldThreaded::GridWorldThreaded(GridWorld* world) : mWorld(world)
{
    mReachBox = &mWorkingRect;
    mDirtyBox = &mDirtyRect;
    if (world) {
        mChunkMap = std::make_unique<GridChunkMap>(world->GetChunkMap()->GetStore());
        mChunkMap->mNoCreate = true;
    }
}

GridWorldThreaded::~GridWorldThreaded()
{
    if (!mStray) {
        logger_error << "GridWorldThreaded::~GridWorldThreaded()\n";
    }
}

void GridWorldThreaded::SetAreaKey(int32_t ax, int32_t ay)
{
    mAreaX = ax;
    mAreaY = ay;
    mOriginX = ax * kUpdateAreaSize;
    mOriginY = ay * kUpdateAreaSize;
    mOwnRect = {mOriginX, mOriginY, kUpdateAreaSize, kUpdateAreaSize};
    mUpdateCounter = DrawUpdateCounter(ax, ay);
    ResetDirtyRect();
}

void GridWorldThreaded::ResetDirtyRect()
{
    mDirtyRect = {mOriginX + mOwnRect.w, mOriginY + mOwnRect.h, mOriginX, mOriginY};
}

bool GridWorldThreaded::ComputeSafeRect(GridChunkMap* chunk_map, const IntRect& own, int32_t margin)
{
    const auto has = [chunk_map](int32_t px, int32_t py) { return chunk_map->HasChunk(px, py); };
    const int32_t x = own.x;
    const int32_t y = own.y;
    const int32_t right = own.x + own.w;
    const int32_t bottom = own.y + own.h;
    int32_t x0 = x - margin;
    int32_t y0 = y - margin;
    int32_t x1 = right + margin;
    int32_t y1 = bottom + margin;
    bool problem = false;

    if (has(x0, y0) && has(x0, y1)) {
    } else if (has(x, y0) && has(x, y1)) {
        x0 = x;
    } else if (has(x, y) && has(x, y1)) {
        x0 = x;
        y0 = y;
    } else if (has(x, y0) && has(x, bottom)) {
        x0 = x;
        y1 = bottom;
    } else {
        problem = true;
    }

    if (!(has(x1, y0) && has(x1, y1))) {
        if (has(right, y0) && has(right, y1)) {
            x1 = right;
        } else {
            problem = true;
        }
    }
    if (!(has(x0, y0) && has(x1, y0))) {
        if (has(x0, y) && has(x1, y)) {
            y0 = y;
        } else {
            problem = true;
        }
    }
    if (!(has(x0, y1) && has(x1, y1))) {
        if (has(x0, bottom) && has(x1, bottom)) {
            y1 = bottom;
        } else {
            problem = true;
        }
    }
    mSafeRect = {x0, y0, x1, y1};
    return problem;
}

bool GridWorldThreaded::NeedsTerrainRefresh() const
{
    return std::abs(mLastUpdateFrame - mLastTerrainFrame) > 20;
}

void GridWorldThreaded::Update()
{
    mSoundSums.Clear();
    mWorkingRect = mSafeRect;
    const int32_t frame = GetFrameNum();
    mLastUpdateFrame = frame;

    const IntBox& w = mWorkingRect;
    // The chunks under the working rectangle stay put during the passes: the rules index into them. The
    // corners are looked up in the window.
    if (mChunkMap) {
        mChunkMap->OpenWindow(w.min_x, w.min_y, w.max_x, w.max_y);
    }
    if (!mChunkMap || !mChunkMap->HasChunk(w.min_x, w.min_y) || !mChunkMap->HasChunk(w.max_x, w.min_y) ||
        !mChunkMap->HasChunk(w.max_x, w.max_y) || !mChunkMap->HasChunk(w.min_x, w.max_y)) {
        ClearChunkCache();
        logger_warning << "!problems! @ " << w.min_x << ", " << w.min_y << " - " << w.max_x << ", " << w.max_y
                       << " - \n";
        return;
    }
    bool full = false;
    if (++mUpdateCounter > 10) {
        mUpdateCounter = 0;
        full = true;
    }
    if (mFullUpdateRequest) {
        mDirtyRect = {mOwnRect.x, mOwnRect.y, mOwnRect.x + mOwnRect.w, mOwnRect.y + mOwnRect.h};
        full = true;
        mCellCount = 0;
        mFullUpdateRequest = false;
    }

    const bool terrain = BeginTerrainPass(frame);
    const auto clamp_x = [this](int32_t v) { return std::max(mOriginX, std::min(v, mOriginX + 63)); };
    const auto clamp_y = [this](int32_t v) { return std::max(mOriginY, std::min(v, mOriginY + 63)); };
    const int32_t xs = clamp_x(mDirtyRect.min_x);
    const int32_t ys = clamp_y(mDirtyRect.min_y);
    const int32_t xe = clamp_x(mDirtyRect.max_x);
    const int32_t ye = clamp_y(mDirtyRect.max_y);
    PrefetchFirstRows(*mChunkMap, xs, xe, ye);

    const IntBox old_dirty = mDirtyRect;
    ResetDirtyRect();
    MarkChanged(old_dirty.min_x, old_dirty.min_y);
    MarkChanged(old_dirty.max_x, old_dirty.max_y);

    int32_t counted = 0;
    tRunningArea = this;
    // No material is registered during the pass, so the rules may read materials by index from it.
    if (CellFactory* factory = GetCellFactory()) {
        mMaterialsByInfo = FillMaterialsByInfo(*factory);
        mFactoryAtHand = factory;
    }
    mPassStamp = gLastPassStamp.fetch_add(1, std::memory_order_relaxed) + 1;
    // The window holds the chunks under the working rectangle until the pass ends.
    mInnerPlaces = Neighbourhood::PlacesOf(mWorkingRect, mChunkMap->GetHome());
    for (int32_t y = ye; y >= ys; --y) {
        if (full) {
            counted += UpdateRow<true>(y, xs, xe, ys, frame, terrain);
        } else {
            counted += UpdateRow<false>(y, xs, xe, ys, frame, terrain);
        }
    }

    tRunningArea = nullptr;
    mMaterialsByInfo = kNoKnownMaterials;
    mFactoryAtHand = nullptr;
    mPassStamp = 0;
    mInnerPlaces = {};
    mCellsUpdated += counted;
    mCellCount = mBiomeFlag ? 0 : std::max(mCellCount, counted);
    mChangedRect.min_x = std::min({mChangedRect.min_x, xs, mDirtyRect.min_x});
    mChangedRect.min_y = std::min({mChangedRect.min_y, ys, mDirtyRect.min_y});
    mChangedRect.max_x = std::max({mChangedRect.max_x, xe, mDirtyRect.max_x});
    mChangedRect.max_y = std::max({mChangedRect.max_y, ye, mDirtyRect.max_y});
    mChunkMap->ForgetCachedChunk();
}

template <bool full>
int32_t GridWorldThreaded::UpdateRow(int32_t y, int32_t xs, int32_t xe, int32_t ys, int32_t frame,
                                     bool terrain)
{
    int32_t counted = 0;
    const bool leftwards = (Step() & 1) == 0;
    const int32_t first = leftwards ? xe : xs;
    const int32_t step = leftwards ? -1 : 1;
    // An area never spans two chunks across, so a row of its cells is one run of slots; the row
    // above may be in a missing chunk.
    ICell* const* row = mChunkMap->GetRowSlots(xs, y);
    ICell* const* row_above = mChunkMap->GetRowSlots(xs, y - 1);
    const SlotInfo* infos = mChunkMap->GetRowInfos(xs, y);
    const SlotInfo* infos_above = mChunkMap->GetRowInfos(xs, y - 1);
    // Rows of a chunk are a page apart, which the hardware does not run ahead into: ask for the
    // slots of the row after next while this one runs, those the pass will read, and for the
    // neighbour infos of the fourth row on, which tell which slots those are and which every cell
    // of the row below asks of its neighbours above.
    if (ICell* const* row_after_next = y - 2 >= ys ? mChunkMap->GetRowSlots(xs, y - 2) : nullptr) {
        PrefetchReadSlots(row_after_next, mChunkMap->GetRowInfos(xs, y - 2), xe - xs + 1, full);
    }
    if (const SlotInfo* infos_ahead = y - 4 >= ys ? mChunkMap->GetRowInfos(xs, y - 4) : nullptr) {
        for (int32_t i = 0; i <= xe - xs; i += 32) {
            __builtin_prefetch(infos_ahead + i);
        }
    }
    if (!terrain && infos && row_above && infos_above) {
        return leftwards ? RunRowCells<full, -1>(y, xs, xe - xs, first - xs, frame, row, infos, row_above,
                                                 infos_above)
                         : RunRowCells<full, 1>(y, xs, xe - xs, first - xs, frame, row, infos, row_above,
                                                infos_above);
    }
    for (int32_t x = first; leftwards ? x >= xs : x <= xe; x += step) {
        // Cells are scattered in memory: start loading the cell a few steps ahead and the one above
        // it, which its rules read first. Cells of 48 and 40 bytes do not keep to one cache line,
        // and an update reads up to their 48th byte: their second line too. Neither slot nor cell
        // is read where the info tells air or a cell the pass goes by.
        const int32_t ahead = x + 8 * step;
        if (ahead >= xs && ahead <= xe && !(infos && GoesBy(infos[ahead - xs], full))) {
            if (ICell* next = row[ahead - xs]) {
                __builtin_prefetch(next);
                __builtin_prefetch(reinterpret_cast<const char*>(next) + 47);
            }
            ICell* above = row_above && !(infos_above && GoesBy(infos_above[ahead - xs], full))
                               ? row_above[ahead - xs]
                               : nullptr;
            if (above) {
                __builtin_prefetch(above);
            }
        }
        const SlotInfo info = infos ? infos[x - xs] : SlotInfo{kSlotUnknown, kSlotNoMaterial};
        if (infos && GoesBy(info, full)) {
            // Air, or a solid cell, which gives the terrain no support (ICell::GetSupport): the run of
            // such places is gone by at once, its terrain bytes written together.
            const int32_t from = x;
            x = xs + LastGoneBy(infos, x - xs, step, (leftwards ? xs : xe) - xs, full, counted);
            if (terrain) {
                const int32_t a = std::min(from, x);
                ClearTerrainRun(a, std::max(from, x), y, infos + (a - xs), leftwards);
            }
            continue;
        }
        ICell* cell = row[x - xs];
        if (terrain) {
            WriteTerrainByte(x, y, cell ? cell->GetSupport() : kSupportNone, row + (x - xs), info);
        }
        if (!cell) {
            continue;
        }
        ++counted;
        RunCellRules(cell, info.kind, frame, full, this, mChunkMap.get(), x, y);
    }
    return counted;
}

template <bool full, int32_t step>
int32_t GridWorldThreaded::RunRowCells(int32_t y, int32_t xs, int32_t last, int32_t first, int32_t frame,
                                       ICell* const* row, const SlotInfo* infos, ICell* const* row_above,
                                       const SlotInfo* infos_above)
{
    // Read once: the rules' byte writes would otherwise make every place read the pointer again.
    GridChunkMap* map = mChunkMap.get();
    const int32_t end = step > 0 ? last : 0;
    int32_t counted = 0;
    // The look-ahead below starts kAhead places in: the row's first cells start loading here.
    constexpr int32_t kAhead = 8;
    for (int32_t k = 0; k < kAhead; ++k) {
        const int32_t at = first + k * step;
        if (static_cast<uint32_t>(at) <= static_cast<uint32_t>(last)) {
            PrefetchAhead<full>(row, infos, row_above, infos_above, at);
        }
    }
    for (int32_t i = first; static_cast<uint32_t>(i) <= static_cast<uint32_t>(last); i += step) {
        // As in UpdateRow: the cell a few steps ahead and the one above it start loading. A liquid
        // cell's 32 bytes keep to one line (its pool's slots are aligned to their size).
        const int32_t ahead = i + kAhead * step;
        if (static_cast<uint32_t>(ahead) <= static_cast<uint32_t>(last)) {
            PrefetchAhead<full>(row, infos, row_above, infos_above, ahead);
        }
        const SlotInfo info = infos[i];
        if (GoesBy(info, full)) {
            i = LastGoneBy(infos, i, step, end, full, counted);
            continue;
        }
        ICell* cell = row[i];
        if (!cell) {
            continue;
        }
        ++counted;
        RunCellRules(cell, info.kind, frame, full, this, map, xs + i, y);
    }
    return counted;
}

// A terrain pass at most every 10 frames; after more than 20 frames without one it covers the whole
// area.
bool GridWorldThreaded::BeginTerrainPass(int32_t frame)
{
    if (!mTerrainDirty || mLastTerrainFrame + 10 >= frame) {
        return false;
    }
    if (std::abs(frame - mLastTerrainFrame) > 20) {
        mDirtyRect = {mOwnRect.x, mOwnRect.y, mOwnRect.x + mOwnRect.w, mOwnRect.y + mOwnRect.h};
    }
    mTerrainDirty = false;
    mLastTerrainFrame = frame;
    if (!mTerrainTile) {
        logger_error << "Error! FullUpdate - but we lack box2d terrain, or the box2dterrain array - "
                     << static_cast<const void*>(&mTerrainTile) << ", "
                     << static_cast<const void*>(mTerrainTile) << "\n";
        return false;
    }
    return true;
}

void GridWorldThreaded::WriteTerrainByte(int32_t x, int32_t y, uint8_t value, ICell* const* slot,
                                         SlotInfo info)
{
    SupportImage& image = mTerrainTile->support;
    uint8_t& byte = image.GetData()[(x - mOriginX) + (y - mOriginY) * image.GetWidth()];
    if (byte == value) {
        return;
    }
    byte = value;
    mTerrainChanged = true;
    if (!slot || value >= 3) {
        return;
    }
    // A quiet solid cell's info names its material, so that neither its slot nor the cell is loaded.
    if (IsQuietSolid(info)) {
        mTerrainTile->materials[value] = info.material;
    } else if (ICell* cell = *slot) {
        mTerrainTile->materials[value] = cell->GetMaterial();
    }
}

void GridWorldThreaded::ClearTerrainRun(int32_t a, int32_t b, int32_t y, const SlotInfo* infos,
                                        bool leftwards)
{
    SupportImage& image = mTerrainTile->support;
    uint8_t* bytes = image.GetData() + (a - mOriginX) + (y - mOriginY) * image.GetWidth();
    const ClearedSupport cleared = ClearSupportRun(bytes, infos, b - a + 1, leftwards);
    mTerrainChanged = mTerrainChanged || cleared.changed;
    if (cleared.named >= 0) {
        mTerrainTile->materials[kSupportNone] = infos[cleared.named].material;
    }
}

ICellBodyHooks* GridWorldThreaded::GetBodyHooks()
{
    return mWorld ? mWorld->GetBodyHooks() : nullptr;
}

void GridWorldThreaded::ReleaseTerrainBodies()
{
    if (!mTerrainTile) {
        return;
    }
    mWorld->GetBodyHooks()->ReleaseTerrainBodies(*mTerrainTile);
    mTerrainTile->support.Fill(0);
    mTerrainTile->materials[0] = mTerrainTile->materials[1] = mTerrainTile->materials[2] = 0;
}

void GridWorldThreaded::FlushQueuedPhase1(HandledSet& handled)
{
    if (mTerrainChanged) {
        mWorld->GetTerrainTiles().MarkTileDirty(ChunkCoord(mOriginX >> 6, mOriginY >> 6));
        mTerrainChanged = false;
    }
    for (CSolidCell* cell : mFreedCells) {
        if (!IsHandledPointer(handled, cell)) {
            mWorld->FreeCell(cell);
            handled.insert(cell);
        }
    }
    mFreedCells.clear();
    for (const Release& release : mReleases) {
        if (!IsHandledPointer(handled, release.loose) && !IsHandledPointer(handled, release.pushing)) {
            mWorld->DisplaceCell(release.loose, release.at.x, release.at.y, release.pushing);
            handled.insert(release.loose);
        }
    }
    mReleases.clear();
    for (auto [cell, at] : mVegetation) {
        if (!IsHandledPointer(handled, cell) && FindCellNear(mWorld->GetChunkMap(), cell, at)) {
            mWorld->GrowVegetation(cell, at.x, at.y);
        }
    }
    mVegetation.clear();
}

// The created cells and the conversions, in the order queued. They lie in the working rectangle, whose
// chunks the world's map holds in its window meanwhile (no chunk comes or goes during the replay).
void GridWorldThreaded::ReplayCellChanges()
{
    GridChunkMap* map = mWorld->GetChunkMap();
    map->OpenWindow(mWorkingRect.min_x, mWorkingRect.min_y, mWorkingRect.max_x, mWorkingRect.max_y);
    for (const CreatedCell& c : mCreatedCells) {
        mWorld->CreateCell(c.x, c.y, c.material, c.replace);
    }
    mCreatedCells.clear();
    // The cells were last touched by other cores: the slot and infos some conversions ahead and the cell
    // of the one halfway there start loading now.
    constexpr size_t kAhead = 6;
    const size_t count = mConversions.size();
    for (size_t i = 0; i < count; ++i) {
        if (i + 2 * kAhead < count) {
            const Conversion& far = mConversions[i + 2 * kAhead];
            if (ICell* const* slot = map->GetRowSlots(far.x, far.y)) {
                __builtin_prefetch(slot);
            }
            // The info above too: a removed cell asks it whether a body rests there.
            for (const int32_t y : {far.y, far.y - 1}) {
                if (const SlotInfo* info = map->GetRowInfos(far.x, y)) {
                    __builtin_prefetch(info);
                }
            }
        }
        if (i + kAhead < count) {
            const Conversion& ahead = mConversions[i + kAhead];
            if (ICell* cell = map->GetCell(ahead.x, ahead.y)) {
                __builtin_prefetch(cell);
            }
        }
        const Conversion& c = mConversions[i];
        mWorld->ConvertCell(c.x, c.y, c.from, c.to);
    }
    mConversions.clear();
    map->ForgetCachedChunk();
}

void GridWorldThreaded::FlushQueuedPhase2(HandledSet& /*handled*/)
{
    // A body queued twice (or by two areas), or released on the main thread meanwhile, is released at
    // most once: the world refuses a number none of its bodies has.
    for (uint32_t number : mReleaseBody) {
        mWorld->GetBodyHooks()->ReleaseBodyNumbered(number);
    }
    mReleaseBody.clear();
    ReplayCellChanges();
    for (const Blob& b : mBlobs) {
        mWorld->ConvertBlob(b.x, b.y, b.material, b.radius, b.restrict, b.input, b.particle_material);
    }
    mBlobs.clear();
    for (const ConnectedConversion& c : mConnectedConversions) {
        mWorld->ConvertConnected(c.x, c.y, c.from, c.to, c.keep_colors);
    }
    mConnectedConversions.clear();
    for (const QueuedExplosion& e : mExplosions) {
        mWorld->DoExplosion(&e.settings, e.x, e.y);
    }
    mExplosions.clear();
    mExplosionsBefore = 0;
    for (as::Sprite* sprite : mVegetationSprites) {
        mWorld->RemoveVegetationSprite(nullptr, sprite);
    }
    mVegetationSprites.clear();
    for (auto [cell, at] : mVegetationMoves) {
        if (FindCellNear(mWorld->GetChunkMap(), cell, at)) {
            mWorld->MoveVegetationSprite(cell, at.x, at.y);
        }
    }
    mVegetationMoves.clear();
    for (const Sparks& s : mSparks) {
        mWorld->EmitSparks(s.x, s.y, s.count, s.kind);
    }
    mSparks.clear();
    for (const HookCall& h : mHookCalls) {
        mWorld->ForwardedHook(h.a, h.b, h.c);
    }
    mHookCalls.clear();
    for (const Spawn& s : mSpawns) {
        mWorld->SpawnEntity(s.x, s.y, s.entity_type);
    }
    mSpawns.clear();
}

void GridWorldThreaded::ClearChunkCache()
{
    if (mChunkMap) {
        mChunkMap->ForgetCachedChunk();
    }
}

int32_t GridWorldThreaded::GetFrameNum()
{
    return mWorld ? mWorld->GetFrameNum() : 0;
}

void GridWorldThreaded::MarkDirty(int32_t x, int32_t y, int32_t /*wake*/)
{
    GrowAreaBox(mDirtyRect, x, y);
}

void GridWorldThreaded::MarkChanged(int32_t x, int32_t y)
{
    GrowAreaBox(mChangedRect, x, y);
}

void GridWorldThreaded::FreeCell(CSolidCell* cell)
{
    mFreedCells.push_back(cell);
}

ICell* GridWorldThreaded::CreateCell(int32_t x, int32_t y, int32_t material, bool replace)
{
    mCreatedCells.push_back({x, y, material, replace});
    return nullptr;
}

ICell* GridWorldThreaded::ConvertCell(int32_t x, int32_t y, int32_t from, int32_t to)
{
    if (from != to) {
        mConversions.push_back({x, y, from, to});
    }
    return nullptr;
}

void GridWorldThreaded::ConvertBlob(int32_t x, int32_t y, int32_t material, int32_t radius, bool restrict,
                                    int32_t input, int32_t particle_material)
{
    if (restrict && material == input) {
        return;
    }
    mBlobs.push_back({x, y, material, radius, input, particle_material, restrict});
}

void GridWorldThreaded::ConvertConnected(int32_t x, int32_t y, int32_t from, int32_t to, bool keep_colors)
{
    if (from != to) {
        mConnectedConversions.push_back({x, y, from, to, keep_colors});
    }
}

void GridWorldThreaded::SpawnEntity(int32_t x, int32_t y, int32_t entity_type)
{
    mSpawns.push_back({x, y, entity_type});
}

void GridWorldThreaded::EmitSparks(int32_t x, int32_t y, int32_t count, int32_t kind)
{
    mSparks.push_back({x, y, count, kind});
}

bool GridWorldThreaded::ReleaseBody(b2Body* body)
{
    const uint32_t number = mWorld && body ? mWorld->GetBodyHooks()->GetBodyNumber(body) : 0;
    if (number == 0) {
        return false;
    }
    mReleaseBody.push_back(number);
    logger << "mReleaseBody.size(): " << mReleaseBody.size() << "\n";
    return true;
}

void GridWorldThreaded::ForwardedHook(int32_t a, int32_t b, int32_t c)
{
    mHookCalls.push_back({a, b, c});
}

void GridWorldThreaded::DisplaceCell(ICell* loose, int32_t x, int32_t y, ICell* pushing)
{
    mReleases.push_back({loose, {x, y}, pushing});
}

void GridWorldThreaded::DoExplosion(const ConfigExplosion* settings, float x, float y)
{
    if (!settings) {
        return;
    }
    mExplosions.push_back({*settings, x, y});
}

int32_t GridWorldThreaded::GetExplosionCount()
{
    return mExplosionsBefore + static_cast<int32_t>(mExplosions.size());
}

void GridWorldThreaded::GrowVegetation(ICell* cell, int32_t x, int32_t y)
{
    mVegetation.push_back({cell, {x, y}});
}

void GridWorldThreaded::RemoveVegetationSprite(ICell* cell, as::Sprite* sprite)
{
    GridWorldThreaded* running = tRunningArea;
    if (!running || running == this) {
        std::erase_if(mVegetation, [cell](const LooseCell& asked) { return asked.cell == cell; });
    }
    if (!sprite) {
        return;
    }
    if (running) {
        running->mVegetationSprites.push_back(sprite);
    } else if (mWorld) {
        mWorld->RemoveVegetationSprite(cell, sprite);
    }
}

void GridWorldThreaded::MoveVegetationSprite(ICell* cell, int32_t x, int32_t y)
{
    if (GridWorldThreaded* running = tRunningArea) {
        running->mVegetationMoves.push_back({cell, {x, y}});
    } else if (mWorld) {
        mWorld->MoveVegetationSprite(cell, x, y);
    }
}

void GridWorldThreaded::ReleaseCell(ICell* /*cell*/, int32_t /*x*/, int32_t /*y*/)
{
    logger_error << "Error ERROR ERROR! ReleaseCell hasn't been implemented for GridWorldThreaded\n";
}

void GridWorldThreaded::ReleaseDisplacedCell(ICell* cell, int32_t x, int32_t y)
{
    mReleases.push_back({cell, {x, y}, nullptr});
}

CellFactory* GridWorldThreaded::GetCellFactory()
{
    return mWorld ? mWorld->GetCellFactory() : nullptr;
}

bool GridWorldThreaded::IsAccessible(int32_t x, int32_t y)
{
    return mWorkingRect.min_x <= x && x < mWorkingRect.max_x && mWorkingRect.min_y <= y &&
           y < mWorkingRect.max_y;
}

} // namespace grid
