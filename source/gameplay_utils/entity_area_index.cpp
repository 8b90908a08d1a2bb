#include "gameplay_utils/entity_area_index.h"

#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"

#include <algorithm>
#include <cmath>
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

} // namespace

EntityAreaIndex::EntityAreaIndex(std::string tag, Extent extent) : mTag(std::move(tag)), mExtent(extent) {}

bool EntityAreaIndex::BoxOf(ZEF::EntityManager& manager, ZEF::Entity* entity, Box& out) const
{
    const kuvo::math::CVector2<float>& p = entity->GetPosition();
    if (mExtent == Extent::kPosition) {
        out = {p.x, p.y, p.x, p.y};
        return true;
    }
    const kuvo::math::CVector2<float>& scale = entity->mTransform.scale;
    bool any = false;
    auto it = manager.GetComponentIterator<HitboxComponent>(entity);
    while (HitboxComponent* box = it.NextEnabled()) {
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

void EntityAreaIndex::Build(ZEF::EntityManager& manager)
{
    mBuilt = true;
    mVersion = manager.GetTagListsVersion();
    const std::vector<ZEF::Entity*>* list = manager.GetEntitiesWithTag(mTag);
    mEntities.clear();
    if (list) {
        mEntities.assign(list->begin(), list->end());
    }
    const std::size_t count = mEntities.size();
    mBoxes.resize(count);
    mEverywhere.clear();
    uint32_t buckets = 64;
    while (buckets < 2 * count) {
        buckets *= 2;
    }
    mBucketMask = buckets - 1;
    mStarts.assign(static_cast<std::size_t>(buckets) + 1, 0);
    // Boxes first, counting each bucket's entries; then the entries placed by a running sum.
    const auto visit = [&](const auto& take) {
        for (std::size_t i = 0; i < count; ++i) {
            const Cells& cells = mCells[i];
            for (int32_t r = cells.r0; r <= cells.r1; ++r) {
                for (int32_t c = cells.c0; c <= cells.c1; ++c) {
                    take(Bucket(c, r), static_cast<int32_t>(i));
                }
            }
        }
    };
    mCells.assign(count, Cells{});
    for (std::size_t i = 0; i < count; ++i) {
        Box& box = mBoxes[i];
        if (!BoxOf(manager, mEntities[i], box)) {
            box = Box{1.0f, 1.0f, 0.0f, 0.0f};
            continue;
        }
        Cells& cells = mCells[i];
        // A box of NaN meets every box in the callers' hit-box test.
        if (!Finite(box.x0, box.y0, box.x1, box.y1) || !Span(box, cells.c0, cells.r0, cells.c1, cells.r1)) {
            mEverywhere.push_back(static_cast<int32_t>(i));
            cells = Cells{};
        }
    }
    visit([&](uint32_t bucket, int32_t) { ++mStarts[bucket + 1]; });
    for (std::size_t b = 1; b < mStarts.size(); ++b) {
        mStarts[b] += mStarts[b - 1];
    }
    mItems.resize(static_cast<std::size_t>(mStarts.back()));
    std::vector<int32_t>& fill = mFound; // reused as the running fill positions
    fill.assign(mStarts.begin(), mStarts.end() - 1);
    visit([&](uint32_t bucket, int32_t item) { mItems[static_cast<std::size_t>(fill[bucket]++)] = item; });
    mSeen.assign(count, 0u);
    mSearch = 0;
}

void EntityAreaIndex::TakeBucket(uint32_t bucket, const Box& query)
{
    for (int32_t k = mStarts[bucket]; k < mStarts[bucket + 1]; ++k) {
        const int32_t item = mItems[static_cast<std::size_t>(k)];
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
    if (!mBuilt || mVersion != manager.GetTagListsVersion()) {
        Build(manager);
    }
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
