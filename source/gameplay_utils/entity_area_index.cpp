#include "gameplay_utils/entity_area_index.h"

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <utility>

namespace {

constexpr float kCellSize = 32.0f; // world pixels: a trigger's default box is 32 across
// A box spanning more cells than this is a candidate of every search (an entity) or looks at every
// entity (a search).
constexpr int64_t kMaxSpan = 64;
constexpr float kMaxCell = 1.0e9f; // cell numbers stay well inside int32_t

bool Finite(float a, float b, float c, float d)
{
    return std::isfinite(a) && std::isfinite(b) && std::isfinite(c) && std::isfinite(d);
}

int32_t CellOf(float v)
{
    const float cell = std::clamp(v * (1.0f / kCellSize), -kMaxCell, kMaxCell);
    const int32_t truncated = static_cast<int32_t>(cell);
    return static_cast<float>(truncated) > cell ? truncated - 1 : truncated; // floor, without a call
}

// Bit for bit: a box of NaN is the same box on the next update, and -0 differs from 0 only harmlessly.
template <typename T> bool SameBits(const T& a, const T& b)
{
    return std::memcmp(&a, &b, sizeof(T)) == 0;
}

} // namespace

EntityAreaIndex::EntityAreaIndex(std::string tag, Extent extent) : mTag(std::move(tag)), mExtent(extent) {}

// [SECTION] Recording

void EntityAreaIndex::Record(ZEF::EntityManager& manager)
{
    const uint64_t version = manager.GetTagListsVersion();
    if (!mStale && mBuilt && version == mVersion) {
        return;
    }
    mStale = false;
    const std::vector<ZEF::Entity*>* list = manager.GetEntitiesWithTag(mTag);
    const std::size_t count = list ? list->size() : 0;
    const std::size_t kept = mEntities.size();
    // An entry keeps its index while the list keeps its entity there: the tag's list only appends
    // between two recordings of it, or it is recorded from scratch (also when it outgrew the buckets).
    const bool appended = mBuilt && count >= kept && count <= mHeads.size() &&
                          (kept == 0 || std::equal(mEntities.begin(), mEntities.end(), list->begin()));
    if (!appended) {
        Build(count);
    }
    if (list) {
        mEntities.insert(mEntities.end(), list->begin() + static_cast<std::ptrdiff_t>(mEntities.size()),
                         list->end());
    }
    mBoxes.resize(count, Box{1.0f, 1.0f, 0.0f, 0.0f});
    mCells.resize(count, Cells{});
    mSeen.resize(count, 0u);
    mFirstNodes.resize(count, -1);
    mBuilt = true;
    mVersion = version;
    if (mExtent == Extent::kPosition) {
        RefreshPositions();
    } else {
        const auto* hitboxes =
            static_cast<const Hitboxes*>(manager.GetComponentBuffer(GetComponentTypeId<HitboxComponent>()));
        RefreshHitboxes(hitboxes);
    }
}

void EntityAreaIndex::Build(std::size_t count)
{
    mEntities.clear();
    mBoxes.clear();
    mCells.clear();
    mSeen.clear();
    mFirstNodes.clear();
    mEverywhere.clear();
    uint32_t buckets = 64;
    while (buckets < 2 * count) {
        buckets *= 2;
    }
    mBucketMask = buckets - 1;
    mHeads.assign(buckets, -1);
    mNodes.clear();
    mFreeNodes.clear();
}

void EntityAreaIndex::RefreshPositions()
{
    for (std::size_t i = 0; i < mEntities.size(); ++i) {
        const kuvo::math::CVector2<float>& p = mEntities[i]->GetPosition();
        const Box box{p.x, p.y, p.x, p.y};
        if (SameBits(box, mBoxes[i])) {
            continue;
        }
        // A point lies in one cell: the cells of its box without the span's test.
        Cells cells{Cells::kEverywhere, 0, 0, 0, 0};
        if (std::isfinite(p.x) && std::isfinite(p.y)) {
            const int32_t column = CellOf(p.x);
            const int32_t row = CellOf(p.y);
            cells = Cells{Cells::kInCells, column, row, column, row};
        }
        Update(i, box, cells);
    }
}

void EntityAreaIndex::RefreshHitboxes(const Hitboxes* hitboxes)
{
    for (std::size_t i = 0; i < mEntities.size(); ++i) {
        Box box{1.0f, 1.0f, 0.0f, 0.0f};
        const bool any = BoxOf(hitboxes, mEntities[i], box);
        if (!SameBits(box, mBoxes[i])) {
            Update(i, box, CellsOf(box, any));
        }
    }
}

void EntityAreaIndex::Update(std::size_t item, const Box& box, const Cells& cells)
{
    mBoxes[item] = box;
    if (SameBits(cells, mCells[item])) {
        return;
    }
    Unplace(static_cast<int32_t>(item));
    mCells[item] = cells;
    Place(static_cast<int32_t>(item));
}

bool EntityAreaIndex::BoxOf(const Hitboxes* hitboxes, ZEF::Entity* entity, Box& out) const
{
    if (!hitboxes) {
        return false;
    }
    const kuvo::math::CVector2<float>& p = entity->GetPosition();
    const kuvo::math::CVector2<float>& scale = entity->mTransform.scale;
    bool any = false;
    // The entity's chain of hit boxes, as its component iterator walks it, without the calls through
    // the buffer's interface: this runs for every tagged entity on every update.
    for (int32_t slot = hitboxes->FirstSlot(entity); slot >= 0;) {
        const HitboxComponent* box = hitboxes->mComponents[static_cast<std::size_t>(slot)];
        slot = hitboxes->mNextSlot.at(static_cast<std::size_t>(slot));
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

EntityAreaIndex::Cells EntityAreaIndex::CellsOf(const Box& box, bool any)
{
    Cells cells;
    if (!any) {
        return cells;
    }
    // A box of NaN meets every box in the callers' hit-box test.
    if (!Finite(box.x0, box.y0, box.x1, box.y1) || !Span(box, cells.c0, cells.r0, cells.c1, cells.r1)) {
        return Cells{Cells::kEverywhere, 0, 0, 0, 0};
    }
    cells.where = Cells::kInCells;
    return cells;
}

bool EntityAreaIndex::Span(const Box& box, int32_t& c0, int32_t& r0, int32_t& c1, int32_t& r1)
{
    c0 = CellOf(box.x0);
    r0 = CellOf(box.y0);
    c1 = CellOf(box.x1);
    r1 = CellOf(box.y1);
    return (static_cast<int64_t>(c1) - c0 + 1) * (static_cast<int64_t>(r1) - r0 + 1) <= kMaxSpan;
}

uint32_t EntityAreaIndex::Bucket(int32_t column, int32_t row) const
{
    const uint32_t h = static_cast<uint32_t>(column) * 73856093u ^ static_cast<uint32_t>(row) * 19349663u;
    return (h ^ (h >> 15)) & mBucketMask;
}

int32_t EntityAreaIndex::NewNode()
{
    if (mFreeNodes.empty()) {
        mNodes.emplace_back();
        return static_cast<int32_t>(mNodes.size() - 1);
    }
    const int32_t node = mFreeNodes.back();
    mFreeNodes.pop_back();
    return node;
}

void EntityAreaIndex::Place(int32_t item)
{
    const Cells& cells = mCells[static_cast<std::size_t>(item)];
    if (cells.where == Cells::kEverywhere) {
        mEverywhere.push_back(item);
    }
    if (cells.where != Cells::kInCells) {
        return;
    }
    int32_t last = -1;
    for (int32_t r = cells.r0; r <= cells.r1; ++r) {
        for (int32_t c = cells.c0; c <= cells.c1; ++c) {
            const uint32_t bucket = Bucket(c, r);
            const int32_t node = NewNode();
            const int32_t head = mHeads[bucket];
            mNodes[static_cast<std::size_t>(node)] = Node{item, head, -2 - static_cast<int32_t>(bucket), -1};
            if (head >= 0) {
                mNodes[static_cast<std::size_t>(head)].prev = node;
            }
            mHeads[bucket] = node;
            (last < 0 ? mFirstNodes[static_cast<std::size_t>(item)]
                      : mNodes[static_cast<std::size_t>(last)].sibling) = node;
            last = node;
        }
    }
}

void EntityAreaIndex::Unplace(int32_t item)
{
    if (mCells[static_cast<std::size_t>(item)].where == Cells::kEverywhere) {
        const auto found = std::find(mEverywhere.begin(), mEverywhere.end(), item);
        if (found != mEverywhere.end()) {
            *found = mEverywhere.back();
            mEverywhere.pop_back();
        }
    }
    int32_t& first = mFirstNodes[static_cast<std::size_t>(item)];
    for (int32_t node = first; node >= 0;) {
        const Node n = mNodes[static_cast<std::size_t>(node)];
        if (n.prev >= 0) {
            mNodes[static_cast<std::size_t>(n.prev)].next = n.next;
        } else {
            mHeads[static_cast<std::size_t>(-2 - n.prev)] = n.next;
        }
        if (n.next >= 0) {
            mNodes[static_cast<std::size_t>(n.next)].prev = n.prev;
        }
        mFreeNodes.push_back(node);
        node = n.sibling;
    }
    first = -1;
}

// [SECTION] Searching

void EntityAreaIndex::TakeBucket(uint32_t bucket, const Box& query)
{
    for (int32_t node = mHeads[bucket]; node >= 0;) {
        const Node& n = mNodes[static_cast<std::size_t>(node)];
        const int32_t item = n.item;
        node = n.next;
        const Box& box = mBoxes[static_cast<std::size_t>(item)];
        // Buckets share cells and hashes: only the recorded boxes that meet the searched one are taken.
        const bool meets =
            box.x0 <= query.x1 && query.x0 <= box.x1 && box.y0 <= query.y1 && query.y0 <= box.y1;
        if (meets && mSeen[static_cast<std::size_t>(item)] != mSearch) {
            mSeen[static_cast<std::size_t>(item)] = mSearch;
            mFound.push_back(item);
        }
    }
}

void EntityAreaIndex::Find(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& min,
                           const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& out)
{
    Record(manager);
    if (++mSearch == 0) {
        std::fill(mSeen.begin(), mSeen.end(), 0u);
        mSearch = 1;
    }
    mFound.clear();
    const Box query{std::min(min.x, max.x), std::min(min.y, max.y), std::max(min.x, max.x),
                    std::max(min.y, max.y)};
    int32_t c0, r0, c1, r1;
    if (!Finite(query.x0, query.y0, query.x1, query.y1) || !Span(query, c0, r0, c1, r1)) {
        // A box of NaN or a wide one: the callers' tests decide over every entity, as a scan would.
        for (std::size_t i = 0; i < mBoxes.size(); ++i) {
            if (!(mBoxes[i].x1 < mBoxes[i].x0)) {
                mFound.push_back(static_cast<int32_t>(i));
            }
        }
    } else {
        for (int32_t item : mEverywhere) {
            mSeen[static_cast<std::size_t>(item)] = mSearch;
            mFound.push_back(item);
        }
        for (int32_t r = r0; r <= r1; ++r) {
            for (int32_t c = c0; c <= c1; ++c) {
                TakeBucket(Bucket(c, r), query);
            }
        }
        std::sort(mFound.begin(), mFound.end());
    }
    for (int32_t item : mFound) {
        out.push_back(mEntities[static_cast<std::size_t>(item)]);
    }
}
