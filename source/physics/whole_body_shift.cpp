#include "physics/whole_body_shift.h"

#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "physics/body_cell_aim.h"
#include "physics/solid_slot_infos.h"

#include <algorithm>

namespace grid {

namespace {

// The slots and infos are asked for this many cells ahead, as in the cell-by-cell write-back.
constexpr size_t kAhead = 16;

// The one chunk under the former and the new places, reached by index arithmetic: a cell's slot in it is
// its place's x + y * width + offset.
struct ChunkSlots
{
    ICell** slots = nullptr;
    SlotInfo* infos = nullptr;
    int32_t width = 0;
    int32_t offset = 0;
};

bool OneChunk(GridChunkMap& map, const BodyCellAim::FormerShift& s, ChunkSlots& out)
{
    const int32_t lo_x = std::min(s.min_x, s.min_x + s.dx);
    const int32_t lo_y = std::min(s.min_y, s.min_y + s.dy);
    const int32_t hi_x = std::max(s.max_x, s.max_x + s.dx);
    const int32_t hi_y = std::max(s.max_y, s.max_y + s.dy);
    const int32_t outside = ~(map.GetChunkSize() - 1);
    if ((lo_x & outside) != (hi_x & outside) || (lo_y & outside) != (hi_y & outside)) {
        return false;
    }
    GridChunk* chunk = map.GetChunk(lo_x, lo_y);
    if (!chunk || chunk->IsInfoStale()) {
        return false;
    }
    const int32_t width = chunk->GetWidth();
    out = {chunk->Slots(), chunk->Infos(), width, -(lo_x & outside) - (lo_y & outside) * width};
    return true;
}

// Every cell in the slot of its former place, and each new slot air or the former place of one of the
// body's cells (a slot holding a solid cell has a solid cell's info). Reads only the slots, their infos
// and the list, and keeps each former slot's info in `former`. The chunk's fields are copied out: the
// byte-wide infos it reads would otherwise make the compiler read them again.
bool EveryMoveClear(const std::vector<CSolidCell*>& cells, const BodyCellAim::FormerShift& shift,
                    const BodyCellAim::Places& places, const ChunkSlots& c, int32_t step, SlotInfo* former)
{
    ICell* const* const slots = c.slots;
    const SlotInfo* const infos = c.infos;
    const int32_t width = c.width;
    const int32_t offset = c.offset;
    CSolidCell* const* const list = cells.data();
    const size_t count = cells.size();
    const auto prefetch = [&](size_t k) {
        const int32_t t = places.X(k) + places.Y(k) * width + offset;
        __builtin_prefetch(slots + t - step, 1);
        __builtin_prefetch(slots + t, 1);
        __builtin_prefetch(infos + t, 1);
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
        const int32_t t = x + y * width + offset;
        if (slots[t - step] != list[k]) {
            return false;
        }
        former[k] = infos[t - step];
        // A new place that is a former one holds the cell of that place, checked at that cell's turn.
        if (shift.CellAt(x, y) < 0 && slots[t]) {
            return false;
        }
    }
    return true;
}

// The moves themselves, in list order. A cell in the slot of its place is at that place, in the grid:
// only its slot changes, and its place follows from its body's shift. A solid cell's info that names its
// material is the cell's own (a burning cell's slot is told, and a change of material refreshes it) and
// goes with the cell; one that names none may be older than an extinguished fire and is worked out.
void MoveEvery(const std::vector<CSolidCell*>& cells, const BodyCellAim::Places& places, const ChunkSlots& c,
               int32_t step, const SlotInfo* former)
{
    ICell** const slots = c.slots;
    SlotInfo* const infos = c.infos;
    const int32_t width = c.width;
    const int32_t offset = c.offset;
    CSolidCell* const* const list = cells.data();
    const size_t count = cells.size();
    SolidSlotInfos solid_infos;
    for (size_t k = 0; k < count; ++k) {
        CSolidCell* cell = list[k];
        const int32_t t = places.X(k) + places.Y(k) * width + offset;
        if (slots[t - step] == cell) {
            slots[t - step] = nullptr;
            infos[t - step] = kAirSlotInfo;
        }
        slots[t] = cell;
        infos[t] = former[k].material != kSlotNoMaterial ? former[k] : solid_infos.Of(*cell);
    }
}

} // namespace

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
    ChunkSlots c;
    if (!OneChunk(map, shift, c)) {
        return false;
    }
    const BodyCellAim::Places places = aim.GetPlaces();
    const int32_t step = shift.dx + shift.dy * c.width;
    static thread_local std::vector<SlotInfo> former;
    former.resize(cells.size());
    if (!EveryMoveClear(cells, shift, places, c, step, former.data())) {
        return false;
    }
    // Without an offset every cell stays in the slot that holds it, as the cell-by-cell write-back
    // leaves it.
    if (shift.dx == 0 && shift.dy == 0) {
        return true;
    }
    MoveEvery(cells, places, c, step, former.data());
    cell_shift.x += shift.dx;
    cell_shift.y += shift.dy;
    return true;
}

} // namespace grid
