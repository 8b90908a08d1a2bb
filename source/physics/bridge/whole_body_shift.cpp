#include "physics/bridge/whole_body_shift.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/bridge/body_cell_aim.h"
#include "physics/bridge/slot_runs.h"
#include "physics/bridge/solid_slot_infos.h"

#include <algorithm>
#include <climits>
#include <iterator>
#include <optional>

namespace grid {

namespace {

// The slots and infos are asked for this many cells ahead, as in the cell-by-cell write-back.
constexpr size_t kAhead = 16;

// The chunks under the former and the new places: one, or two or four where the places cross chunk
// borders, each reached by index arithmetic. A place's slot is in the chunk of its quarter (by the
// first column and row of the second chunks; none: past every place), at its x + y * width + that
// chunk's offset.
struct ChunkSlots
{
    ICell** slots[4] = {};
    SlotInfo* infos[4] = {};
    int32_t offset[4] = {};
    int32_t width = 0;
    int32_t split_x = 0;
    int32_t split_y = 0;
};

// With one chunk every place is in the first quarter, known to the compiler.
template <bool kOne> struct Slots
{
    explicit Slots(const ChunkSlots& c) : mWidth(c.width), mSplitX(c.split_x), mSplitY(c.split_y)
    {
        std::copy(std::begin(c.slots), std::end(c.slots), mSlots);
        std::copy(std::begin(c.infos), std::end(c.infos), mInfos);
        std::copy(std::begin(c.offset), std::end(c.offset), mOffset);
    }
    int32_t Quarter(int32_t x, int32_t y) const
    {
        return kOne ? 0 : static_cast<int32_t>(x >= mSplitX) | (static_cast<int32_t>(y >= mSplitY) << 1);
    }
    ICell** Slot(int32_t x, int32_t y) const
    {
        const int32_t q = Quarter(x, y);
        return mSlots[q] + x + y * mWidth + mOffset[q];
    }
    SlotInfo* Info(int32_t x, int32_t y) const
    {
        const int32_t q = Quarter(x, y);
        return mInfos[q] + x + y * mWidth + mOffset[q];
    }
    // The slot and info of (x - dx, y - dy), given those of (x, y): inside one chunk `step` cells before.
    ICell** SlotBefore(ICell** slot, int32_t x, int32_t y, int32_t dx, int32_t dy) const
    {
        return kOne ? slot - (dx + dy * mWidth) : Slot(x - dx, y - dy);
    }
    SlotInfo* InfoBefore(SlotInfo* info, int32_t x, int32_t y, int32_t dx, int32_t dy) const
    {
        return kOne ? info - (dx + dy * mWidth) : Info(x - dx, y - dy);
    }

    ICell** mSlots[4];
    SlotInfo* mInfos[4];
    int32_t mOffset[4];
    int32_t mWidth;
    int32_t mSplitX;
    int32_t mSplitY;
};

// The chunks of the box of the former and the new places, which spans at most two chunks each way. False
// when one is missing, its slot infos are stale or the widths differ.
bool ChunksUnder(GridChunkMap& map, const BodyCellAim::FormerShift& s, ChunkSlots& out, bool& one)
{
    const int32_t lo_x = std::min(s.min_x, s.min_x + s.dx);
    const int32_t lo_y = std::min(s.min_y, s.min_y + s.dy);
    const int32_t hi_x = std::max(s.max_x, s.max_x + s.dx);
    const int32_t hi_y = std::max(s.max_y, s.max_y + s.dy);
    const int32_t size = map.GetChunkSize();
    const int32_t outside = ~(size - 1);
    const int32_t x0 = lo_x & outside;
    const int32_t y0 = lo_y & outside;
    if ((hi_x & outside) - x0 > size || (hi_y & outside) - y0 > size) {
        return false;
    }
    out.split_x = (hi_x & outside) != x0 ? x0 + size : INT32_MAX;
    out.split_y = (hi_y & outside) != y0 ? y0 + size : INT32_MAX;
    one = out.split_x == INT32_MAX && out.split_y == INT32_MAX;
    for (int32_t q = 0; q < 4; ++q) {
        // A quarter past no border is the one before it.
        const int32_t same = (q & 1) != 0 && out.split_x == INT32_MAX   ? q - 1
                             : (q & 2) != 0 && out.split_y == INT32_MAX ? q - 2
                                                                        : q;
        if (same != q) {
            out.slots[q] = out.slots[same];
            out.infos[q] = out.infos[same];
            out.offset[q] = out.offset[same];
            continue;
        }
        const int32_t cx = (q & 1) != 0 ? x0 + size : x0;
        const int32_t cy = (q & 2) != 0 ? y0 + size : y0;
        GridChunk* chunk = map.GetChunk(cx, cy);
        if (!chunk || chunk->IsInfoStale() || (q > 0 && chunk->GetWidth() != out.width)) {
            return false;
        }
        out.width = chunk->GetWidth();
        out.slots[q] = chunk->Slots();
        out.infos[q] = chunk->Infos();
        out.offset[q] = -cx - cy * out.width;
    }
    return true;
}

// Every cell in the slot of its former place, and each new slot air or the former place of one of the
// body's cells (a slot holding a solid cell has a solid cell's info). Reads only the slots, their infos
// and the list, and keeps each former slot's info in `former`. The chunks' fields are copied out: the
// byte-wide infos it reads would otherwise make the compiler read them again.
template <bool kOne>
bool EveryMoveClear(const std::vector<CSolidCell*>& cells, const BodyCellAim::FormerShift& shift,
                    const BodyCellAim::Places& places, const Slots<kOne> c, SlotInfo* former)
{
    CSolidCell* const* const list = cells.data();
    const size_t count = cells.size();
    const int32_t dx = shift.dx;
    const int32_t dy = shift.dy;
    const auto prefetch = [&](size_t k) {
        const int32_t x = places.X(k);
        const int32_t y = places.Y(k);
        PrefetchLine(c.Slot(x - dx, y - dy));
        PrefetchLine(c.Slot(x, y));
        PrefetchLine(c.Info(x, y));
    };
    for (size_t k = 0; k < std::min(count, kAhead); ++k) {
        prefetch(k);
    }
    for (size_t k = 0; k < count; ++k) {
        if (k + kAhead < count) {
            prefetch(k + kAhead);
        }
        const int32_t x = places.X(k);
        const int32_t y = places.Y(k);
        ICell** const to = c.Slot(x, y);
        if (*c.SlotBefore(to, x, y, dx, dy) != list[k]) {
            return false;
        }
        former[k] = *c.InfoBefore(c.Info(x, y), x, y, dx, dy);
        // A new place that is a former one holds the cell of that place, checked at that cell's turn.
        if (shift.CellAt(x, y) < 0 && *to) {
            return false;
        }
    }
    return true;
}

// The moves themselves, in list order. A cell in the slot of its place is at that place, in the grid:
// only its slot changes, and its place follows from its body's shift. A solid cell's info that names its
// material is the cell's own (a burning cell's slot is told, and a change of material refreshes it) and
// goes with the cell; one that names none may be older than an extinguished fire and is worked out.
template <bool kOne>
void MoveEvery(const std::vector<CSolidCell*>& cells, const BodyCellAim::FormerShift& shift,
               const BodyCellAim::Places& places, const Slots<kOne> c, const SlotInfo* former)
{
    CSolidCell* const* const list = cells.data();
    const size_t count = cells.size();
    const int32_t dx = shift.dx;
    const int32_t dy = shift.dy;
    SolidSlotInfos solid_infos;
    for (size_t k = 0; k < count; ++k) {
        CSolidCell* cell = list[k];
        const int32_t x = places.X(k);
        const int32_t y = places.Y(k);
        ICell** const to = c.Slot(x, y);
        SlotInfo* const info = c.Info(x, y);
        ICell** const from = c.SlotBefore(to, x, y, dx, dy);
        if (*from == cell) {
            *from = nullptr;
            *c.InfoBefore(info, x, y, dx, dy) = kAirSlotInfo;
        }
        *to = cell;
        *info = former[k].material != kSlotNoMaterial ? former[k] : solid_infos.Of(*cell);
    }
}

// [SECTION] A body whose rows are runs

// Calls fn(slots, infos, i, n) for the stretches of row y from column x0 to x1 (included) that lie in
// one chunk each, the stretch's first cell being the row's i-th.
template <bool kOne, typename Fn>
void ForStretches(const Slots<kOne>& c, int32_t x0, int32_t x1, int32_t y, Fn&& fn)
{
    const int32_t n = x1 - x0 + 1;
    const int64_t split = kOne ? INT64_MAX : static_cast<int64_t>(c.mSplitX) - x0;
    const int32_t first = static_cast<int32_t>(std::clamp<int64_t>(split, 0, n));
    if (first > 0) {
        fn(c.Slot(x0, y), c.Info(x0, y), 0, first);
    }
    if (first < n) {
        fn(c.Slot(x0 + first, y), c.Info(x0 + first, y), first, n - first);
    }
}

// The run of row y of the body's former places moved by (dx, dy): columns x0 to x1. False for a row
// without cells.
bool RunAt(const BodyCellAim::FormerShift& s, int32_t dx, int32_t dy, int32_t y, int32_t& x0, int32_t& x1)
{
    const uint32_t r = static_cast<uint32_t>(y - dy - s.min_y);
    if (r >= s.height || s.runs[r].n == 0) {
        return false;
    }
    x0 = s.min_x + s.runs[r].x + dx;
    x1 = x0 + s.runs[r].n - 1;
    return true;
}

// Calls fn(a, b) for the stretches of row y from column x0 to x1 outside the row's run of the places
// moved by (dx, dy).
template <typename Fn>
void OutsideRun(const BodyCellAim::FormerShift& s, int32_t dx, int32_t dy, int32_t x0, int32_t x1, int32_t y,
                Fn&& fn)
{
    int32_t a = 0;
    int32_t b = 0;
    if (!RunAt(s, dx, dy, y, a, b) || b < x0 || a > x1) {
        fn(x0, x1);
        return;
    }
    if (x0 < a) {
        fn(x0, a - 1);
    }
    if (x1 > b) {
        fn(b + 1, x1);
    }
}

// The cells of one row's run: worked out from the first one's address where they lie one stride apart,
// else read from the list.
struct RunCells
{
    CSolidCell* const* list = nullptr;
    uintptr_t first = 0;
    intptr_t stride = 0;

    RunCells(const BodyCellAim::FormerShift& s, uint32_t row, CSolidCell* const* cells)
        : list(cells), first(reinterpret_cast<uintptr_t>(s.runs[row].first)), stride(s.stride)
    {
    }
    CSolidCell* At(int32_t k) const
    {
        return first ? reinterpret_cast<CSolidCell*>(first + static_cast<uintptr_t>(k * stride)) : list[k];
    }
    // Whether the n slots hold the cells from the i-th on. The differences are gathered without a branch.
    bool HeldBy(ICell* const* slots, int32_t i, int32_t n) const
    {
        if (first) {
            return HoldsStrided(slots, first + static_cast<uintptr_t>(i * stride), stride, n);
        }
        uintptr_t differs = 0;
        for (int32_t k = 0; k < n; ++k) {
            differs |= reinterpret_cast<uintptr_t>(slots[k]) ^ reinterpret_cast<uintptr_t>(list[i + k]);
        }
        return differs == 0;
    }
    // The n slots take the cells from the i-th on.
    void WriteInto(ICell** slots, int32_t i, int32_t n) const
    {
        if (!first) {
            std::copy(list + i, list + i + n, slots);
            return;
        }
        WriteStrided(slots, first + static_cast<uintptr_t>(i * stride), stride, n);
    }
};

// The slots and infos of a run are asked for this many rows ahead of their check.
constexpr int32_t kRowsAhead = 2;

template <bool kOne> void PrefetchRun(const Slots<kOne>& c, int32_t x0, int32_t x1, int32_t y)
{
    constexpr int32_t kLine = 64 / sizeof(ICell*);
    ForStretches(c, x0, x1, y, [](ICell** slots, SlotInfo* infos, int32_t, int32_t n) {
        for (int32_t i = 0; i < n; i += kLine) {
            PrefetchLine(slots + i);
        }
        PrefetchLine(slots + n - 1);
        PrefetchLine(infos);
        PrefetchLine(infos + n - 1);
    });
}

// Asks for the slots and infos of the box's rows.
template <bool kOne> void PrefetchBox(const BodyCellAim::FormerShift& s, const Slots<kOne>& c)
{
    for (int32_t y = s.min_y; y <= s.max_y; ++y) {
        PrefetchRun(c, s.min_x, s.max_x, y);
    }
}

// Asks for the slots and infos of the new places in the rows that hold no former place: the hold check
// loads the others, and the move writes all of them.
template <bool kOne> void PrefetchNewRows(const BodyCellAim::FormerShift& s, const Slots<kOne>& c)
{
    int32_t x0 = 0;
    int32_t x1 = 0;
    for (int32_t r = 0; r < static_cast<int32_t>(s.height); ++r) {
        const int32_t y = s.min_y + s.dy + r;
        if ((y < s.min_y || y > s.max_y) && RunAt(s, s.dx, s.dy, y, x0, x1)) {
            PrefetchRun(c, x0, x1, y);
        }
    }
}

// Whether each run of slots at the former places holds the run's cells; `former`, when given, takes their
// infos in run order. The comparisons run to the end of a stretch: short stretches are read faster so.
template <bool kOne> bool RunsHold(const BodyCellAim::FormerShift& s, const Slots<kOne> c, SlotInfo* former)
{
    CSolidCell* const* cells = s.run_cells;
    bool held = true;
    int32_t r = 0;
    const auto hold = [&](ICell** slots, SlotInfo* infos, int32_t i, int32_t n) {
        held = held && RunCells(s, static_cast<uint32_t>(r), cells).HeldBy(slots, i, n);
        if (former) {
            CopyInfos(infos, former + i, n);
        }
    };
    const int32_t rows = static_cast<int32_t>(s.height);
    int32_t x0 = 0;
    int32_t x1 = 0;
    for (int32_t r = 0; r < std::min(rows, kRowsAhead); ++r) {
        if (RunAt(s, 0, 0, s.min_y + r, x0, x1)) {
            PrefetchRun(c, x0, x1, s.min_y + r);
        }
    }
    for (; r < rows && held; ++r) {
        if (r + kRowsAhead < rows && RunAt(s, 0, 0, s.min_y + r + kRowsAhead, x0, x1)) {
            PrefetchRun(c, x0, x1, s.min_y + r + kRowsAhead);
        }
        if (RunAt(s, 0, 0, s.min_y + r, x0, x1)) {
            ForStretches(c, x0, x1, s.min_y + r, hold);
            cells += x1 - x0 + 1;
            former += former ? x1 - x0 + 1 : 0;
        }
    }
    return held;
}

// EveryMoveClear for cells whose former places make one run a row: each run of slots holds the run's
// cells (RunsHold), and the new slots outside the former runs hold air.
template <bool kOne>
bool RunsMoveClear(const BodyCellAim::FormerShift& s, const Slots<kOne> c, SlotInfo* former)
{
    bool clear = RunsHold(s, c, former);
    const int32_t rows = static_cast<int32_t>(s.height);
    int32_t x0 = 0;
    int32_t x1 = 0;
    const auto air = [&](ICell** slots, SlotInfo*, int32_t, int32_t n) {
        bool taken = false;
        for (int32_t k = 0; k < n; ++k) {
            taken |= slots[k] != nullptr;
        }
        clear = clear && !taken;
    };
    for (int32_t r = 0; r < rows && clear; ++r) {
        const int32_t y = s.min_y + s.dy + r;
        if (RunAt(s, s.dx, s.dy, y, x0, x1)) {
            OutsideRun(s, 0, 0, x0, x1, y, [&](int32_t a, int32_t b) { ForStretches(c, a, b, y, air); });
        }
    }
    return clear;
}

// MoveEvery for cells whose former places make one run a row: the former slots the new runs leave become
// air, then each new run takes its cells with their infos, worked out where they name no material.
template <bool kOne>
void MoveRuns(const BodyCellAim::FormerShift& s, const Slots<kOne> c, const SlotInfo* former)
{
    const auto air = [](ICell** slots, SlotInfo* infos, int32_t, int32_t n) {
        std::fill(slots, slots + n, nullptr);
        std::fill(infos, infos + n, kAirSlotInfo);
    };
    const int32_t rows = static_cast<int32_t>(s.height);
    int32_t x0 = 0;
    int32_t x1 = 0;
    for (int32_t r = 0; r < rows; ++r) {
        const int32_t y = s.min_y + r;
        if (RunAt(s, 0, 0, y, x0, x1)) {
            OutsideRun(s, s.dx, s.dy, x0, x1, y,
                       [&](int32_t a, int32_t b) { ForStretches(c, a, b, y, air); });
        }
    }
    CSolidCell* const* cells = s.run_cells;
    SolidSlotInfos solid_infos;
    int32_t r = 0;
    // Whole stretches are copied, then the infos that name no material, if any, are worked out.
    const auto take = [&](ICell** slots, SlotInfo* infos, int32_t i, int32_t n) {
        const RunCells run(s, static_cast<uint32_t>(r), cells);
        run.WriteInto(slots, i, n);
        if (!CopyInfos(former + i, infos, n)) {
            return;
        }
        for (int32_t k = 0; k < n; ++k) {
            if (former[i + k].material == kSlotNoMaterial) {
                infos[k] = solid_infos.Of(*run.At(i + k));
            }
        }
    };
    for (; r < rows; ++r) {
        const int32_t y = s.min_y + s.dy + r;
        if (RunAt(s, s.dx, s.dy, y, x0, x1)) {
            ForStretches(c, x0, x1, y, take);
            cells += x1 - x0 + 1;
            former += x1 - x0 + 1;
        }
    }
}

// Both sweeps; without an offset every cell stays in the slot that holds it, as the cell-by-cell
// write-back leaves it.
template <bool kOne>
bool MoveWhole(const std::vector<CSolidCell*>& cells, const BodyCellAim::FormerShift& shift,
               const BodyCellAim::Places& places, const ChunkSlots& chunks)
{
    static thread_local std::vector<SlotInfo> former;
    former.resize(cells.size());
    const Slots<kOne> c(chunks);
    const bool moves = shift.dx != 0 || shift.dy != 0;
    if (shift.runs) {
        if (moves) {
            PrefetchNewRows(shift, c);
        }
        if (!RunsMoveClear(shift, c, former.data())) {
            return false;
        }
        if (moves) {
            MoveRuns(shift, c, former.data());
        }
        return true;
    }
    if (!EveryMoveClear(cells, shift, places, c, former.data())) {
        return false;
    }
    if (moves) {
        MoveEvery(cells, shift, places, c, former.data());
    }
    return true;
}

} // namespace

std::optional<bool> RunsHeldNow(BodyCellAim& aim, GridChunkMap& map)
{
    BodyCellAim::FormerShift now;
    ChunkSlots chunks;
    bool one = true;
    if (!aim.RunsNow(now) || !ChunksUnder(map, now, chunks, one)) {
        return std::nullopt;
    }
    return one ? RunsHold(now, Slots<true>(chunks), nullptr) : RunsHold(now, Slots<false>(chunks), nullptr);
}

bool PrefetchRunsNow(const BodyCellAim& aim, GridChunkMap& map)
{
    BodyCellAim::FormerShift now;
    ChunkSlots chunks;
    bool one = true;
    if (!aim.BuiltRunsNow(now) || !ChunksUnder(map, now, chunks, one)) {
        return false;
    }
    // In one chunk, which most bodies' boxes are, a row's slots need no look for their chunk.
    if (one) {
        PrefetchBox(now, Slots<true>(chunks));
    } else {
        PrefetchBox(now, Slots<false>(chunks));
    }
    return true;
}

// Cell by cell, each moves out of its former slot, unless an earlier cell has taken that, into a slot of
// air or of a later cell, which counts as lifted then (its in-grid flag cleared) and moves at its own
// turn. With the places all told apart beforehand, only the flag of those later cells could tell, and
// their own turn sets it again with nothing run in between: every flag stays raised, unwritten. So does
// each cell's turn: the write-back ends with the move, and only a running write-back asks for turns.
bool ShiftWholeBody(const std::vector<CSolidCell*>& cells, BodyCellAim& aim, GridChunkMap& map,
                    BodyCellShift& cell_shift)
{
    BodyCellAim::FormerShift shift;
    if (!aim.ShiftedFrom(shift)) {
        return false;
    }
    ChunkSlots chunks;
    bool one = true;
    if (!ChunksUnder(map, shift, chunks, one)) {
        return false;
    }
    const BodyCellAim::Places places = aim.GetPlaces();
    if (!(one ? MoveWhole<true>(cells, shift, places, chunks)
              : MoveWhole<false>(cells, shift, places, chunks))) {
        return false;
    }
    cell_shift.x += shift.dx;
    cell_shift.y += shift.dy;
    return true;
}

} // namespace grid
