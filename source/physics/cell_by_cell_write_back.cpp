#include "physics/cell_by_cell_write_back.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/chunk_cursor.h"
#include "physics/physics_bridge.h"
#include "physics/solid_cell_placement.h"
#include "physics/solid_slot_infos.h"

#include <algorithm>
#include <box2d/b2_body.h>

namespace grid {

namespace {

// The places of a body's cells, with the body and its shift at hand (in locals through the write-back's
// loop, whose stores into cells would otherwise make the compiler read the bridge's again): PlaceOf and
// SetPlaceOf.
struct OwnPlaces
{
    const b2Body* body = nullptr;
    BodyCellShift shift;

    IntPoint Of(const CSolidCell& cell) const
    {
        if (cell.mAnchor.body != body || !body) {
            return cell.GetPosition();
        }
        return {cell.mKeptX + shift.x, cell.mKeptY + shift.y};
    }
    void Set(CSolidCell& cell, int32_t x, int32_t y) const
    {
        if (cell.mAnchor.body != body || !body) {
            cell.SetPosition(x, y);
            return;
        }
        cell.mKeptX = x - shift.x;
        cell.mKeptY = y - shift.y;
    }
};

bool At(IntPoint p, int32_t x, int32_t y)
{
    return p.x == x && p.y == y;
}

bool Holds(ChunkCursor& cursor, const CSolidCell& cell, int32_t x, int32_t y)
{
    int32_t i = 0;
    GridChunk* chunk = cursor.At(x, y, i);
    return chunk && chunk->Slots()[i] == &cell;
}

// The slots the cells go to and the cells themselves are asked for this many cells ahead of their write,
// so that their memory is on its way while one is written. The solid cells those slots hold are not
// asked for: finding them means reading the slot and its info ahead, which stalls the write-back on
// them more than reading the occupant when its turn comes.
constexpr size_t kAimAhead = 16;

void PrefetchSlot(CSolidCell* cell, int32_t x, int32_t y, ChunkCursor& cursor)
{
    __builtin_prefetch(cell);
    int32_t i = 0;
    if (GridChunk* chunk = cursor.At(x, y, i)) {
        __builtin_prefetch(chunk->Slots() + i);
        __builtin_prefetch(chunk->Infos() + i);
    }
}

// The body's cell moved from its slot to (x, y), in the cases where a full placement only writes it
// there: the slot was empty or held one of the body's own cells still waiting for their turn, which
// counts as lifted. Writes slot and info as the map's SetCell does. False (nothing changed): the cell
// needs the full placement.
bool MoveOwnCell(OwnPlaces own, CSolidCell& cell, int32_t x, int32_t y, ChunkCursor& cursor,
                 SolidSlotInfos& infos, bool awaiting, uint32_t turn)
{
    int32_t i = 0;
    GridChunk* chunk = cursor.At(x, y, i);
    if (!chunk) {
        return false;
    }
    ICell* const occ = chunk->Slots()[i];
    CSolidCell* waiting = nullptr;
    if (occ) {
        // The info tells the kind without asking the cell; an unknown or stale one takes the full
        // placement.
        const bool solid = !chunk->IsInfoStale() && chunk->Infos()[i].kind == kCellTypeSolid;
        waiting = solid ? static_cast<CSolidCell*>(occ) : nullptr;
        if (!waiting || waiting == &cell || waiting->mAnchor.body != cell.mAnchor.body || !awaiting ||
            waiting->mPlacedTurn == turn) {
            return false;
        }
    }
    if (cell.mInGrid) {
        const IntPoint at = own.Of(cell);
        int32_t j = 0;
        GridChunk* from = cursor.At(at.x, at.y, j);
        if (from && from->Slots()[j] == &cell) {
            from->Slots()[j] = nullptr;
            from->Infos()[j] = kAirSlotInfo;
        }
    }
    if (waiting) {
        waiting->mInGrid = false;
    }
    own.Set(cell, x, y);
    chunk->Slots()[i] = &cell;
    chunk->Infos()[i] = infos.Of(cell);
    cell.mInGrid = true;
    return true;
}

// Walking only the cells whose slots do not hold them pays while they are at most one in this many.
constexpr size_t kUnheldShare = 4;

// The walk over the list in order. The list, the places and the write-back's state are kept in members,
// read again after a full placement, which may change any of them.
class CellWalk
{
public:
    CellWalk(PhysicsBridge& bridge, GridWorld& world, const std::vector<PhysicsBridge*>* awaiting)
        : mBridge(bridge), mWorld(world), mMap(*world.GetChunkMap()), mCursor(mMap), mAhead(mMap),
          mAwaiting(awaiting), mCount(bridge.mCells.size()), mPlaced(bridge.mCellsPlaced)
    {
        Reread();
    }

    // Every cell from the k-th on.
    void WalkFrom(size_t first)
    {
        for (size_t k = first; k < std::min(mCount, first + kAimAhead); ++k) {
            Prefetch(k);
        }
        for (size_t k = first; k < mCount; ++k) {
            if (k + kAimAhead < mCount) {
                Prefetch(k + kAimAhead);
            }
            Step(k);
        }
    }
    bool WalkUnheld();
    bool AllIn() const { return mAllIn; }
    bool Placed() const { return mPlaced; }

private:
    void Reread()
    {
        mCells = mBridge.mCells.data();
        mPlaces = mBridge.mAim.GetPlaces();
        mTurn = mBridge.mWriteBackTurn;
        mWaiting = mBridge.mAwaitingPlacement;
        mOwn = {mBridge.mBody, mBridge.mCellShift};
    }
    void Prefetch(size_t k) { PrefetchSlot(mCells[k], mPlaces.X(k), mPlaces.Y(k), mAhead); }
    void Step(size_t k);
    bool FindUnheld(size_t most);
    void MeetStayingCell(size_t k, size_t due_at);
    size_t ListPlace(const CSolidCell* cell, size_t near) const;
    // The turn of every cell before the k-th, as the walk of every cell would have left it.
    void ReachUpTo(size_t k)
    {
        for (size_t j = 0; j < k; ++j) {
            mCells[j]->mPlacedTurn = mTurn;
        }
    }

    PhysicsBridge& mBridge;
    GridWorld& mWorld;
    GridChunkMap& mMap;
    ChunkCursor mCursor;
    ChunkCursor mAhead;
    const std::vector<PhysicsBridge*>* mAwaiting;
    const size_t mCount;
    CSolidCell* const* mCells = nullptr;
    BodyCellAim::Places mPlaces;
    uint32_t mTurn = 0;
    bool mWaiting = false;
    bool mPlaced = false;
    bool mAllIn = true;
    OwnPlaces mOwn;
    SolidSlotInfos mInfos;
    // The list places WalkUnheld reaches, in order.
    std::vector<uint32_t> mDue;
};

// Lifted and put back a cell would land in the slot it holds, meeting nothing: it stays. One of the
// body's cells is at the place it keeps moved by the body's shift.
void CellWalk::Step(size_t k)
{
    CSolidCell* cell = mCells[k];
    const int32_t x = mPlaces.X(k);
    const int32_t y = mPlaces.Y(k);
    const bool stays = cell->mInGrid &&
                       (mPlaces.Own(k) ? cell->mKeptX == x - mOwn.shift.x && cell->mKeptY == y - mOwn.shift.y
                                       : At(cell->GetPosition(), x, y)) &&
                       Holds(mCursor, *cell, x, y);
    cell->mPlacedTurn = mTurn;
    if (stays || (mPlaces.Own(k) && MoveOwnCell(mOwn, *cell, x, y, mCursor, mInfos, mWaiting, mTurn))) {
        // A cell that stays or moved is in the grid.
        mPlaced = true;
        return;
    }
    mBridge.mCellsPlaced = mPlaced;
    RemoveSolidCellFromGrid(*cell, mMap, false);
    PlaceSolidCellInGrid(*cell, mWorld, x, y, mAwaiting);
    mCursor.Forget();
    mAhead.Forget();
    Reread();
    mPlaced = mBridge.mCellsPlaced || cell->mInGrid;
    mAllIn = mAllIn && cell->mInGrid;
}

// The list places of the cells whose slot at their place does not hold them, in order; false past
// `most`. Only the slots are read: a slot that holds one of the body's cells at its place says the cell is
// in the grid there (only the write-back puts a body cell into a slot, and every lift clears both).
bool CellWalk::FindUnheld(size_t most)
{
    mDue.clear();
    // In locals: the stores into the list of due places would make the compiler read members again.
    ChunkCursor cursor(mMap);
    const BodyCellAim::Places places = mPlaces;
    CSolidCell* const* const cells = mCells;
    const size_t count = mCount;
    for (size_t k = 0; k < count; ++k) {
        int32_t i = 0;
        GridChunk* chunk = cursor.At(places.X(k), places.Y(k), i);
        if (chunk && chunk->Slots()[i] == cells[k]) {
            continue;
        }
        if (mDue.size() == most) {
            return false;
        }
        mDue.push_back(static_cast<uint32_t>(k));
        // Walked soon after: its memory is on its way while the rest are looked at.
        __builtin_prefetch(cells[k]);
    }
    return true;
}

// The list place of one of the body's cells, looked for outwards from `near`: a cell whose place another
// one's takes is one of its neighbours in the image, and so mostly in the list. The count when not listed.
size_t CellWalk::ListPlace(const CSolidCell* cell, size_t near) const
{
    for (size_t d = 1; d <= near || near + d < mCount; ++d) {
        if (d <= near && mCells[near - d] == cell) {
            return near - d;
        }
        if (near + d < mCount && mCells[near + d] == cell) {
            return near + d;
        }
    }
    return mCount;
}

// The k-th cell's place may hold one of the body's cells that the walk of every cell would have let stay
// already (an earlier one) or not reached yet (a later one), which counts as lifted. The earlier one
// takes its turn now, as it would have; the later one is walked at its own turn, as it may be lifted.
void CellWalk::MeetStayingCell(size_t k, size_t due_at)
{
    int32_t i = 0;
    GridChunk* chunk = mCursor.At(mPlaces.X(k), mPlaces.Y(k), i);
    ICell* const occ = chunk ? chunk->Slots()[i] : nullptr;
    if (!occ || occ == mCells[k] || occ->GetCellKind() != kCellTypeSolid) {
        return;
    }
    CSolidCell* const other = static_cast<CSolidCell*>(occ);
    if (other->mAnchor.body != mBridge.mBody || other->mPlacedTurn == mTurn) {
        return;
    }
    const size_t j = ListPlace(other, k);
    if (j == mCount) {
        return;
    }
    if (j < k) {
        other->mPlacedTurn = mTurn;
        return;
    }
    const auto rest = mDue.begin() + static_cast<std::ptrdiff_t>(due_at) + 1;
    const auto at = std::lower_bound(rest, mDue.end(), static_cast<uint32_t>(j));
    if (at == mDue.end() || *at != j) {
        mDue.insert(at, static_cast<uint32_t>(j));
    }
}

// The cells between two walked ones stay, as they would in the walk of every cell: their slots hold them,
// and nothing the walked ones do reaches them but the placement of a walked one into a staying one's
// slot (MeetStayingCell) or an impact explosion, before which the walk of every cell takes over.
bool CellWalk::WalkUnheld()
{
    if (!mWaiting || !mBridge.mAim.CoversEvery(mBridge.mCells, mBridge.mCells.Edits()) ||
        !FindUnheld(mCount / kUnheldShare)) {
        return false;
    }
    size_t next = 0;
    for (size_t d = 0; d < mDue.size(); ++d) {
        const size_t k = mDue[d];
        mPlaced = mPlaced || k > next;
        const CellData* material = mCells[k]->GetCellData();
        if (material && material->solid_on_collision_explode) {
            ReachUpTo(k);
            WalkFrom(k);
            return true;
        }
        MeetStayingCell(k, d);
        Step(k);
        next = k + 1;
    }
    mPlaced = mPlaced || mCount > next;
    return true;
}

} // namespace

bool WriteBackCellByCell(PhysicsBridge& bridge, GridWorld& world, const std::vector<PhysicsBridge*>* awaiting)
{
    CellWalk walk(bridge, world, awaiting);
    if (!walk.WalkUnheld()) {
        walk.WalkFrom(0);
    }
    bridge.mCellsPlaced = walk.Placed();
    return walk.AllIn();
}

} // namespace grid
