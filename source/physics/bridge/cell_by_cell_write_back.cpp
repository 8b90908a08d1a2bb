#include "physics/bridge/cell_by_cell_write_back.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/aims_ahead.h"
#include "physics/bridge/chunk_cursor.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/bridge/solid_cell_placement.h"
#include "physics/bridge/solid_slot_infos.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <iterator>
#include <optional>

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
// The walk of the cells whose slots do not hold them asks for what a cell's slot holds this many cells
// ahead.
constexpr size_t kOccupantAhead = 2;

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
// there: the slot was empty or held one of the body's own cells (one still waiting for its turn counts
// as lifted). Writes slot and info as the map's SetCell does. False (nothing changed): the cell
// needs the full placement. `met`: the walk has met the occupant as one of the body's listed cells
// (CellWalk::MeetStayingCell), which is then overwritten unread: an earlier one is placed already, and a
// later one is walked in the same walk, which finds its slot taken by another whether its flag says it
// was lifted or not, and raises that flag.
[[gnu::always_inline]] inline bool MoveOwnCell(OwnPlaces own, CSolidCell& cell, int32_t x, int32_t y,
                                               ChunkCursor& cursor, SolidSlotInfos& infos, bool awaiting,
                                               uint32_t turn, bool met)
{
    int32_t i = 0;
    GridChunk* chunk = cursor.At(x, y, i);
    if (!chunk) {
        return false;
    }
    ICell* const occ = chunk->Slots()[i];
    CSolidCell* waiting = nullptr;
    if (occ && !met) {
        // The info tells the kind without asking the cell; an unknown or stale one takes the full
        // placement.
        const bool solid = !chunk->IsInfoStale() && chunk->Infos()[i].kind == kCellTypeSolid;
        waiting = solid ? static_cast<CSolidCell*>(occ) : nullptr;
        if (!waiting || waiting == &cell || waiting->mAnchor.body != cell.mAnchor.body) {
            return false;
        }
        if (!awaiting || waiting->mPlacedTurn == turn) {
            // Placed already (two cells a turn puts in one world cell): overwritten, as the full placement
            // overwrites a cell of its own body, and left with its flag.
            waiting = nullptr;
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

// Walking only the cells whose slots do not hold them pays while they are at most one in this many; the
// look for them gives up at the next one, which is soon where most cells move.
constexpr size_t kUnheldShare = 8;

// Lists of list places for the walks, which run one at a time, so that none allocates its own.
template <int N> std::vector<uint32_t>& ScratchList()
{
    static thread_local std::vector<uint32_t> list;
    return list;
}

// The walk over the list in order. The list, the places and the write-back's state are read again after
// a full placement, which may change any of them; the walk of every cell keeps them and its cursors in
// locals, whose stores into cells would otherwise make the compiler read them again.
class CellWalk
{
public:
    CellWalk(PhysicsBridge& bridge, GridWorld& world, const std::vector<PhysicsBridge*>* awaiting)
        : mBridge(bridge), mWorld(world), mMap(*world.GetChunkMap()), mCursor(mMap), mAhead(mMap),
          mAwaiting(awaiting), mCount(bridge.mCells.size())
    {
        mAt.placed = bridge.mCellsPlaced;
        Reread(mAt);
    }

    // Every cell from the first-th on.
    void WalkFrom(size_t first)
    {
        State at = mAt;
        ChunkCursor cursor(mMap);
        ChunkCursor ahead(mMap);
        for (size_t k = first; k < std::min(mCount, first + kAimAhead); ++k) {
            Prefetch(at, ahead, k);
        }
        for (size_t k = first; k < mCount; ++k) {
            if (k + kAimAhead < mCount) {
                Prefetch(at, ahead, k + kAimAhead);
            }
            Step(at, cursor, ahead, k);
        }
        mAt = at;
    }
    bool WalkUnheld();
    bool AllIn() const { return mAt.all_in; }
    bool Placed() const { return mAt.placed; }

private:
    struct State
    {
        CSolidCell* const* cells = nullptr;
        BodyCellAim::Places places;
        uint32_t turn = 0;
        bool waiting = false;
        bool placed = false;
        bool all_in = true;
        // No cell took the full placement yet, which may lift or stamp any of the body's cells: until
        // then the walk tells the body's cells its cells' slots hold by their list places alone
        // (MeetStayingCell).
        bool plain = true;
        OwnPlaces own;
    };

    void Reread(State& at) const
    {
        at.cells = mBridge.mCells.data();
        at.places = mBridge.mAim.GetPlaces();
        at.turn = mBridge.mWriteBackTurn;
        at.waiting = mBridge.mAwaitingPlacement;
        at.own = {mBridge.mBody, mBridge.mCellShift};
    }
    static void Prefetch(const State& at, ChunkCursor& ahead, size_t k)
    {
        PrefetchSlot(at.cells[k], at.places.X(k), at.places.Y(k), ahead);
    }
    // Inlined into the walk of every cell, so that its state stays in registers.
    // `all_own`: every listed cell is the body's own (BodyCellAim::CoversEvery), so that its flag need
    // not be read.
    [[gnu::always_inline]] inline void Step(State& at, ChunkCursor& cursor, ChunkCursor& ahead, size_t k,
                                            bool met = false, bool all_own = false);
    bool FindUnheld(size_t most);
    std::optional<bool> TakeKnownUnheld(size_t most);
    void SetStillPairsAside(const std::vector<uint32_t>& moved);
    // Stops the program when the cells taken as unheld are not the ones whose slots do not hold them.
    void CheckKnownUnheld(const std::vector<uint32_t>& moved);
    uint32_t PartnerOf(uint32_t k);
    void KeepUnheld();
    bool MeetStayingCell(size_t k, size_t due_at);
    void MeetListed(size_t k, size_t j, size_t due_at);
    // What the slot at the k-th cell's place holds, whose slot was asked for when the walk began, and the
    // list entry ListedAt reads for it.
    void PrefetchOccupant(size_t k)
    {
        int32_t i = 0;
        if (GridChunk* chunk = mAhead.At(mAt.places.X(k), mAt.places.Y(k), i)) {
            const ICell* occ = chunk->Slots()[i];
            __builtin_prefetch(occ);
            __builtin_prefetch(mAt.cells + GuessListed(occ));
        }
    }
    size_t ListPlace(const CSolidCell* cell, size_t near) const;
    // The list place of a cell by its address, when the body's cells lie one stride apart in list order
    // (as cells made together come from the pool); the count when that does not find it. By the stride's
    // reciprocal, as a division would cost more than the rest of the look: the list itself tells whether
    // the place found holds the cell.
    size_t ListedAt(const ICell* cell) const
    {
        const size_t j = GuessListed(cell);
        return j != mCount && mAt.cells[j] == cell ? j : mCount;
    }
    // The list place a cell would have by its address (the count outside the list), unconfirmed.
    size_t GuessListed(const ICell* cell) const
    {
        const double q =
            static_cast<double>(reinterpret_cast<intptr_t>(cell) - reinterpret_cast<intptr_t>(mAt.cells[0])) *
                mPerStride +
            0.5;
        return q >= 0.0 && q < static_cast<double>(mCount) ? static_cast<size_t>(q) : mCount;
    }
    // The turn of every cell before the k-th, as the walk of every cell would have left it.
    void ReachUpTo(size_t k)
    {
        for (size_t j = 0; j < k; ++j) {
            mAt.cells[j]->mPlacedTurn = mAt.turn;
        }
    }

    PhysicsBridge& mBridge;
    GridWorld& mWorld;
    GridChunkMap& mMap;
    ChunkCursor mCursor;
    ChunkCursor mAhead;
    const std::vector<PhysicsBridge*>* mAwaiting;
    const size_t mCount;
    State mAt;
    // 1 over the bytes from the first listed cell to the second (0 without two), for ListedAt.
    double mPerStride = 0.0;
    SolidSlotInfos mInfos;
    // The list places WalkUnheld reaches, in order.
    std::vector<uint32_t>& mDue = ScratchList<0>();
    // The list places of the staying cells a walked one met in its slot, which it may have overwritten.
    std::vector<uint32_t>& mMet = ScratchList<1>();
    // The entries of the body's unheld list (UnheldCells) that the walk leaves alone, and the new list.
    std::vector<uint32_t>& mStill = ScratchList<2>();
    std::vector<uint32_t>& mNewPlaces = ScratchList<3>();
    std::vector<uint32_t>& mNewPartners = ScratchList<4>();
};

// Lifted and put back a cell would land in the slot it holds, meeting nothing: it stays. One of the
// body's cells is at the place it keeps moved by the body's shift.
[[gnu::always_inline]] inline void CellWalk::Step(State& at, ChunkCursor& cursor, ChunkCursor& ahead,
                                                  size_t k, bool met, bool all_own)
{
    CSolidCell* cell = at.cells[k];
    const int32_t x = at.places.X(k);
    const int32_t y = at.places.Y(k);
    const bool own = all_own || at.places.Own(k);
    const bool stays = cell->mInGrid &&
                       (own ? cell->mKeptX == x - at.own.shift.x && cell->mKeptY == y - at.own.shift.y
                            : At(cell->GetPosition(), x, y)) &&
                       Holds(cursor, *cell, x, y);
    cell->mPlacedTurn = at.turn;
    if (stays || (own && MoveOwnCell(at.own, *cell, x, y, cursor, mInfos, at.waiting, at.turn, met))) {
        // A cell that stays or moved is in the grid.
        at.placed = true;
        return;
    }
    at.plain = false;
    mBridge.mCellsPlaced = at.placed;
    // The full placement may change any body.
    HaltAimsAhead();
    RemoveSolidCellFromGrid(*cell, mMap, false, false);
    PlaceSolidCellInGrid(*cell, mWorld, x, y, mAwaiting);
    cursor.Forget();
    ahead.Forget();
    Reread(at);
    at.placed = mBridge.mCellsPlaced || cell->mInGrid;
    at.all_in = at.all_in && cell->mInGrid;
}

// The first of the cells from the k-th on (to the count) that lies outside the window or whose slot
// there does not hold it. Apart from the walk, with its few values in registers, and two cells a step
// with one branch: the look goes over every cell of the body, and most are held.
size_t FirstUnheld(const ChunkCursor::Window& w, const BodyCellAim::Places& places, CSolidCell* const* cells,
                   size_t k, size_t count)
{
    const BodyCellLattice::Cell* const now = places.Unshifted();
    const uint32_t ox = w.origin_x - static_cast<uint32_t>(places.ShiftX());
    const uint32_t oy = w.origin_y - static_cast<uint32_t>(places.ShiftY());
    ICell* const* const slots = w.slots;
    const uint32_t span = w.span;
    const uint32_t width = w.width;
    for (; k + 2 <= count; k += 2) {
        const uint32_t dx0 = static_cast<uint32_t>(now[k].x) - ox;
        const uint32_t dy0 = static_cast<uint32_t>(now[k].y) - oy;
        const uint32_t dx1 = static_cast<uint32_t>(now[k + 1].x) - ox;
        const uint32_t dy1 = static_cast<uint32_t>(now[k + 1].y) - oy;
        if ((dx0 | dy0 | dx1 | dy1) >= span ||
            ((slots[dx0 + dy0 * width] != cells[k]) | (slots[dx1 + dy1 * width] != cells[k + 1]))) {
            break;
        }
    }
    for (; k < count; ++k) {
        const uint32_t dx = static_cast<uint32_t>(now[k].x) - ox;
        const uint32_t dy = static_cast<uint32_t>(now[k].y) - oy;
        if ((dx | dy) >= span || slots[dx + dy * width] != cells[k]) {
            return k;
        }
    }
    return count;
}

// The list places of the cells whose slot at their place does not hold them, in order; false past
// `most`. Only the slots are read: a slot that holds one of the body's cells at its place says the cell is
// in the grid there (only the write-back puts a body cell into a slot, and every lift clears both).
bool CellWalk::FindUnheld(size_t most)
{
    mDue.clear();
    ChunkCursor cursor(mMap);
    const BodyCellAim::Places places = mAt.places;
    CSolidCell* const* const cells = mAt.cells;
    const size_t count = mCount;
    size_t k = 0;
    while (k < count) {
        const ChunkCursor::Window w = cursor.WindowAt(places.X(k), places.Y(k));
        ICell* occ = nullptr;
        if (w.slots) {
            k = FirstUnheld(w, places, cells, k, count);
            if (k == count) {
                break;
            }
            const uint32_t dx = static_cast<uint32_t>(places.X(k)) - w.origin_x;
            const uint32_t dy = static_cast<uint32_t>(places.Y(k)) - w.origin_y;
            if ((dx | dy) >= w.span) {
                // In another chunk, which the next pass looks up.
                continue;
            }
            occ = w.slots[dx + dy * w.width];
        }
        if (mDue.size() == most) {
            return false;
        }
        mDue.push_back(static_cast<uint32_t>(k));
        // Walked soon after, with the cell its slot holds: their memory is on its way while the rest are
        // looked at.
        __builtin_prefetch(cells[k]);
        __builtin_prefetch(occ);
        ++k;
    }
    return true;
}

// The list place of one of the body's cells, looked for outwards from where the list of a body made from
// an image row by row puts it beside the near-th (their image places apart): a cell whose place another
// one's takes is one of its neighbours in the image, and so mostly in the list. The count when not listed.
size_t CellWalk::ListPlace(const CSolidCell* cell, size_t near) const
{
    const SolidCellAnchor& from = mAt.cells[near]->mAnchor;
    const int64_t apart = (static_cast<int64_t>(cell->mAnchor.imageY) - from.imageY) * mBridge.mWidth +
                          (static_cast<int64_t>(cell->mAnchor.imageX) - from.imageX);
    const size_t guess = static_cast<size_t>(
        std::clamp<int64_t>(static_cast<int64_t>(near) + apart, 0, static_cast<int64_t>(mCount) - 1));
    if (mAt.cells[guess] == cell) {
        return guess;
    }
    for (size_t d = 1; d <= guess || guess + d < mCount; ++d) {
        if (d <= guess && mAt.cells[guess - d] == cell) {
            return guess - d;
        }
        if (guess + d < mCount && mAt.cells[guess + d] == cell) {
            return guess + d;
        }
    }
    return mCount;
}

// The k-th cell's place may hold one of the body's cells that the walk of every cell would have let stay
// already (an earlier one) or not reached yet (a later one), which counts as lifted. The earlier one
// takes its turn now, as it would have; the later one is walked at its own turn, as it may be lifted.
// A listed cell is the body's own (the walk runs only when the list is all of the body's), and while no
// cell took the full placement only the walk stamps a turn: an earlier one was walked, met or left to
// stay, so placed, and a later one was not. Such a cell in a slot the info tells solid is met without
// being read (true), which MoveOwnCell then takes for known.
bool CellWalk::MeetStayingCell(size_t k, size_t due_at)
{
    int32_t i = 0;
    GridChunk* chunk = mCursor.At(mAt.places.X(k), mAt.places.Y(k), i);
    ICell* const occ = chunk ? chunk->Slots()[i] : nullptr;
    if (!occ || occ == mAt.cells[k]) {
        return false;
    }
    if (mAt.plain && !chunk->IsInfoStale() && chunk->Infos()[i].kind == kCellTypeSolid) {
        const size_t j = ListedAt(occ);
        if (j != mCount) {
            MeetListed(k, j, due_at);
            return true;
        }
    }
    if (occ->GetCellKind() != kCellTypeSolid) {
        return false;
    }
    CSolidCell* const other = static_cast<CSolidCell*>(occ);
    if (other->mAnchor.body != mBridge.mBody || other->mPlacedTurn == mAt.turn) {
        return false;
    }
    const size_t j = ListPlace(other, k);
    if (j != mCount) {
        MeetListed(k, j, due_at);
    }
    return false;
}

// The j-th cell, met in the k-th cell's slot and not placed yet when it is a later one: an earlier one
// takes its turn now, as it would have, and a later one is walked at its own turn. An earlier one met
// again (walked or met before) is only stamped again; the list it joins loses its repeats.
void CellWalk::MeetListed(size_t k, size_t j, size_t due_at)
{
    if (j < k) {
        mAt.cells[j]->mPlacedTurn = mAt.turn;
        mMet.push_back(static_cast<uint32_t>(j));
        return;
    }
    const auto rest = mDue.begin() + static_cast<std::ptrdiff_t>(due_at) + 1;
    const auto at = std::lower_bound(rest, mDue.end(), static_cast<uint32_t>(j));
    if (at == mDue.end() || *at != j) {
        mDue.insert(at, static_cast<uint32_t>(j));
        __builtin_prefetch(mAt.cells[j]);
    }
}

// The cells between two walked ones stay, as they would in the walk of every cell: their slots hold them,
// and nothing the walked ones do reaches them but the placement of a walked one into a staying one's
// slot (MeetStayingCell) or an impact explosion, before which the walk of every cell takes over.
bool CellWalk::WalkUnheld()
{
    if (!mAt.waiting || !mBridge.mAim.CoversEvery(mBridge.mCells, mBridge.mCells.Edits())) {
        return false;
    }
    mStill.clear();
    const std::optional<bool> known = TakeKnownUnheld(mCount / kUnheldShare);
    if (!(known ? *known : FindUnheld(mCount / kUnheldShare))) {
        return false;
    }
    mMet.clear();
    const intptr_t stride =
        mCount > 1 ? reinterpret_cast<intptr_t>(mAt.cells[1]) - reinterpret_cast<intptr_t>(mAt.cells[0]) : 0;
    mPerStride = stride != 0 ? 1.0 / static_cast<double>(stride) : 0.0;
    const uint64_t edits = mBridge.mCells.Edits();
    size_t next = 0;
    for (size_t d = 0; d < mDue.size(); ++d) {
        const size_t k = mDue[d];
        if (d + kOccupantAhead < mDue.size()) {
            PrefetchOccupant(mDue[d + kOccupantAhead]);
        }
        mAt.placed = mAt.placed || k > next;
        const CellData* material = mAt.cells[k]->GetCellData();
        if (material && material->solid_on_collision_explode) {
            mBridge.mUnheld.known = false;
            ReachUpTo(k);
            WalkFrom(k);
            return true;
        }
        const bool met = MeetStayingCell(k, d);
        Step(mAt, mCursor, mAhead, k, met, true);
        next = k + 1;
    }
    mAt.placed = mAt.placed || mCount > next;
    if (mBridge.mCells.Edits() == edits) {
        KeepUnheld();
    } else {
        mBridge.mUnheld.known = false;
    }
    return true;
}

// The cells that moved since the last write-back and those its end left unheld are the ones whose slot
// does not hold them, while nothing else can have taken a slot of the body's since: a cell is only ever
// in the slot of the place it was put at, and a write by another body's write-back forgets the list.
// Nothing when that is not known.
std::optional<bool> CellWalk::TakeKnownUnheld(size_t most)
{
    const UnheldCells& unheld = mBridge.mUnheld;
    const std::vector<uint32_t>* moved = mBridge.mAim.Moved();
    if (!unheld.known || !moved || unheld.edits != mBridge.mCells.Edits() ||
        unheld.slot_changes != mMap.GetSolidSlotChanges()) {
        return std::nullopt;
    }
    mDue.clear();
    std::set_union(moved->begin(), moved->end(), unheld.places.begin(), unheld.places.end(),
                   std::back_inserter(mDue));
#if defined(TOLVEK_CHECK_WRITE_BACK)
    CheckKnownUnheld(*moved);
#endif
    if (mDue.size() > most) {
        return false;
    }
    SetStillPairsAside(*moved);
    // The moved cells and their new slots, read first by the walk; the others were asked for a body
    // ahead (PhysicsBridge::PrefetchPlacedSlots).
    mBridge.PrefetchMovedCells(mMap);
    return true;
}

#if defined(TOLVEK_CHECK_WRITE_BACK)
void CellWalk::CheckKnownUnheld(const std::vector<uint32_t>& moved)
{
    const std::vector<uint32_t> known = mDue;
    FindUnheld(SIZE_MAX);
    const bool same = known == mDue;
    const UnheldCells& unheld = mBridge.mUnheld;
    size_t astray = unheld.places.size();
    for (size_t i = 0; i < unheld.places.size() && astray == unheld.places.size(); ++i) {
        const uint32_t k = unheld.places[i];
        const uint32_t j = unheld.partners[i];
        const bool still = !std::binary_search(moved.begin(), moved.end(), k) &&
                           !std::binary_search(moved.begin(), moved.end(), j);
        // An unmoved pair's later cell still holds the place.
        if (j != UnheldCells::kNoPartner && still &&
            (j >= mCount || !Holds(mCursor, *mAt.cells[j], mAt.places.X(k), mAt.places.Y(k)))) {
            astray = i;
        }
    }
    if (!same || astray != unheld.places.size()) {
        std::fprintf(stderr,
                     "write-back: %zu cells known unheld, %zu found, of %zu; partner %zu of %zu astray\n",
                     known.size(), mDue.size(), mCount, astray, unheld.places.size());
        for (size_t i = 0; i < known.size() || i < mDue.size(); ++i) {
            std::fprintf(stderr, "  %d %d\n", i < known.size() ? static_cast<int>(known[i]) : -1,
                         i < mDue.size() ? static_cast<int>(mDue[i]) : -1);
        }
        std::abort();
    }
    mDue = known;
}
#endif

// An unheld cell whose place a later cell of the body holds, neither of them moved and no moved cell
// landing there, would be walked only to take the slot and give it back to that later one: the walk
// leaves both as they are (the turns it stamps on them are read only while it runs, by cells at that
// place). Such pairs are kept aside, unwalked, and stay in the list.
void CellWalk::SetStillPairsAside(const std::vector<uint32_t>& moved)
{
    const UnheldCells& unheld = mBridge.mUnheld;
    mStill.clear();
    const auto is_moved = [&moved](uint32_t k) { return std::binary_search(moved.begin(), moved.end(), k); };
    const auto lands_at = [&](uint32_t k) {
        for (const uint32_t m : moved) {
            if (mAt.places.X(m) == mAt.places.X(k) && mAt.places.Y(m) == mAt.places.Y(k)) {
                return true;
            }
        }
        return false;
    };
    for (size_t i = 0; i < unheld.places.size(); ++i) {
        const uint32_t k = unheld.places[i];
        const uint32_t partner = unheld.partners[i];
        if (partner != UnheldCells::kNoPartner && partner > k && !is_moved(k) && !is_moved(partner) &&
            !lands_at(k)) {
            mStill.push_back(i);
        }
    }
    if (mStill.empty()) {
        return;
    }
    size_t s = 0;
    size_t out = 0;
    for (const uint32_t k : mDue) {
        if (s < mStill.size() && unheld.places[mStill[s]] == k) {
            ++s;
            continue;
        }
        mDue[out++] = k;
    }
    mDue.resize(out);
}

// The list place of the body's other cell that the k-th cell's slot holds at the same place, if any.
uint32_t CellWalk::PartnerOf(uint32_t k)
{
    int32_t i = 0;
    GridChunk* chunk = mCursor.At(mAt.places.X(k), mAt.places.Y(k), i);
    ICell* const occ = chunk ? chunk->Slots()[i] : nullptr;
    if (!occ || occ == mAt.cells[k]) {
        return UnheldCells::kNoPartner;
    }
    // A listed cell is the body's own while no full placement can have handed one to another body.
    size_t j = mAt.plain ? ListedAt(occ) : mCount;
    if (j == mCount) {
        if (occ->GetCellKind() != kCellTypeSolid ||
            static_cast<CSolidCell*>(occ)->mAnchor.body != mBridge.mBody) {
            return UnheldCells::kNoPartner;
        }
        j = ListPlace(static_cast<CSolidCell*>(occ), k);
    }
    if (j == mCount || mAt.places.X(j) != mAt.places.X(k) || mAt.places.Y(j) != mAt.places.Y(k)) {
        return UnheldCells::kNoPartner;
    }
    return static_cast<uint32_t>(j);
}

// The walked cells and the staying ones they met are the only ones a walk can leave unheld: of those,
// the ones whose slot does not hold them now, with the pairs set aside.
void CellWalk::KeepUnheld()
{
    mMet.insert(mMet.end(), mDue.begin(), mDue.end());
    std::sort(mMet.begin(), mMet.end());
    mMet.erase(std::unique(mMet.begin(), mMet.end()), mMet.end());
    UnheldCells& unheld = mBridge.mUnheld;
    std::vector<uint32_t>& places = mNewPlaces;
    std::vector<uint32_t>& partners = mNewPartners;
    places.clear();
    partners.clear();
    size_t s = 0;
    // A cell looked at again is taken as it is now rather than as it was set aside.
    const auto take_still_before = [&](uint32_t k) {
        for (; s < mStill.size() && unheld.places[mStill[s]] < k; ++s) {
            places.push_back(unheld.places[mStill[s]]);
            partners.push_back(unheld.partners[mStill[s]]);
        }
        if (s < mStill.size() && unheld.places[mStill[s]] == k) {
            ++s;
        }
    };
    for (const uint32_t k : mMet) {
        take_still_before(k);
        if (!Holds(mCursor, *mAt.cells[k], mAt.places.X(k), mAt.places.Y(k))) {
            places.push_back(k);
            partners.push_back(PartnerOf(k));
        }
    }
    take_still_before(UINT32_MAX);
    unheld.places.swap(places);
    unheld.partners.swap(partners);
    unheld.edits = mBridge.mCells.Edits();
    unheld.slot_changes = mMap.GetSolidSlotChanges();
    unheld.known = true;
}

} // namespace

bool WriteBackCellByCell(PhysicsBridge& bridge, GridWorld& world, const std::vector<PhysicsBridge*>* awaiting,
                         bool most_stay)
{
    CellWalk walk(bridge, world, awaiting);
    if (!most_stay || !walk.WalkUnheld()) {
        bridge.mUnheld.known = false;
        walk.WalkFrom(0);
    }
    bridge.mCellsPlaced = walk.Placed();
    return walk.AllIn();
}

} // namespace grid
