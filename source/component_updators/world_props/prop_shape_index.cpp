#include "component_updators/world_props/prop_shape_index.h"

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"

#include <algorithm>
#include <array>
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
// Below this size, cell edges (multiples of the cell size) are exact floats, and a point's cell is
// exactly the one whose edges hold it.
constexpr float kMaxStillCoordinate = 1.0e6f;

using Hitboxes = ZEF::ComponentBuffer<HitboxComponent>;
using Box = PropShapeIndex::Box;

bool Finite(const Box& b)
{
    return std::isfinite(b.x0) && std::isfinite(b.y0) && std::isfinite(b.x1) && std::isfinite(b.y1);
}

int32_t CellOf(float v)
{
    const float cell = std::clamp(v * (1.0f / kCellSize), -kMaxCell, kMaxCell);
    const int32_t truncated = static_cast<int32_t>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated; // floor, without a call
}

// Bit for bit: a box of NaN is the same box on the next update.
bool SameBits(const Box& a, const Box& b)
{
    return std::bit_cast<std::array<uint32_t, 4>>(a) == std::bit_cast<std::array<uint32_t, 4>>(b);
}

// The greatest float below a finite v: being above it is being at v or above.
float Below(float v)
{
    if (v == 0.0f) {
        return -std::numeric_limits<float>::denorm_min();
    }
    const uint32_t bits = std::bit_cast<uint32_t>(v);
    return std::bit_cast<float>(v > 0.0f ? bits - 1u : bits + 1u);
}

bool BoxesMeet(const Box& a, const Box& b)
{
    return a.x0 <= b.x1 && b.x0 <= a.x1 && a.y0 <= b.y1 && b.y0 <= a.y1;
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

} // namespace

Box PropShapeIndex::Spanned(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max)
{
    return Box{std::min(min.x, max.x), std::min(min.y, max.y), std::max(min.x, max.x),
               std::max(min.y, max.y)};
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

uint32_t PropShapeIndex::Bucket(int32_t column, int32_t row) const
{
    const uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    return (h ^ (h >> 15)) & mBucketMask;
}

// [SECTION] The props

void PropShapeIndex::SetShape(int32_t slot, const Box& box)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    if (at >= mShapes.size()) {
        mShapes.resize(at + 1);
        mShapeWhere.resize(at + 1, Where::kNowhere);
    } else if (mShapeWhere[at] != Where::kNowhere && SameBits(mShapes[at], box)) {
        return;
    }
    mShapes[at] = box;
    Cells cells;
    mShapeWhere[at] = CellsOf(box, cells);
    mChanged = true;
}

void PropShapeIndex::ClearShape(int32_t slot)
{
    const std::size_t at = static_cast<std::size_t>(slot);
    if (at < mShapes.size() && mShapeWhere[at] != Where::kNowhere) {
        mShapeWhere[at] = Where::kNowhere;
        mChanged = true;
    }
}

void PropShapeIndex::TrimShapes(int32_t slot_count)
{
    const std::size_t count = static_cast<std::size_t>(std::max(slot_count, 0));
    for (std::size_t slot = count; slot < mShapes.size(); ++slot) {
        mChanged = mChanged || mShapeWhere[slot] != Where::kNowhere;
    }
    if (count < mShapes.size()) {
        mShapes.resize(count);
        mShapeWhere.resize(count);
    }
}

void PropShapeIndex::Build()
{
    mChanged = false;
    std::size_t entries = 0;
    Cells cells;
    mAllShapes = Box{1.0f, 1.0f, 0.0f, 0.0f};
    for (std::size_t slot = 0; slot < mShapes.size(); ++slot) {
        if (mShapeWhere[slot] == Where::kInCells) {
            const Box& b = mShapes[slot];
            mAllShapes = HasBox(mAllShapes)
                             ? Box{std::min(mAllShapes.x0, b.x0), std::min(mAllShapes.y0, b.y0),
                                   std::max(mAllShapes.x1, b.x1), std::max(mAllShapes.y1, b.y1)}
                             : b;
            CellsOf(mShapes[slot], cells);
            entries += static_cast<std::size_t>(cells.c1 - cells.c0 + 1) *
                       static_cast<std::size_t>(cells.r1 - cells.r0 + 1);
        }
    }
    uint32_t buckets = kMinBuckets;
    while (buckets < entries) {
        buckets *= 2;
    }
    mBucketMask = buckets - 1;
    mStarts.assign(buckets + 1, 0);
    mEntries.resize(entries);
    // Counted, then each run filled from its start.
    std::vector<int32_t> next;
    for (int pass = 0; pass < 2; ++pass) {
        for (std::size_t slot = 0; slot < mShapes.size(); ++slot) {
            if (mShapeWhere[slot] != Where::kInCells) {
                continue;
            }
            CellsOf(mShapes[slot], cells);
            for (int32_t r = cells.r0; r <= cells.r1; ++r) {
                for (int32_t c = cells.c0; c <= cells.c1; ++c) {
                    const uint32_t bucket = Bucket(c, r);
                    if (pass == 0) {
                        ++mStarts[bucket + 1];
                    } else {
                        mEntries[static_cast<std::size_t>(next[bucket]++)] =
                            Entry{mShapes[slot], static_cast<int32_t>(slot)};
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
}

// [SECTION] The recording

void PropShapeIndex::Record(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>* list, Extent extent)
{
    const std::size_t count = list ? list->size() : 0;
    const bool same_list = count == mEntities.size() &&
                           (count == 0 || std::equal(list->begin(), list->end(), mEntities.begin()));
    if (!same_list) {
        mEntities.clear();
        if (list) {
            mEntities.assign(list->begin(), list->end());
        }
    }
    // What a point met depends only on where it is and on the props, not on whose point it is.
    mStill.resize(count);
    if (mChanged) {
        Build();
        mStill.assign(count, Still{});
    }
    mBoxes.resize(count);
    mEverywhere.clear();
    mMatchCount = 0;
    if (extent == Extent::kPosition) {
        RecordPositions();
    } else {
        RecordHitboxes(manager);
    }
    GroupMatches();
}

void PropShapeIndex::RecordPositions()
{
    const std::size_t count = mEntities.size();
    for (std::size_t i = 0; i < count; ++i) {
        const kuvo::math::CVector2<float> p = mEntities[i]->GetPosition();
        mBoxes[i] = Box{p.x, p.y, p.x, p.y};
        Still& still = mStill[i];
        const bool inside = static_cast<int>(still.box.x0 < p.x) & static_cast<int>(p.x < still.box.x1) &
                            static_cast<int>(still.box.y0 < p.y) & static_cast<int>(p.y < still.box.y1);
        if (!inside) {
            Look(p, still);
            if (still.count > 2) {
                MatchPoint(static_cast<int32_t>(i), p);
                continue;
            }
        }
        // Both kept slots written without a test, and only the met ones counted.
        if (mMatchCount + 2 > mMatches.size()) {
            mMatches.resize(mMatchCount + 2 * (count - i));
        }
        mMatches[mMatchCount] = Match{still.slots[0], static_cast<int32_t>(i)};
        mMatches[mMatchCount + 1] = Match{still.slots[1], static_cast<int32_t>(i)};
        mMatchCount += static_cast<std::size_t>(still.count);
    }
}

// The props the point meets, and the open box around it within which it meets the same ones: bounded
// by its cell, by every edge of the props in its bucket that hold it and that it does not lie on (on
// such an edge, the box is empty and the point is looked up again on the next recording), and by one
// edge of each prop there that does not hold it.
void PropShapeIndex::Look(const kuvo::math::CVector2<float>& p, Still& still) const
{
    still = Still{};
    if (!(std::fabs(p.x) < kMaxStillCoordinate && std::fabs(p.y) < kMaxStillCoordinate)) {
        still.count = 3; // not finite, or too far out for exact cell edges: looked up every time
        return;
    }
    const int32_t column = CellOf(p.x);
    const int32_t row = CellOf(p.y);
    Box open{Below(static_cast<float>(column) * kCellSize), Below(static_cast<float>(row) * kCellSize),
             static_cast<float>(column + 1) * kCellSize, static_cast<float>(row + 1) * kCellSize};
    if (!mEntries.empty()) {
        const uint32_t bucket = Bucket(column, row);
        for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
            const Entry& entry = mEntries[static_cast<std::size_t>(k)];
            const Box& box = entry.box;
            if (!(box.x0 <= p.x && p.x <= box.x1 && box.y0 <= p.y && p.y <= box.y1)) {
                KeepApart(open, p, box);
                continue;
            }
            Narrow(open.x0, open.x1, p.x, box.x0);
            Narrow(open.x0, open.x1, p.x, box.x1);
            Narrow(open.y0, open.y1, p.y, box.y0);
            Narrow(open.y0, open.y1, p.y, box.y1);
            if (still.count < 2) {
                still.slots[static_cast<std::size_t>(still.count)] = entry.slot;
            }
            still.count = std::min(still.count + 1, 3);
        }
    }
    if (still.count <= 2) {
        still.box = open;
    }
}

// A box the point lies outside of is kept out by one line between them: the one farther from the point,
// so that a moving point crosses it later.
void PropShapeIndex::KeepApart(Box& open, const kuvo::math::CVector2<float>& p, const Box& box)
{
    const float gap_x = std::max(box.x0 - p.x, p.x - box.x1); // above 0: apart along x
    const float gap_y = std::max(box.y0 - p.y, p.y - box.y1);
    if (gap_x >= gap_y) {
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

void PropShapeIndex::Narrow(float& low, float& high, float v, float edge)
{
    if (edge < v) {
        low = std::max(low, edge);
    } else if (edge > v) {
        high = std::min(high, edge);
    } else {
        low = high = v;
    }
}

void PropShapeIndex::RecordHitboxes(ZEF::EntityManager& manager)
{
    const auto* hitboxes =
        static_cast<const Hitboxes*>(manager.GetComponentBuffer(GetComponentTypeId<HitboxComponent>()));
    for (std::size_t i = 0; i < mEntities.size(); ++i) {
        Box box{1.0f, 1.0f, 0.0f, 0.0f};
        if (HitboxesOf(hitboxes, mEntities[i], box)) {
            MatchBox(static_cast<int32_t>(i), box);
        }
        mBoxes[i] = box;
    }
}

void PropShapeIndex::MatchPoint(int32_t entity, const kuvo::math::CVector2<float>& p)
{
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) {
        mEverywhere.push_back(entity);
        return;
    }
    if (mEntries.empty()) {
        return;
    }
    const uint32_t bucket = Bucket(CellOf(p.x), CellOf(p.y));
    for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
        const Entry& entry = mEntries[static_cast<std::size_t>(k)];
        const Box& box = entry.box;
        if (box.x0 <= p.x && p.x <= box.x1 && box.y0 <= p.y && p.y <= box.y1) {
            AddMatch(entry.slot, entity);
        }
    }
}

void PropShapeIndex::MatchBox(int32_t entity, const Box& box)
{
    // A small box away from every prop: no cell of it holds one, and it is not wide.
    const bool small = box.x1 - box.x0 <= kCellSize && box.y1 - box.y0 <= kCellSize;
    if (small && !BoxesMeet(box, mAllShapes)) {
        return;
    }
    Cells cells;
    if (CellsOf(box, cells) == Where::kEverywhere) {
        mEverywhere.push_back(entity);
        return;
    }
    if (mEntries.empty()) {
        return;
    }
    for (int32_t r = cells.r0; r <= cells.r1; ++r) {
        for (int32_t c = cells.c0; c <= cells.c1; ++c) {
            const uint32_t bucket = Bucket(c, r);
            for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
                const Entry& entry = mEntries[static_cast<std::size_t>(k)];
                if (BoxesMeet(entry.box, box)) {
                    AddMatch(entry.slot, entity);
                }
            }
        }
    }
}

// A counting sort by slot keeps each slot's entities in the order they were found, the list's order;
// an entity found in several buckets of one prop comes more than once, next to itself.
void PropShapeIndex::GroupMatches()
{
    mMatchStart.assign(mShapes.size() + 1, 0);
    const Match* const end = mMatches.data() + mMatchCount;
    for (const Match* match = mMatches.data(); match != end; ++match) {
        ++mMatchStart[static_cast<std::size_t>(match->slot) + 1];
    }
    for (std::size_t slot = 1; slot < mMatchStart.size(); ++slot) {
        mMatchStart[slot] += mMatchStart[slot - 1];
    }
    mMatchEntities.resize(mMatchCount);
    mFill.assign(mMatchStart.begin(), mMatchStart.end() - 1);
    for (const Match* match = mMatches.data(); match != end; ++match) {
        mMatchEntities[static_cast<std::size_t>(mFill[static_cast<std::size_t>(match->slot)]++)] =
            match->entity;
    }
}

void PropShapeIndex::AddMatch(int32_t slot, int32_t entity)
{
    if (mMatchCount == mMatches.size()) {
        mMatches.push_back(Match{slot, entity});
    } else {
        mMatches[mMatchCount] = Match{slot, entity};
    }
    ++mMatchCount;
}

// [SECTION] Searching

bool PropShapeIndex::Meets(std::size_t entity, const Box& query, bool wide) const
{
    const Box& box = mBoxes[entity];
    if (!HasBox(box)) {
        return false;
    }
    Cells cells;
    return wide || CellsOf(box, cells) == Where::kEverywhere || BoxesMeet(box, query);
}

void PropShapeIndex::Find(int32_t slot, const Box& box, std::vector<ZEF::Entity*>& out) const
{
    const std::size_t at = static_cast<std::size_t>(slot);
    const bool held = slot >= 0 && at + 1 < mMatchStart.size() && mShapeWhere[at] == Where::kInCells &&
                      SameBits(mShapes[at], box);
    if (!held) {
        // Moved or added since the recording, or wide: the recorded entities one by one.
        Cells cells;
        const bool wide = CellsOf(box, cells) == Where::kEverywhere;
        for (std::size_t i = 0; i < mEntities.size(); ++i) {
            if (Meets(i, box, wide)) {
                out.push_back(mEntities[i]);
            }
        }
        return;
    }
    // The prop's matches merged with the entities of every search, in the list's order, each once.
    const int32_t* match = mMatchEntities.data() + mMatchStart[at];
    const int32_t* const match_end = mMatchEntities.data() + mMatchStart[at + 1];
    auto every = mEverywhere.begin();
    int32_t last = -1;
    while (match != match_end || every != mEverywhere.end()) {
        const bool take_match = every == mEverywhere.end() || (match != match_end && *match < *every);
        const int32_t entity = take_match ? *match++ : *every++;
        if (entity != last) {
            out.push_back(mEntities[static_cast<std::size_t>(entity)]);
            last = entity;
        }
    }
}
