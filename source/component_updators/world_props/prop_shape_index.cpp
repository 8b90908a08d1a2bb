#include "component_updators/world_props/prop_shape_index.h"

#include "component_framework/area_changes.h"
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"
#include "utils/memory/prefetch_line.h"

#include <algorithm>
#include <bit>
#include <cmath>
#include <limits>

namespace {

constexpr float kCellSize = 32.0f; // world pixels: a trigger's default box is 32 across
// A box spanning more cells than this is a candidate of every search (an entity) or looks at every
// entity (a prop).
constexpr int64_t kMaxSpan = 64;
constexpr float kMaxCell = 1.0e9f; // cell numbers stay well inside int32_t
constexpr uint32_t kMinBuckets = 64;
// Cells a moving point's watch reaches ahead of its own cell, the way it heads; along a row on the grid,
// where the cells ahead cost one read of the row's run, further.
constexpr int32_t kAhead = 6;
constexpr int32_t kAheadInRun = 12;
// The grid of cells is laid out while it has at most this many cells per entry of the props' boxes.
constexpr int64_t kGridCellsPerEntry = 4;
constexpr float kInfinity = std::numeric_limits<float>::infinity();
// A watch box that holds no position: the entity is looked at again after its next write.
constexpr PropShapeIndex::Box kNoWatch{0.0f, 0.0f, 0.0f, 0.0f};
constexpr PropShapeIndex::Box kNoBox{1.0f, 1.0f, 0.0f, 0.0f};
// Below this size, cell edges (multiples of the cell size) are exact floats, and a point's cell is
// exactly the one whose edges hold it.
constexpr float kMaxStillCoordinate = 1.0e6f;
// The looks again ahead whose first lines are asked for: a look is a few hundred instructions, about the
// time a line takes to come.
constexpr std::size_t kLookAhead = 2;

using Hitboxes = ZEF::ComponentBuffer<HitboxComponent>;
using Box = PropShapeIndex::Box;

bool Finite(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

[[gnu::always_inline]] inline int32_t CellOf(float v)
{
    const float cell = std::clamp(v * (1.0f / kCellSize), -kMaxCell, kMaxCell);
    const int32_t truncated = static_cast<int32_t>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated; // floor, without a call
}

// The greatest float below a finite v: being above it is being at v or above. Either zero steps to the
// least negative float, as -0 does by its bits; without a branch, as a watch takes it for each prop.
[[gnu::always_inline]] inline float Below(float v)
{
    constexpr uint32_t kSign = 0x80000000u;
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    const uint32_t from = bits == 0u ? kSign : bits;
    return std::bit_cast<float>((from & kSign) != 0u ? from + 1u : from - 1u);
}

// The least float above a finite v.
float Above(float v)
{
    return -Below(-v);
}

bool BoxesMeet(const Box& a, const Box& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
}

// Whether the closed box holds the point: the four tests made before one branch on them.
bool InsideClosed(const Box& b, const kuvo::math::CVector2<float>& p)
{
    return (b.x0 <= p.x) & (p.x <= b.x1) & (b.y0 <= p.y) & (p.y <= b.y1);
}

// Whether a cell the way a point heads along an axis (or its own, way 0) meets the closed span lo..hi of
// its watch. The watch keeps holding the point as it shrinks (lo <= the point <= hi), so only the far edge
// can fall short of the cell: the near one is not compared.
bool AheadMeets(int32_t cell, int32_t way, float lo, float hi)
{
    return way < 0 ? lo <= static_cast<float>(cell + 1) * kCellSize
                   : static_cast<float>(cell) * kCellSize <= hi;
}

bool HasBox(const Box& b)
{
    return !(b.x1 < b.x0);
}

// The union of the entity's enabled hit boxes, as its component iterator walks them, without the calls
// through the buffer's interface: this runs for every tagged entity at every recording.
bool HitboxesOf(const Hitboxes* hitboxes, const ZEF::Entity* entity, Box& out)
{
    if (!hitboxes) {
        return false;
    }
    const kuvo::math::CVector2<float>& p = entity->GetPosition();
    const kuvo::math::CVector2<float>& scale = entity->GetTransform().scale;
    bool any = false;
    const std::size_t table_slot = static_cast<std::size_t>(entity->mTableIndex);
    const int32_t first =
        table_slot < hitboxes->mFirstSlotOfEntity.size() ? hitboxes->mFirstSlotOfEntity[table_slot] : -1;
    for (int32_t slot = first; slot >= 0;) {
        const HitboxComponent* box = hitboxes->mComponents[static_cast<std::size_t>(slot)];
        slot = hitboxes->mNextSlot[static_cast<std::size_t>(slot)];
        if (!box || !box->IsEnabled()) {
            continue;
        }
        const float dx = box->offset.x * scale.x;
        const float dy = box->offset.y * scale.y;
        // Edges in either order: the recorded box only has to hold every box the callers' test can meet.
        const float ax = p.x + box->aabb_min_x + dx;
        const float bx = p.x + box->aabb_max_x + dx;
        const float ay = p.y + box->aabb_min_y + dy;
        const float by = p.y + box->aabb_max_y + dy;
        const Box b{std::min(ax, bx), std::min(ay, by), std::max(ax, bx), std::max(ay, by)};
        out = any ? Box{std::min(out.x0, b.x0), std::min(out.y0, b.y0), std::max(out.x1, b.x1),
                        std::max(out.y1, b.y1)}
                  : b;
        any = true;
    }
    return any;
}

// The rounding a hit box's edge may gather between two positions (its union is a sum of several terms):
// a watch box keeps this far inside its bounds.
float Slack(float a, float b)
{
    return (std::fabs(a) + std::fabs(b)) * 1.0e-6f + 1.0e-6f;
}

// Whether the point box lies in the prop's box with its max edges out, as a trigger's search tests it.
bool PointIn(const Box& p, const Box& b)
{
    return b.x0 <= p.x0 && p.x0 < b.x1 && b.y0 <= p.y0 && p.y0 < b.y1;
}

bool Holds(const Box& open, const kuvo::math::CVector2<float>& p)
{
    return open.x0 < p.x && p.x < open.x1 && open.y0 < p.y && p.y < open.y1;
}

// Cells a box of this size can span wherever it lies.
int64_t MostCells(float w, float h)
{
    if (!(w < kMaxCell && h < kMaxCell)) {
        return std::numeric_limits<int64_t>::max();
    }
    return (static_cast<int64_t>(w / kCellSize) + 2) * (static_cast<int64_t>(h / kCellSize) + 2);
}

} // namespace

PropShapeIndex::PropShapeIndex()
    : mReader(ZEF::AreaChanges::Get().AddReader()), mLog(&ZEF::AreaChanges::Get())
{
}

PropShapeIndex::~PropShapeIndex()
{
    ZEF::AreaChanges::Get().RemoveReader(mReader);
}

PropShapeIndex::Where PropShapeIndex::CellsOf(const Box& box, Cells& cells)
{
    if (!Finite(box)) {
        return Where::kEverywhere;
    }
    cells = Cells{CellOf(box.x0), CellOf(box.y0), CellOf(box.x1), CellOf(box.y1)};
    const int64_t span =
        (static_cast<int64_t>(cells.c1) - cells.c0 + 1) * (static_cast<int64_t>(cells.r1) - cells.r0 + 1);
    return span <= kMaxSpan ? Where::kInCells : Where::kEverywhere;
}

inline uint32_t PropShapeIndex::Bucket(int32_t column, int32_t row) const
{
    if (mGridWidth != 0) {
        // Differences taken unsigned: a cell left of or above the grid wraps past its width.
        const uint32_t x = static_cast<uint32_t>(column) - static_cast<uint32_t>(mGridColumn);
        const uint32_t y = static_cast<uint32_t>(row) - static_cast<uint32_t>(mGridRow);
        return x < mGridWidth && y < mGridHeight ? y * mGridWidth + x : mGridWidth * mGridHeight;
    }
    const uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    return (h ^ (h >> 15)) & mBucketMask;
}

// [SECTION] The props

void PropShapeIndex::ChangeShape(int32_t slot, const Box& box)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    if (at >= mSlots.size()) {
        mSlots.resize(at + 1);
    }
    mSlots[at].shape = box;
    Cells cells;
    mSlots[at].where = CellsOf(box, cells);
    mChanged = true;
}

void PropShapeIndex::ClearShape(int32_t slot)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    if (at < mSlots.size() && mSlots[at].where != Where::kNowhere) {
        mSlots[at].where = Where::kNowhere;
        mChanged = true;
    }
}

void PropShapeIndex::TrimShapes(int32_t slot_count)
{
    const std::size_t count = static_cast<std::size_t>(std::max(slot_count, 0));
    for (std::size_t slot = count; slot < mSlots.size(); ++slot) {
        mChanged = mChanged || mSlots[slot].where != Where::kNowhere;
    }
    if (count < mSlots.size()) {
        mSlots.resize(count);
    }
}

// Props whose boxes lie in a box of few cells for their number get a bucket per cell of it, so a lookup
// walks its own cell's props only, not those of the cells hashed with it; props spread wider are hashed.
void PropShapeIndex::LayGrid(std::size_t entries)
{
    mGridWidth = 0;
    mGridHeight = 0;
    if (entries == 0) {
        return;
    }
    Cells grid;
    CellsOf(mAllShapes, grid);
    const int64_t width = static_cast<int64_t>(grid.c1) - grid.c0 + 1;
    const int64_t height = static_cast<int64_t>(grid.r1) - grid.r0 + 1;
    const int64_t most = std::max<int64_t>(kMinBuckets, static_cast<int64_t>(entries) * kGridCellsPerEntry);
    if (width > most || height > most || width * height > most) {
        return;
    }
    mGridColumn = grid.c0;
    mGridRow = grid.r0;
    mGridWidth = static_cast<uint32_t>(width);
    mGridHeight = static_cast<uint32_t>(height);
}

void PropShapeIndex::Build()
{
    mChanged = false;
    std::size_t entries = 0;
    Cells cells;
    mAllShapes = Box{1.0f, 1.0f, 0.0f, 0.0f};
    for (std::size_t slot = 0; slot < mSlots.size(); ++slot) {
        if (mSlots[slot].where == Where::kInCells) {
            const Box& b = mSlots[slot].shape;
            mAllShapes = HasBox(mAllShapes)
                             ? Box{std::min(mAllShapes.x0, b.x0), std::min(mAllShapes.y0, b.y0),
                                   std::max(mAllShapes.x1, b.x1), std::max(mAllShapes.y1, b.y1)}
                             : b;
            CellsOf(b, cells);
            entries += static_cast<std::size_t>(cells.c1 - cells.c0 + 1) *
                       static_cast<std::size_t>(cells.r1 - cells.r0 + 1);
        }
    }
    uint32_t buckets = kMinBuckets;
    while (buckets < entries) {
        buckets *= 2;
    }
    mBucketMask = buckets - 1;
    LayGrid(entries);
    if (mGridWidth != 0) {
        buckets = mGridWidth * mGridHeight + 1; // the last one stays empty: the cells off the grid
    }
    mStarts.assign(buckets + 1, 0);
    mEntries.resize(entries);
    // Counted, then each run filled from its start.
    std::vector<int32_t> next;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t slot = 0; slot < mSlots.size(); ++slot) {
            if (mSlots[slot].where != Where::kInCells) {
                continue;
            }
            const Box& shape = mSlots[slot].shape;
            CellsOf(shape, cells);
            for (int32_t r = cells.r0; r <= cells.r1; ++r) {
                for (int32_t c = cells.c0; c <= cells.c1; ++c) {
                    const uint32_t bucket = Bucket(c, r);
                    if (pass == 0) {
                        ++mStarts[bucket + 1];
                    } else {
                        mEntries[static_cast<std::size_t>(next[bucket]++)] =
                            Entry{shape, static_cast<int32_t>(slot)};
                    }
                }
            }
        }
        if (pass == 0) {
            for (std::size_t b = 1; b < mStarts.size(); ++b) {
                mStarts[b] += mStarts[b - 1];
            }
            next.assign(mStarts.begin(), mStarts.end() - 1);
        }
    }
    LayRows();
}

// A bucket holds each prop meeting its cell once, so the boxes of a row that begin in a cell are those of
// its bucket whose edge lies in it: the min x edge rightward, the max x edge leftward. They are appended
// nearest first the way a point heads.
void PropShapeIndex::AppendBoxesBeginningIn(std::size_t bucket, int32_t column, bool rightward,
                                            std::vector<Box>& run) const
{
    const std::size_t first = run.size();
    for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
        const Box& box = mEntries[static_cast<std::size_t>(k)].box;
        if (CellOf(rightward ? box.x0 : box.x1) == column) {
            run.push_back(box);
        }
    }
    std::stable_sort(
        run.begin() + static_cast<std::ptrdiff_t>(first), run.end(),
        [rightward](const Box& a, const Box& b) { return rightward ? a.x0 < b.x0 : a.x1 > b.x1; });
}

void PropShapeIndex::LayRows()
{
    mBeginRight.clear();
    mBeginLeft.clear();
    const int32_t width = static_cast<int32_t>(mGridWidth);
    const std::size_t cells = static_cast<std::size_t>(mGridWidth) * mGridHeight;
    mAhead.assign(cells, Ahead{});
    // Where each cell's boxes begin in the runs, and one more: rightward by row * width + column, leftward
    // by row * width + (width - 1 - column).
    std::vector<int32_t> right(cells + 1, 0);
    std::vector<int32_t> left(cells + 1, 0);
    for (int32_t y = 0; y < static_cast<int32_t>(mGridHeight); ++y) {
        const std::size_t row = static_cast<std::size_t>(y) * mGridWidth;
        for (int32_t x = 0; x < width; ++x) {
            right[row + static_cast<std::size_t>(x)] = static_cast<int32_t>(mBeginRight.size());
            AppendBoxesBeginningIn(row + static_cast<std::size_t>(x), mGridColumn + x, true, mBeginRight);
        }
        for (int32_t x = width - 1; x >= 0; --x) {
            left[row + static_cast<std::size_t>(width - 1 - x)] = static_cast<int32_t>(mBeginLeft.size());
            AppendBoxesBeginningIn(row + static_cast<std::size_t>(x), mGridColumn + x, false, mBeginLeft);
        }
    }
    right[cells] = static_cast<int32_t>(mBeginRight.size());
    left[cells] = static_cast<int32_t>(mBeginLeft.size());
    for (std::size_t row = 0; row < cells; row += mGridWidth) {
        for (int32_t x = 0; x < width; ++x) {
            Ahead& ahead = mAhead[row + static_cast<std::size_t>(x)];
            ahead.start = mStarts[row + static_cast<std::size_t>(x)]; // a cell's bucket on the grid
            ahead.end = mStarts[row + static_cast<std::size_t>(x) + 1];
            if (x + 1 < width) {
                ahead.right = right[row + static_cast<std::size_t>(x) + 1];
                ahead.right_end =
                    right[row + static_cast<std::size_t>(std::min(x + kAheadInRun, width - 1)) + 1];
            }
            if (x > 0) {
                const int32_t last = std::max(x - kAheadInRun, 0);
                ahead.left = left[row + static_cast<std::size_t>(width - x)];
                ahead.left_end = left[row + static_cast<std::size_t>(width - last)];
            }
        }
    }
}

// [SECTION] Looking at one entity

inline Box PropShapeIndex::CurrentBox(const ZEF::Entity* entity) const
{
    if (mExtent == Extent::kPosition) {
        const kuvo::math::CVector2<float> p = entity->GetPosition();
        return Box{p.x, p.y, p.x, p.y};
    }
    Box box = kNoBox;
    HitboxesOf(static_cast<const Hitboxes*>(mHitboxes), entity, box);
    return box;
}

bool PropShapeIndex::Matches(const Box& box, std::vector<int32_t>& slots) const
{
    if (!HasBox(box)) {
        return false;
    }
    if (mExtent == Extent::kPosition) {
        const kuvo::math::CVector2<float> p(box.x0, box.y0);
        if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
            return true;
        }
        if (mEntries.empty()) {
            return false;
        }
        const uint32_t bucket = Bucket(CellOf(p.x), CellOf(p.y));
        for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
            const Entry& entry = mEntries[static_cast<std::size_t>(k)];
            const Box& b = entry.box;
            if (b.x0 <= p.x && p.x <= b.x1 && b.y0 <= p.y && p.y <= b.y1) {
                slots.push_back(entry.slot);
            }
        }
        return false;
    }
    // A small box away from every prop: no cell of it holds one, and it is not wide.
    const bool small = box.x1 - box.x0 <= kCellSize && box.y1 - box.y0 <= kCellSize;
    if (small && !BoxesMeet(box, mAllShapes)) {
        return false;
    }
    Cells cells;
    if (CellsOf(box, cells) == Where::kEverywhere) {
        return true;
    }
    if (mEntries.empty()) {
        return false;
    }
    for (int32_t r = cells.r0; r <= cells.r1; ++r) {
        for (int32_t c = cells.c0; c <= cells.c1; ++c) {
            const uint32_t bucket = Bucket(c, r);
            for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
                const Entry& entry = mEntries[static_cast<std::size_t>(k)];
                if (BoxesMeet(entry.box, box)) {
                    slots.push_back(entry.slot);
                }
            }
        }
    }
    return false;
}

// Clear of all the props' boxes, the point keeps clear of them on the side where it is farthest out.
// Among them, it keeps to its cell and, along each axis it last left its box on, the next cells
// that way (a moving entity mostly goes on the way it went), inside the props in their buckets that hold
// it (on their min edges or short of their max edges; on a max edge, on or beyond it), and to one edge of
// each prop there that does not hold it: a prop that holds a point of those cells lies in one of their
// buckets.
// Flattened: the calls it makes for each prop (keeping apart, appending what holds the point) are most of
// its cost when made.
[[gnu::flatten]] Box PropShapeIndex::PointWatch(const kuvo::math::CVector2<float>& p, const Heading& heading,
                                                std::vector<int32_t>* held, bool& walked) const
{
    if (!(std::fabs(p.x) < kMaxStillCoordinate && std::fabs(p.y) < kMaxStillCoordinate)) {
        return kNoWatch; // not finite, or too far out for exact cell edges
    }
    const Box& all = mAllShapes;
    if (!HasBox(all)) {
        return Box{-kInfinity, -kInfinity, kInfinity, kInfinity};
    }
    if (!InsideClosed(all, p)) { // tested before the gaps: a point looked at again is mostly among the props
        const float gaps[4] = {all.x0 - p.x, p.x - all.x1, all.y0 - p.y, p.y - all.y1};
        const int side = static_cast<int>(std::max_element(gaps, gaps + 4) - gaps);
        Box open{-kInfinity, -kInfinity, kInfinity, kInfinity};
        (side == 0   ? open.x1
         : side == 1 ? open.x0
         : side == 2 ? open.y1
                     : open.y0) = side == 0   ? all.x0
                                  : side == 1 ? all.x1
                                  : side == 2 ? all.y0
                                              : all.y1;
        return open;
    }
    const int32_t column = CellOf(p.x);
    const int32_t row = CellOf(p.y);
    const int32_t along = mGridWidth != 0 ? kAheadInRun : kAhead;
    const Cells region{column + std::min(heading.x, 0) * along, row + std::min(heading.y, 0) * kAhead,
                       column + std::max(heading.x, 0) * along, row + std::max(heading.y, 0) * kAhead};
    Box open{Below(static_cast<float>(region.c0) * kCellSize),
             Below(static_cast<float>(region.r0) * kCellSize), static_cast<float>(region.c1 + 1) * kCellSize,
             static_cast<float>(region.r1 + 1) * kCellSize};
    walked = true;
    if (mEntries.empty()) {
        return open;
    }
    // From its own cell on, the way it heads: once the box has shrunk short of a cell, the cells beyond
    // it hold no prop that meets the box but lies in no cell walked already, and a prop that does not
    // meet the box does not bound it.
    const int32_t rows = region.r1 - region.r0;
    const int32_t columns = region.c1 - region.c0;
    // A prop reaching back into the cell walked just before in the row was met there: the grid keeps
    // every prop in each of its cells (the hash may not), and a second look at it changes nothing.
    const bool grid = mGridWidth != 0;
    for (int32_t dr = 0; dr <= rows; ++dr) {
        const int32_t r = heading.y < 0 ? row - dr : row + dr;
        if (!AheadMeets(r, heading.y, open.y0, open.y1)) {
            break;
        }
        if (grid) {
            // A cell off the grid holds no prop (the point's own column is on it, as it lies among them).
            const uint32_t x = static_cast<uint32_t>(column) - static_cast<uint32_t>(mGridColumn);
            const uint32_t y = static_cast<uint32_t>(r) - static_cast<uint32_t>(mGridRow);
            if (x < mGridWidth && y < mGridHeight) {
                const Ahead& ahead = mAhead[static_cast<std::size_t>(y) * mGridWidth + x];
                WalkCell(ahead.start, ahead.end, dr == 0 ? held : nullptr, p, heading, open);
                KeepAheadInRow(ahead, p, heading, open);
            }
            continue;
        }
        const uint32_t own = Bucket(column, r);
        WalkCell(mStarts[own], mStarts[own + 1], dr == 0 ? held : nullptr, p, heading, open);
        for (int32_t dc = 1; dc <= columns; ++dc) {
            const int32_t c = heading.x < 0 ? column - dc : column + dc;
            if (!AheadMeets(c, heading.x, open.x0, open.x1)) {
                break;
            }
            const uint32_t bucket = Bucket(c, r);
            WalkCell(mStarts[bucket], mStarts[bucket + 1], nullptr, p, heading, open);
        }
    }
    return open;
}

// Every prop of a bucket's run; held (given for the point's own bucket) takes those that hold the point.
inline void PropShapeIndex::WalkCell(int32_t first, int32_t end, std::vector<int32_t>* held,
                                     const kuvo::math::CVector2<float>& p, const Heading& heading,
                                     Box& open) const
{
    for (int32_t k = first; k < end; ++k) {
        const Entry& entry = mEntries[static_cast<std::size_t>(k)];
        const Box& box = entry.box;
        if (!InsideClosed(box, p)) {
            if (BoxesMeet(box, open)) {
                KeepApart(open, p, box, heading);
            }
            continue;
        }
        if (held) {
            held->push_back(entry.slot); // as Matches finds it: the props of the point's bucket
        }
        // The box is closed: on its edge is in it. A search that leaves the max edges out (a trigger's)
        // keeps what it found while each point stays on its side of them too: a point on one is kept on
        // or beyond it, one inside is kept off it.
        if (p.x == box.x1) {
            open.x0 = std::max(open.x0, Below(box.x1));
            continue;
        }
        if (p.y == box.y1) {
            open.y0 = std::max(open.y0, Below(box.y1));
            continue;
        }
        open.x0 = std::max(open.x0, Below(box.x0));
        open.x1 = std::min(open.x1, box.x1);
        open.y0 = std::max(open.y0, Below(box.y0));
        open.y1 = std::min(open.y1, box.y1);
    }
}

// The cells after the point's own (the record's) in its row on the grid, the way it heads: their boxes that
// begin in them, nearest first, from the row's run. A box reaching back into the cell before was met there;
// the first box beginning past the watch's far edge ends the walk, as every box after it does too.
inline void PropShapeIndex::KeepAheadInRow(const Ahead& ahead, const kuvo::math::CVector2<float>& p,
                                           const Heading& heading, Box& open) const
{
    if (heading.x == 0) {
        return;
    }
    if (heading.x > 0) {
        for (int32_t k = ahead.right; k < ahead.right_end; ++k) {
            const Box& box = mBeginRight[static_cast<std::size_t>(k)];
            if (open.x1 < box.x0) {
                return;
            }
            if (BoxesMeet(box, open)) {
                KeepApart(open, p, box, heading);
            }
        }
        return;
    }
    for (int32_t k = ahead.left; k < ahead.left_end; ++k) {
        const Box& box = mBeginLeft[static_cast<std::size_t>(k)];
        if (box.x1 < open.x0) {
            return;
        }
        if (BoxesMeet(box, open)) {
            KeepApart(open, p, box, heading);
        }
    }
}

// The same for a hit-box union that moves with the position: the bounds are on how far the position
// may shift, each kept a little inside for the union's rounding.
Box PropShapeIndex::BoxWatch(const kuvo::math::CVector2<float>& p, const Box& box, std::vector<int32_t>* held,
                             bool& walked) const
{
    if (!HasBox(box)) {
        return Box{-kInfinity, -kInfinity, kInfinity, kInfinity}; // no hit box: met by nothing anywhere
    }
    if (!Finite(box) ||
        !(std::fabs(box.x0) < kMaxStillCoordinate && std::fabs(box.x1) < kMaxStillCoordinate &&
          std::fabs(box.y0) < kMaxStillCoordinate && std::fabs(box.y1) < kMaxStillCoordinate)) {
        return kNoWatch;
    }
    // Shifts of the position, low and high, x then y.
    float lo_x = -kInfinity;
    float hi_x = kInfinity;
    float lo_y = -kInfinity;
    float hi_y = kInfinity;
    const Box& all = mAllShapes;
    const float w = box.x1 - box.x0;
    const float h = box.y1 - box.y0;
    if (HasBox(all) && !BoxesMeet(box, all) && MostCells(w, h) <= kMaxSpan) {
        const float gaps[4] = {all.x0 - box.x1, box.x0 - all.x1, all.y0 - box.y1, box.y0 - all.y1};
        const int side = static_cast<int>(std::max_element(gaps, gaps + 4) - gaps);
        const float keep = gaps[side] - Slack(gaps[side], side < 2 ? p.x : p.y) - Slack(box.x0, box.y1);
        (side == 0 ? hi_x : side == 1 ? lo_x : side == 2 ? hi_y : lo_y) = side % 2 == 0 ? keep : -keep;
    } else if (HasBox(all)) {
        Cells cells;
        const Where where = CellsOf(box, cells);
        const float slack =
            Slack(std::fabs(box.x0) + std::fabs(box.x1), std::fabs(box.y0) + std::fabs(box.y1));
        lo_x = static_cast<float>(cells.c0) * kCellSize - box.x0 + slack;
        hi_x = static_cast<float>(cells.c1 + 1) * kCellSize - box.x1 - slack;
        lo_y = static_cast<float>(cells.r0) * kCellSize - box.y0 + slack;
        hi_y = static_cast<float>(cells.r1 + 1) * kCellSize - box.y1 - slack;
        walked = where == Where::kInCells;
        for (int32_t r = cells.r0; where == Where::kInCells && r <= cells.r1; ++r) {
            for (int32_t c = cells.c0; c <= cells.c1; ++c) {
                const uint32_t bucket = Bucket(c, r);
                for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
                    const Entry& entry = mEntries[static_cast<std::size_t>(k)];
                    const Box& b = entry.box;
                    const float gaps[4] = {b.x0 - box.x1, box.x0 - b.x1, b.y0 - box.y1, box.y0 - b.y1};
                    if (BoxesMeet(box, b)) {
                        if (held) {
                            held->push_back(entry.slot); // as Matches finds it: the same cells in its order
                        }
                        // Meeting: each gap stays at most 0.
                        lo_x = std::max(lo_x, gaps[0] + slack);
                        hi_x = std::min(hi_x, -gaps[1] - slack);
                        lo_y = std::max(lo_y, gaps[2] + slack);
                        hi_y = std::min(hi_y, -gaps[3] - slack);
                        continue;
                    }
                    const int side = static_cast<int>(std::max_element(gaps, gaps + 4) - gaps);
                    const float keep = gaps[side] - slack;
                    float& bound = side == 0 ? hi_x : side == 1 ? lo_x : side == 2 ? hi_y : lo_y;
                    bound = side % 2 == 0 ? std::min(bound, keep) : std::max(bound, -keep);
                }
            }
        }
    }
    // Every bound above holds at the position itself, and each edge of the union only grows with it (its
    // sums and its minima and maxima round monotonically): so each holds on from the position outward,
    // and a side whose shift the slack leaves at or past 0 (a hit box touching a prop or a bucket line)
    // still keeps the position where it is or beyond, instead of arming no watch at all.
    return Box{std::min(p.x + lo_x, Below(p.x)), std::min(p.y + lo_y, Below(p.y)),
               std::max(p.x + hi_x, Above(p.x)), std::max(p.y + hi_y, Above(p.y))};
}

// A box the point lies outside of is kept out by one line between them: across the way the point heads
// when it can be (the line then does not stop it), else the one farther from the point, so that a moving
// point crosses it later.
inline void PropShapeIndex::KeepApart(Box& open, const kuvo::math::CVector2<float>& p, const Box& box,
                                      const Heading& heading)
{
    const float gap_x = std::max(box.x0 - p.x, p.x - box.x1); // above 0: apart along x
    const float gap_y = std::max(box.y0 - p.y, p.y - box.y1);
    const bool along_x = heading.y == 0 && heading.x != 0 && gap_y > 0.0f   ? false
                         : heading.x == 0 && heading.y != 0 && gap_x > 0.0f ? true
                                                                            : gap_x >= gap_y;
    if (along_x) {
        if (p.x < box.x0) {
            open.x1 = std::min(open.x1, box.x0);
        } else {
            open.x0 = std::max(open.x0, box.x1);
        }
    } else if (p.y < box.y0) {
        open.y1 = std::min(open.y1, box.y0);
    } else {
        open.y0 = std::max(open.y0, box.y1);
    }
}

// Which way the position left the box it was armed with: -1, 0 or 1 along each axis.
inline PropShapeIndex::Heading PropShapeIndex::HeadingOf(const Box& watch,
                                                         const kuvo::math::CVector2<float>& p)
{
    if (!(watch.x0 < watch.x1 && watch.y0 < watch.y1)) {
        return Heading{}; // armed with no box: nothing to go by
    }
    return Heading{p.x >= watch.x1   ? 1
                   : p.x <= watch.x0 ? -1
                                     : 0,
                   p.y >= watch.y1   ? 1
                   : p.y <= watch.y0 ? -1
                                     : 0};
}

bool PropShapeIndex::LookAt(std::size_t entity, std::vector<int32_t>* slots)
{
    Listed& listed = mEntities[entity];
    ZEF::Entity* e = listed.entity;
    const Box box = CurrentBox(e);
    listed.box = box;
    listed.alive = e->mKillState == 0 ? 1 : 0;
    const kuvo::math::CVector2<float> p = e->GetPosition();
    bool walked = false;
    Box watch = mExtent == Extent::kPosition ? PointWatch(p, HeadingOf(listed.watch, p), slots, walked)
                                             : BoxWatch(p, box, slots, walked);
    // A shift added to the position rounds: the armed box has to hold it still.
    if (!Holds(watch, p)) {
        watch = kNoWatch;
    }
    listed.watch = watch;
    e->ArmAreaWatch(mReader, watch.x0, watch.y0, watch.x1, watch.y1);
    return slots && !walked && Matches(box, *slots);
}

void PropShapeIndex::SetMet(Met& met, bool everywhere, const std::vector<int32_t>& slots)
{
    met.everywhere = everywhere;
    met.count = static_cast<uint8_t>(std::min<std::size_t>(slots.size(), kMetSlots + 1));
    for (std::size_t k = 0; k < kMetSlots; ++k) {
        met.slots[k] = k < slots.size() ? slots[k] : 0;
    }
}

bool PropShapeIndex::SameMet(const Met& met, bool everywhere, const std::vector<int32_t>& slots)
{
    if (met.count > kMetSlots || met.everywhere != everywhere || met.count != slots.size()) {
        return false;
    }
    for (std::size_t k = 0; k < slots.size(); ++k) {
        if (slots[k] != met.slots[k]) {
            return false;
        }
    }
    return true;
}

// Looks at a listed entity again; its matches change only when the props it meets do.
void PropShapeIndex::Rematch(std::size_t entity)
{
    const int32_t i = static_cast<int32_t>(entity);
    Listed& listed = mEntities[entity];
    const Met old = listed.met;
    // The slots kept in its record, read in place; more than those are found again from its box.
    std::span<const int32_t> met(old.slots, std::min<std::size_t>(old.count, kMetSlots));
    if (old.count > kMetSlots) {
        mOldSlots.clear();
        Matches(listed.box, mOldSlots);
        met = mOldSlots;
    }
    const Box was = listed.box;
    const bool was_alive = listed.alive != 0;
    mScratch.clear();
    const bool everywhere = LookAt(entity, &mScratch);
    // Its place against the props it meets may have changed even where the props did not.
    if (mExtent == Extent::kPosition) {
        UnkeepMoved(met, mScratch, i, was, was_alive, listed.box, listed.alive != 0);
    } else {
        Unkeep(met);
        Unkeep(mScratch);
    }
    if (old.count <= kMetSlots && SameMet(old, everywhere, mScratch)) {
        return;
    }
    SetMet(listed.met, everywhere, mScratch);
    if (old.everywhere) {
        auto found = std::lower_bound(mEverywhere.begin(), mEverywhere.end(), i);
        if (found != mEverywhere.end() && *found == i) {
            mEverywhere.erase(found);
        }
    }
    // A slot met before and after, as often as before, keeps its entries: only the others change.
    const auto times = [](std::span<const int32_t> slots, int32_t slot) {
        return std::count(slots.begin(), slots.end(), slot);
    };
    for (int32_t slot : met) {
        if (times(met, slot) == times(mScratch, slot)) {
            continue;
        }
        mSlotMatches[static_cast<std::size_t>(slot)].EraseAll(i);
    }
    if (everywhere) {
        mEverywhere.insert(std::upper_bound(mEverywhere.begin(), mEverywhere.end(), i), i);
    }
    for (int32_t slot : mScratch) {
        if (times(met, slot) == times(mScratch, slot)) {
            continue;
        }
        mSlotMatches[static_cast<std::size_t>(slot)].InsertAfterEqual(i);
    }
}

inline int32_t PropShapeIndex::IndexOf(const ZEF::Entity* entity) const
{
    const std::size_t table = static_cast<std::size_t>(entity->mTableIndex);
    if (entity->mTableIndex < 0 || table >= mIndexOfTable.size()) {
        return -1;
    }
    const int32_t i = mIndexOfTable[table];
    const std::size_t at = static_cast<std::size_t>(i);
    return i >= 0 && at < mEntities.size() && mEntities[at].entity == entity &&
                   mEntities[at].id == entity->mId
               ? i
               : -1;
}

// [SECTION] Recording

void PropShapeIndex::Record(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>* list, Extent extent)
{
    mLapsed.clear();
    mRefound.clear();
    mLapsedAll = false;
    const bool props_changed = mChanged;
    if (mChanged) {
        Build();
    }
    const bool whole = ReadChanges();
    const void* hitboxes = manager.GetComponentBuffer(GetComponentTypeId<HitboxComponent>());
    const bool everything =
        props_changed || !whole || !mRecorded || extent != mExtent || hitboxes != mHitboxes;
    mExtent = extent;
    mHitboxes = hitboxes;
    mRecorded = true;
    const std::size_t count = list ? list->size() : 0;
    const uint64_t version = manager.GetTagListsVersion();
    const bool same_list = count == mEntities.size() && (version == mVersion || SameEntities(list));
    mVersion = version;
    if (same_list && !everything) {
        CatchUp();
    } else {
        Relist(list, everything);
    }
    mNamed.clear();
    mLogAtRecording = mLog->Added();
    mLapsedAll = mLapsedAll || !mEverywhere.empty();
}

// The same records in the same order, and none of them a new entity in a record freed since.
bool PropShapeIndex::SameEntities(const std::vector<ZEF::Entity*>* list) const
{
    const std::size_t count = mEntities.size();
    for (std::size_t i = 0; i < count; ++i) {
        const ZEF::Entity* e = (*list)[i];
        if (e != mEntities[i].entity || e->mId != mEntities[i].id) {
            return false;
        }
    }
    return true;
}

bool PropShapeIndex::ReadChanges()
{
    mRead.clear();
    const bool whole = ZEF::AreaChanges::Get().Read(mReader, mRead);
    for (const ZEF::AreaChanges::Entry& entry : mRead) {
        if (!entry.entity) {
            continue;
        }
        const int32_t i = IndexOf(entry.entity);
        if (i < 0) {
            continue;
        }
        uint8_t& dirty = mEntities[static_cast<std::size_t>(i)].dirty;
        if (dirty == 0) {
            mNamed.push_back(i);
        }
        dirty = std::max<uint8_t>(dirty, static_cast<uint8_t>(1 + static_cast<int>(entry.kind)));
    }
    return whole;
}

// A moved entity still inside the box this index armed it with is armed with it again; any other named
// one is looked at again.
void PropShapeIndex::CatchUp()
{
    const std::size_t count = mNamed.size();
    const auto named = [&](std::size_t k) -> const Listed& {
        return mEntities[static_cast<std::size_t>(mNamed[k])];
    };
    for (std::size_t k = 0; k < std::min<std::size_t>(count, kLookAhead); ++k) {
        PrefetchLook(named(k));
    }
    if (count > 0) {
        PrefetchWalk(named(0));
    }
    for (std::size_t k = 0; k < count; ++k) {
        if (k + kLookAhead < count) {
            PrefetchLook(named(k + kLookAhead));
        }
        if (k + 1 < count) {
            PrefetchWalk(named(k + 1));
        }
        const std::size_t at = static_cast<std::size_t>(mNamed[k]);
        Listed& listed = mEntities[at];
        ZEF::Entity* e = listed.entity;
        // A change other than a move (a kill, too) lapses the findings of the props it meets.
        const bool moved_only = listed.dirty == 1 + static_cast<int>(ZEF::AreaChanges::Kind::kMoved);
        listed.dirty = 0; // read while its line is at hand, not in a walk of the named ones after
        const Box& watch = listed.watch;
        if (moved_only && Holds(watch, e->GetPosition())) {
            e->ArmAreaWatch(mReader, watch.x0, watch.y0, watch.x1, watch.y1);
            continue;
        }
        Rematch(at);
    }
}

// The record of the point's cell on the grid, or null off it.
inline const PropShapeIndex::Ahead* PropShapeIndex::AheadOf(const kuvo::math::CVector2<float>& p) const
{
    if (mGridWidth == 0 || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        return nullptr;
    }
    // Off the grid, the bucket is the one past its cells.
    const std::size_t bucket = Bucket(CellOf(p.x), CellOf(p.y));
    return bucket < mAhead.size() ? &mAhead[bucket] : nullptr;
}

inline void PropShapeIndex::PrefetchLook(const Listed& listed) const
{
    for (std::size_t k = 0; k < std::min<std::size_t>(listed.met.count, kMetSlots); ++k) {
        const std::size_t slot = static_cast<std::size_t>(listed.met.slots[k]);
        if (slot < mSlots.size() && slot < mSlotMatches.size()) {
            kuvo::PrefetchLine(&mSlots[slot]);
            kuvo::PrefetchLine(&mSlotMatches[slot]);
        }
    }
    if (mExtent != Extent::kPosition) {
        return;
    }
    if (const Ahead* ahead = AheadOf(listed.entity->GetPosition())) {
        kuvo::PrefetchLine(ahead);
    }
}

// The runs a point's watch walks first: its cell's boxes and those ahead of it the way it heads.
inline void PropShapeIndex::PrefetchWalk(const Listed& listed) const
{
    if (mExtent != Extent::kPosition) {
        return;
    }
    const kuvo::math::CVector2<float> p = listed.entity->GetPosition();
    const Ahead* ahead = AheadOf(p);
    if (!ahead) {
        return;
    }
    if (ahead->start < ahead->end) {
        kuvo::PrefetchLine(&mEntries[static_cast<std::size_t>(ahead->start)]);
    }
    const Heading heading = HeadingOf(listed.watch, p);
    if (heading.x > 0 && ahead->right < ahead->right_end) {
        kuvo::PrefetchLine(&mBeginRight[static_cast<std::size_t>(ahead->right)]);
    } else if (heading.x < 0 && ahead->left < ahead->left_end) {
        kuvo::PrefetchLine(&mBeginLeft[static_cast<std::size_t>(ahead->left)]);
    }
}

// Another list, or everything again: an entity of the old list that the log did not name keeps what it
// had; the matches are laid out again in the new list's order.
void PropShapeIndex::Relist(const std::vector<ZEF::Entity*>* list, bool everything)
{
    const std::size_t count = list ? list->size() : 0;
    std::vector<Listed> listed(count);
    std::vector<uint8_t> fresh(count, 1);
    for (std::size_t i = 0; i < count; ++i) {
        ZEF::Entity* e = (*list)[i];
        listed[i].entity = e;
        listed[i].id = e->mId;
        const int32_t old = everything ? -1 : IndexOf(e);
        if (old >= 0 && mEntities[static_cast<std::size_t>(old)].dirty == 0) {
            const Listed& was = mEntities[static_cast<std::size_t>(old)];
            listed[i].box = was.box;
            listed[i].alive = was.alive;
            listed[i].watch = was.watch;
            fresh[i] = 0;
        }
    }
    mNamed.clear();
    mResetStamp = ++mClock; // the findings name entities of the old list
    mLapsedAll = true;
    mEntities = std::move(listed);
    for (int32_t table : mTables) {
        mIndexOfTable[static_cast<std::size_t>(table)] = -1;
    }
    mTables.resize(count);
    for (std::size_t i = 0; i < count; ++i) {
        const int32_t table = std::max(mEntities[i].entity->mTableIndex, 0);
        mTables[i] = table;
        if (static_cast<std::size_t>(table) >= mIndexOfTable.size()) {
            mIndexOfTable.resize(static_cast<std::size_t>(table) + 1, -1);
        }
        mIndexOfTable[static_cast<std::size_t>(table)] = static_cast<int32_t>(i);
        if (fresh[i] != 0) {
            LookAt(i, nullptr);
        }
    }
    mSlotMatches.resize(mSlots.size());
    for (PropMatchList& slot : mSlotMatches) {
        slot.clear();
    }
    mEverywhere.clear();
    for (std::size_t i = 0; i < count; ++i) {
        mScratch.clear();
        const bool everywhere = Matches(mEntities[i].box, mScratch);
        SetMet(mEntities[i].met, everywhere, mScratch);
        if (everywhere) {
            mEverywhere.push_back(static_cast<int32_t>(i));
        }
        for (int32_t slot : mScratch) {
            mSlotMatches[static_cast<std::size_t>(slot)].push_back(static_cast<int32_t>(i));
        }
    }
}

// [SECTION] Searching

void PropShapeIndex::Find(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& out) const
{
    const std::size_t at = static_cast<std::size_t>(slot);
    if (!Held(slot, box)) {
        // Moved or added since the recording, or wide: the listed entities one by one, as they are now.
        Cells cells;
        const bool wide = CellsOf(box, cells) == Where::kEverywhere;
        for (const Listed& listed : mEntities) {
            const Box now = CurrentBox(listed.entity);
            if (HasBox(now) && (wide || CellsOf(now, cells) == Where::kEverywhere || BoxesMeet(now, box))) {
                out.push_back(listed.entity);
            }
        }
        return;
    }
    // The prop's matches merged with the entities of every search, in the list's order, each once.
    const PropMatchList& matches = mSlotMatches[at];
    if (mEverywhere.empty()) {
        int32_t last = -1;
        for (int32_t entity : matches) {
            if (entity != last) {
                out.push_back(mEntities[static_cast<std::size_t>(entity)].entity);
                last = entity;
            }
        }
        return;
    }
    auto match = matches.begin();
    auto every = mEverywhere.begin();
    int32_t last = -1;
    while (match != matches.end() || every != mEverywhere.end()) {
        const bool take_match = every == mEverywhere.end() || (match != matches.end() && *match < *every);
        const int32_t entity = take_match ? *match++ : *every++;
        if (entity != last) {
            out.push_back(mEntities[static_cast<std::size_t>(entity)].entity);
            last = entity;
        }
    }
}

// [SECTION] Kept findings

// A point crossing a prop's edge is what lapses most findings: the first entity in its place changes
// only when the point came in ahead of it, or was it and went out, so the finding is mended here
// instead of the prop's search walking its candidates again.
bool PropShapeIndex::Refind(std::size_t slot, int32_t entity, bool came_in, bool& changed)
{
    if (!mEverywhere.empty() || slot >= mSlots.size() || slot >= mSlotMatches.size()) {
        return false;
    }
    KeptFinding& kept = mSlots[slot].kept;
    if (kept.stamp < mResetStamp || kept.stamp < mSlots[slot].stamp) {
        return false;
    }
    ZEF::Entity* e = mEntities[static_cast<std::size_t>(entity)].entity;
    if (e == kept.owner) {
        return true; // never among the findings
    }
    if (came_in) {
        if (kept.found_at < 0 || entity < kept.found_at) {
            kept.found_at = entity;
            kept.found = e;
            changed = true;
        }
        return true;
    }
    if (kept.found_at != entity) {
        return true; // another one came first
    }
    // It was the first: the next of the prop's candidates in its place, as a search walks them.
    changed = true;
    kept.found_at = -1;
    kept.found = nullptr;
    const Box& shape = mSlots[slot].shape;
    for (int32_t other : mSlotMatches[slot]) {
        const Listed& listed = mEntities[static_cast<std::size_t>(other)];
        if (listed.alive != 0 && listed.entity != kept.owner && PointIn(listed.box, shape)) {
            kept.found_at = other;
            kept.found = listed.entity;
            break;
        }
    }
    return true;
}

bool PropShapeIndex::Keep(int32_t slot, const Box& box, const ZEF::Entity* owner, int32_t owner_id,
                          ZEF::Entity* found)
{
    if (!Settled() || !PlainMatches(slot, box)) {
        return false;
    }
    const int32_t found_at = found ? IndexOf(found) : -1;
    if (found && found_at < 0) {
        return false;
    }
    mSlots[static_cast<std::size_t>(slot)].kept = KeptFinding{mClock, owner, owner_id, found_at, found};
    return true;
}

void PropShapeIndex::Unkeep(std::span<const int32_t> slots)
{
    if (slots.empty()) {
        return;
    }
    ++mClock;
    for (int32_t slot : slots) {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (at < mSlots.size()) {
            mSlots[at].stamp = mClock;
            mLapsed.push_back(slot);
        }
    }
}

void PropShapeIndex::UnkeepMoved(std::span<const int32_t> met, std::span<const int32_t> meets, int32_t entity,
                                 const Box& was, bool was_alive, const Box& now, bool now_alive)
{
    bool lapsed = false;
    const auto look = [&](int32_t slot) {
        const std::size_t at = static_cast<std::size_t>(slot);
        if (at >= mSlots.size()) {
            return;
        }
        const Box& shape = mSlots[at].shape;
        const bool came_in = now_alive && PointIn(now, shape);
        if ((was_alive && PointIn(was, shape)) == came_in) {
            return;
        }
        bool changed = false;
        if (Refind(at, entity, came_in, changed)) {
            if (changed) {
                mRefound.push_back(slot);
            }
            return;
        }
        if (!lapsed) {
            lapsed = true;
            ++mClock;
        }
        mSlots[at].stamp = mClock;
        mLapsed.push_back(slot);
    };
    for (int32_t slot : met) {
        look(slot);
    }
    // A slot of both was looked at: a second look finds what the first left.
    for (int32_t slot : meets) {
        if (std::find(met.begin(), met.end(), slot) == met.end()) {
            look(slot);
        }
    }
}
