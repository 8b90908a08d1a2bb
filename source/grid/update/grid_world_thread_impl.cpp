/*
 * Runs each frame of the cell world by choosing, updating and replaying its update areas. Between
 * frames, callers leave marks on areas and in the world's dirty boxes. Update turns these into
 * records, lists the areas they reach in mActive, cuts the list down to what is loaded and within
 * budget, and drops areas of unloaded chunks. Four parity passes then run the areas, on the pool
 * if there is one, and PostPass replays what they queued. mAreaMap owns the areas; the lists here
 * hold bare pointers, which must go before an area is deleted.
 */
#include "grid/update/grid_world_thread_impl.h"

#include "grid/cells/cell_pool.h"
#include "grid/core/grid_random.h"
#include "grid/core/shared_jobs.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/update/grid_world_threaded.h"
#include "grid/world/cell_world_sounds.h"
#include "grid/world/grid_world.h"
#include "utils/jobs/job_queue.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <string_view>

// The most areas the budget allows in a frame; the rest of the active list is postponed.
int GRID_MAX_UPDATES_PER_FRAME = 128;
// The lower bound of the budget, applied only while the budget follows the frame rate.
int GRID_MIN_UPDATES_PER_FRAME = 40;
// When set, ApplyBudget adjusts the budget to the frame rate about once a second instead of using
// the maximum.
bool GRID_FLEXIBLE_MAX_UPDATES = false;
// When cleared, the areas update one after another on the calling thread, with the same passes.
bool USE_CUSTOM_THREADPOOL = true;
// When set, RunShelfWaves updates some areas ahead of the passes, which then leave them out.
bool PHYSICS_FIX_SHELF_BUG = false;

namespace grid {

namespace {

// The stream of one scheduling step at the world's frame: what the other steps and the cells drew,
// in this frame or before, moves none of its draws.
kuvo::RandomStream StepStream(GridWorld* world, std::string_view step)
{
    return CellWorldStream(step, static_cast<uint32_t>(world->GetFrameNum()));
}

// Fisher-Yates over the step's stream, so a seeded run shuffles the same way every time.
template <typename T> void ShuffleWithStream(kuvo::RandomStream stream, T* first, int32_t count)
{
    // The stream is a copy and the scope ends with the function, so these draws do not advance the
    // caller's stream.
    kuvo::ScopedRandomStream scope(&stream);
    for (int32_t i = count - 1; i > 0; --i) {
        std::swap(first[i], first[FastRand() % (i + 1)]);
    }
}

int32_t AreaKeyOf(int32_t v)
{
    return v >> kUpdateAreaShift;
}

int32_t PositiveMod2(int32_t v)
{
    // The remainder of a negative odd number is -1 in C++, so it is brought back to 1: -3 gives
    // -1, then 1. Without that, areas at negative odd keys would match no pass.
    return ((v % 2) + 2) % 2;
}

// Jobs a pass may make: with T workers, max(T + 1, ceil(n / 4 / (T + 1) * T)) for the n areas of all
// four passes together.
int32_t PassJobLimit(unsigned workers, size_t areas)
{
    // With 3 workers and 128 areas the share is 32 / 4 * 3 = 24, which beats the minimum of 4.
    // With 8 areas it is 2, and the minimum of 4 applies.
    const float t = static_cast<float>(workers);
    const float share = std::ceil(static_cast<float>(areas) * 0.25f / (t + 1.0f) * t);
    return std::max(static_cast<int32_t>(workers) + 1, static_cast<int32_t>(share));
}

// The main thread yields until the jobs under the group have ended. A worker of the pool (a test may
// update a world from one) runs queued jobs while it waits, or a pool of one worker would never get to
// them.
void WaitForPass(JobQueue* pool, jobs::Job* group)
{
    if (pool->IsWorkerThread()) {
        pool->Wait(group);
    } else {
        pool->WaitForWorkers(group);
    }
}

bool OutsideRect(const IntRect& r, int32_t x, int32_t y)
{
    return x < r.x || x >= r.x + r.w || y < r.y || y >= r.y + r.h;
}

// The clamped min and max corners of a box marked dirty on one world object.
void MarkClampedCorners(IGridWorld* target, const IntPoint& min, const IntPoint& max, int32_t mark)
{
    // Two corners are enough to describe the part of the box on this target. For a target at x 64,
    // 64 wide, a box from 10 to 200 is marked at 64 and 128.
    const IntRect r = target->GetRect();
    const auto cx = [&r](int32_t v) { return std::max(r.x, std::min(v, r.x + r.w)); };
    const auto cy = [&r](int32_t v) { return std::max(r.y, std::min(v, r.y + r.h)); };
    target->MarkDirty(cx(min.x), cy(min.y), mark);
    target->MarkDirty(cx(max.x), cy(max.y), mark);
}

} // namespace

GridWorldThreadImpl::GridWorldThreadImpl(const GridJobPools& pools)
    : mAreaMap(std::make_unique<GridAreaMap>()), mPools(pools)
{
    logger << "GridThreads size: " << mAreaMap->size << "\n";
}

GridWorldThreadImpl::~GridWorldThreadImpl() = default;

// [SECTION] Areas and dirty marks

GridWorldThreaded* GridWorldThreadImpl::GetOrCreateArea(int32_t ax, int32_t ay)
{
    return mAreaMap->GetOrCreateArea(ax, ay);
}

GridWorldThreaded* GridWorldThreadImpl::FindArea(int32_t ax, int32_t ay)
{
    // Looks up without creating, so the result is null where no area was made yet.
    return mAreaMap->FindArea(AreaKey(ax, ay));
}

GridWorldThreaded* GridWorldThreadImpl::GetAreaAt(int32_t x, int32_t y)
{
    return FindArea(AreaKeyOf(x), AreaKeyOf(y));
}

void GridWorldThreadImpl::ActivateAreaAt(const IntPoint& point)
{
    // Null comes back while the area map has no world, which Update sets at its start.
    GridWorldThreaded* area = GetOrCreateArea(AreaKeyOf(point.x), AreaKeyOf(point.y));
    if (!area) {
        return;
    }
    area->mFullUpdateRequest = true;
    AppendActive(area);
}

void GridWorldThreadImpl::IMPL_AddUpdateAABB(const IntPoint& min, const IntPoint& max, int32_t mark,
                                             IGridWorld* excluded, IGridWorld* outer, bool force,
                                             bool terrain)
{
    const int32_t i0 = AreaKeyOf(min.x);
    const int32_t j0 = AreaKeyOf(min.y);
    const int32_t i1 = AreaKeyOf(max.x);
    const int32_t j1 = AreaKeyOf(max.y);
    // The spans are one less than the number of areas: 11 by 11 areas give 10 * 10 = 100 and pass,
    // 12 by 11 give 110 and are refused. The product is 64-bit, so that huge spans do not overflow
    // it.
    if (static_cast<int64_t>(j1 - j0) * (i1 - i0) > 100) {
        logger_error << "GridWorldThreadImpl::IMPL_AddUpdateAABB() - trying to add a huge area. Might cause "
                        "crashes\n";
        return;
    }
    bool outer_hit = false;
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            // An area whose top left corner lies in the outer world's rectangle is neither made
            // nor listed; the outer world takes the marks in its place.
            if (outer) {
                const IntRect r = outer->GetRect();
                const int32_t px = i * kUpdateAreaSize;
                const int32_t py = j * kUpdateAreaSize;
                if (r.x <= px && px < r.x + r.w && r.y <= py && py < r.y + r.h) {
                    outer_hit = true;
                    continue;
                }
            }
            GridWorldThreaded* area = GetOrCreateArea(i, j);
            // The area a record came from is passed as excluded, so its own spreading box does not
            // wake it again.
            if (!area || area == excluded) {
                continue;
            }
            AppendActive(area);
            MarkClampedCorners(area, min, max, mark);
            if (force) {
                area->mUpdateCounter = 100;
            }
            if (terrain) {
                area->mTerrainDirty = true;
            }
        }
    }
    // Marked once after the loop, however many areas the outer world stood in for.
    if (outer_hit) {
        MarkClampedCorners(outer, min, max, mark);
    }
}

void GridWorldThreadImpl::AddUpdateAABB(float min_x, float min_y, float max_x, float max_y)
{
    // Rounds outward so that partly covered cells count: 10.2 to 20.1 becomes 10 to 21, and -0.5
    // becomes -1 where a plain cast would give 0.
    MarkChangedRect({static_cast<int32_t>(std::floor(min_x)), static_cast<int32_t>(std::floor(min_y))},
                    {static_cast<int32_t>(std::ceil(max_x)), static_cast<int32_t>(std::ceil(max_y))});
}

void GridWorldThreadImpl::MarkChangedRect(const IntPoint& min, const IntPoint& max)
{
    for (int32_t ay = AreaKeyOf(min.y); ay <= AreaKeyOf(max.y); ++ay) {
        for (int32_t ax = AreaKeyOf(min.x); ax <= AreaKeyOf(max.x); ++ax) {
            // Makes missing areas but does not put them on the active list: this records a change
            // and wakes nothing.
            GridWorldThreaded* area = GetOrCreateArea(ax, ay);
            if (!area) {
                continue;
            }
            const IntRect r = area->GetRect();
            const auto cx = [&r](int32_t v) { return std::max(r.x, std::min(v, r.x + r.w)); };
            const auto cy = [&r](int32_t v) { return std::max(r.y, std::min(v, r.y + r.h)); };
            area->MarkChanged(cx(min.x), cy(min.y));
            area->MarkChanged(cx(max.x), cy(max.y));
        }
    }
}

void GridWorldThreadImpl::MarkTerrainDirty(const IntPoint& min, const IntPoint& max, bool drop_terrain,
                                           b2World* /*box2d_world*/)
{
    for (int32_t ay = AreaKeyOf(min.y); ay <= AreaKeyOf(max.y); ++ay) {
        for (int32_t ax = AreaKeyOf(min.x); ax <= AreaKeyOf(max.x); ++ax) {
            // Goes through the lookup that creates nothing and leaves the last fetch frame alone,
            // so terrain marks do not keep a stray area from being freed.
            GridWorldThreaded* area = mAreaMap->FindCachedArea(ax, ay);
            if (!area) {
                continue;
            }
            // The flag, and the reset below when terrain is dropped, come before
            // NeedsTerrainRefresh is asked, so that it sees the area's new state.
            area->mTerrainDirty = true;
            if (drop_terrain) {
                area->mLastTerrainFrame = -100;
                area->ReleaseTerrainBodies();
            }
            if (area->NeedsTerrainRefresh()) {
                AppendActive(area);
                MarkClampedCorners(area, min, max, 1);
            }
        }
    }
}

// An area the wake reaches is in the active list with the box marked already, so that its terrain mark
// needs only the flag. A box too large to wake keeps the three marks apart: the terrain mark reaches
// only the areas that were there before.
void GridWorldThreadImpl::MarkBodyBox(const IntPoint& min, const IntPoint& max, bool wake, bool changed)
{
    if (!wake && !changed) {
        return;
    }
    const int32_t i0 = AreaKeyOf(min.x);
    const int32_t j0 = AreaKeyOf(min.y);
    const int32_t i1 = AreaKeyOf(max.x);
    const int32_t j1 = AreaKeyOf(max.y);
    // The same limit as in IMPL_AddUpdateAABB, which here reports the box and wakes nothing, while
    // the terrain and change marks still go out.
    if (wake && static_cast<int64_t>(j1 - j0) * (i1 - i0) > 100) {
        IMPL_AddUpdateAABB(min, max, 1, nullptr, nullptr, false, false);
        MarkTerrainDirty(min, max, false, nullptr);
        if (changed) {
            MarkChangedRect(min, max);
        }
        return;
    }
    for (int32_t j = j0; j <= j1; ++j) {
        for (int32_t i = i0; i <= i1; ++i) {
            GridWorldThreaded* area = GetOrCreateArea(i, j);
            if (!area) {
                continue;
            }
            const IntRect r = area->mOwnRect;
            const auto cx = [&r](int32_t v) { return std::max(r.x, std::min(v, r.x + r.w)); };
            const auto cy = [&r](int32_t v) { return std::max(r.y, std::min(v, r.y + r.h)); };
            // The corners are clamped once and serve both the wake and the change marks, which
            // saves a second walk over the same areas.
            const IntPoint lo{cx(min.x), cy(min.y)};
            const IntPoint hi{cx(max.x), cy(max.y)};
            if (wake) {
                AppendActive(area);
                area->MarkDirty(lo.x, lo.y, 1);
                area->MarkDirty(hi.x, hi.y, 1);
                area->mTerrainDirty = true;
            }
            if (changed) {
                area->MarkChanged(lo.x, lo.y);
                area->MarkChanged(hi.x, hi.y);
            }
        }
    }
}

void GridWorldThreadImpl::RemoveUpdateAreas(const IntBox& box)
{
    // Every area's cache is cleared, not just those in the box, because an area beside the box may
    // have cached a chunk inside it.
    for (auto& [key, area] : mAreaMap->areas) {
        area->ClearChunkCache();
    }
    // The end of the box is exclusive here, unlike in the marking loops: 0 to 512 covers areas 0
    // to 7.
    for (int32_t ay = AreaKeyOf(box.min_y); ay < AreaKeyOf(box.max_y); ++ay) {
        for (int32_t ax = AreaKeyOf(box.min_x); ax < AreaKeyOf(box.max_x); ++ax) {
            const AreaKey key(ax, ay);
            if (GridWorldThreaded* area = mAreaMap->FindArea(key)) {
                // The area is only queued here. It stays in the map and in the lists until
                // DropAreas runs in the next Update.
                mAreaMap->drop_list.push_back(area);
            }
            // A mark left behind would become a record in the next frame and wake the unloaded
            // area again.
            mAreaMap->EraseWorldDirty(key);
        }
    }
}

// [SECTION] The frame's update

void GridWorldThreadImpl::Update(GridWorld* world)
{
    // The number goes up first, because the random streams below are keyed by the frame.
    world->mFrameNum = world->GetFrameNum() + 1;
    mAreaMap->world = world;
    mRecords.count = 0;
    mNext.count = 0;

    // Collecting reads the old active list and fills mNext with the areas that still have work.
    // The swap makes that the new list, and the records are added only afterwards, so collecting
    // never walks a list that is growing.
    CollectRecords(world);
    std::swap(mActive, mNext);
    ListRecords();
    WakeUpNextArea(world);
    FilterActiveAreas();
    ApplyBudget(world);
    // Dropping comes after listing and budgeting, since both may have put a dropped area on the
    // active list. From here on the list must not hold one.
    DropAreas(world);
    FreeStrayAreas(world);
    world->ResetDirtyPoints();
    mFullUpdatePick = -1;
    // The return stands after the upkeep above, so unloaded and stray areas are handled in idle
    // frames too.
    if (mActive.count == 0) {
        return;
    }

    // Larger y comes first, so areas further down start earlier within a pass. The stable sort
    // keeps the listing order among areas of one row.
    std::stable_sort(mActive.begin(), mActive.end(), [](GridWorldThreaded* a, GridWorldThreaded* b) {
        return a->mOwnRect.y > b->mOwnRect.y;
    });
    {
        kuvo::RandomStream pick = StepStream(world, "cell world full update");
        kuvo::ScopedRandomStream scope(&pick);
        // The pick is an index into the sorted list and so must follow the sort. Exactly one
        // active area is picked per frame for a full update.
        mFullUpdatePick = RandomInRange(0, mActive.count - 1);
    }
    mActive[mFullUpdatePick]->mFullUpdateRequest = true;
    // The order of the four parities changes from frame to frame, so that no parity is always
    // first.
    ShuffleWithStream(StepStream(world, "cell world passes"), mParities.data(),
                      static_cast<int32_t>(mParities.size()));

    // Areas read the neighbour arrays while they run; chunks filled in bulk since get theirs here.
    world->GetChunkMap()->RefreshStaleChunks();
    std::vector<GridWorldThreaded*>& pass_areas = mPassAreas;
    // A copy, because the shelf areas are taken out of it, while PostPass still needs the complete
    // active list.
    pass_areas.assign(mActive.begin(), mActive.end());
    if (PHYSICS_FIX_SHELF_BUG) {
        std::vector<GridWorldThreaded*>& shelf_areas = mShelfAreas;
        shelf_areas.clear();
        RunShelfWaves(shelf_areas);
        // Sorted for the binary search below. An area left in both lists would update twice in one
        // frame.
        std::sort(shelf_areas.begin(), shelf_areas.end());
        std::erase_if(pass_areas, [&shelf_areas](GridWorldThreaded* a) {
            return std::binary_search(shelf_areas.begin(), shelf_areas.end(), a);
        });
    }
    for (const IntPoint& parity : mParities) {
        RunPass(parity.x, parity.y, pass_areas);
    }
    PostPass(world);
}

void GridWorldThreadImpl::AppendActive(GridWorldThreaded* area)
{
    // Outside a listing the whole list is searched for duplicates. During one, the stamp on the
    // area answers the same question without a search.
    if (mListingStamp == 0) {
        mActive.AppendUnique(area);
        return;
    }
    if (area->mListedStamp != mListingStamp) {
        area->mListedStamp = mListingStamp;
        mActive.Append(area);
    }
}

void GridWorldThreadImpl::BeginListing()
{
    // Listings may nest: only the outermost call takes a stamp, and only its matching EndListing
    // clears it.
    if (mListingDepth++ > 0) {
        return;
    }
    // Stamp 0 means that no listing is open, so it is skipped if the counter ever comes round to
    // it.
    if (++mLastListingStamp == 0) {
        ++mLastListingStamp;
    }
    mListingStamp = mLastListingStamp;
    // Areas already listed need the stamp too, or they would be added a second time. For the same
    // reason nothing may be removed from mActive while a listing is open, as a removed area would
    // keep its stamp and not be listed again.
    for (GridWorldThreaded* area : mActive) {
        area->mListedStamp = mListingStamp;
    }
}

void GridWorldThreadImpl::EndListing()
{
    if (--mListingDepth == 0) {
        mListingStamp = 0;
    }
}

void GridWorldThreadImpl::ListRecords()
{
    // Many records reach the same areas, so the loop runs as a listing and each append costs one
    // comparison.
    BeginListing();
    for (const UpdateRecord& r : mRecords) {
        IMPL_AddUpdateAABB({r.min_x, r.min_y}, {r.max_x, r.max_y}, r.mark, r.excluded, nullptr, r.force != 0,
                           false);
    }
    EndListing();
}

void GridWorldThreadImpl::CollectRecords(GridWorld* world)
{
    for (GridWorldThreaded* area : mActive) {
        const IntPoint min = area->GetPendingMin();
        const IntPoint max = area->GetPendingMax();
        // A box counts as empty only when it is inverted on both axes; any other pending box keeps
        // its area active for the next update.
        if (!(min.x > max.x && min.y > max.y)) {
            mNext.Append(area);
        }
        const IntRect own = area->GetRect();
        // Changes reach one cell further than the box. For an area from 0 to 63, a box up to 62
        // grows to 63 and stays inside, while one up to 63 reaches 64 and becomes a record that
        // wakes the neighbour.
        if (OutsideRect(own, min.x - 1, min.y - 1) || OutsideRect(own, max.x + 1, max.y + 1)) {
            mRecords.Append({min.x - 1, min.y - 1, max.x + 1, max.y + 1, 1, 0, area});
        }
    }
    for (const auto& [key, box] : mAreaMap->WorldDirtyMap()) {
        // World boxes always become forced records, with the world itself in the excluded field,
        // so no area is left out.
        mRecords.Append({box.min_x - 1, box.min_y - 1, box.max_x + 1, box.max_y + 1, 1, 1, world});
    }
    // Cleared once copied into records, so that each mark is handled in a single frame.
    mAreaMap->ClearWorldDirty();
}

void GridWorldThreadImpl::WakeUpNextArea(GridWorld* world)
{
    const IntRect r = world->GetRect();
    const int32_t cols = static_cast<int32_t>(std::ceil(static_cast<float>(r.w) / kUpdateAreaSize));
    const int32_t rows = static_cast<int32_t>(std::ceil(static_cast<float>(r.h) / kUpdateAreaSize));
    const int32_t total = cols * rows;
    if (total <= 0) {
        return;
    }
    // The offsets are rebuilt when the number of areas in the world rectangle changes. A rectangle
    // 512 by 256 gives 8 columns, 4 rows and 32 offsets.
    if (static_cast<int32_t>(mWakeUpOffsets.size()) != total) {
        mWakeUpOffsets.resize(static_cast<size_t>(total));
        for (int32_t i = 0; i < total; ++i) {
            mWakeUpOffsets[static_cast<size_t>(i)] = {(i % cols) * kUpdateAreaSize,
                                                      (i / cols) * kUpdateAreaSize};
        }
        ShuffleWithStream(StepStream(world, "cell world wake-ups"), mWakeUpOffsets.data(), total);
        mWakeUpIndex = 0;
    }
    const IntPoint offset = mWakeUpOffsets[static_cast<size_t>(mWakeUpIndex)];
    // The offsets are relative, so the wake-ups follow the world rectangle when it moves. One area
    // is woken per frame.
    ActivateAreaAt({r.x + offset.x, r.y + offset.y});
    // Each offset is used once before the order is shuffled anew, so while the rectangle stays put
    // 32 areas are all woken within 32 frames.
    if (++mWakeUpIndex >= total) {
        mWakeUpIndex = 0;
        ShuffleWithStream(StepStream(world, "cell world wake-ups"), mWakeUpOffsets.data(), total);
    }
}

void GridWorldThreadImpl::FilterActiveAreas()
{
    const auto chunks_present = [](GridWorldThreaded* area) {
        GridChunkMap* view = area->GetChunkMap();
        const IntBox& safe = area->mSafeRect;
        // Samples the safe rectangle every 32 cells: one from 0 to 64 is asked about at 0 and 32
        // on each axis, four places in all.
        for (int32_t y = safe.min_y; y < safe.max_y; y += 32) {
            for (int32_t x = safe.min_x; x < safe.max_x; x += 32) {
                if (!view->HasChunk(x, y)) {
                    return false;
                }
            }
        }
        return true;
    };
    constexpr int32_t kMargin = 32;
    for (int32_t i = 0; i < mActive.count;) {
        GridWorldThreaded* area = mActive[i];
        GridChunkMap* view = area->GetChunkMap();
        // An area without a chunk view cannot be checked and is treated as one whose chunks are
        // missing.
        bool problem = !view;
        if (view) {
            // Every place the checks ask about lies within the margin around the area: its chunks come
            // from the window rather than from a lookup each.
            const IntRect& own = area->mOwnRect;
            view->OpenWindow(own.x - kMargin, own.y - kMargin, own.x + own.w + kMargin,
                             own.y + own.h + kMargin);
            // The safe rectangle must be computed first, since chunks_present reads it from the
            // area.
            problem = area->ComputeSafeRect(view, own, kMargin) || !chunks_present(area);
            view->ForgetCachedChunk();
        }
        if (problem) {
            mActive.RemoveAt(i);
            // The index stays where it is after a removal, because another area may now stand at
            // this position.
            continue;
        }
        ++i;
    }
}

void GridWorldThreadImpl::ApplyBudget(GridWorld* world)
{
    if (!GRID_FLEXIBLE_MAX_UPDATES) {
        mBudget = GRID_MAX_UPDATES_PER_FRAME;
    } else {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        const double now = platform->GetTime();
        // Adjusted at most once a second, so that one slow frame does not shrink the budget
        // several times over.
        if (now - mLastBudgetTime > 1.0) {
            mLastBudgetTime = now;
            if (platform->GetFrameRate() < 60) {
                // From 128 a slow second gives 85, and another 56. Recovery from 85 goes to 119
                // and then back to the cap of 128.
                mBudget = static_cast<int32_t>(mBudget / 1.5);
            } else {
                mBudget = std::min(static_cast<int32_t>(mBudget * 1.4), GRID_MAX_UPDATES_PER_FRAME);
            }
        }
        // The lower bound is applied on each call, also between adjustments. From 56 another slow
        // second would give 37, which is raised to 40.
        mBudget = std::max(mBudget, GRID_MIN_UPDATES_PER_FRAME);
    }

    if (mActive.count > mBudget) {
        const IntRect r = world->GetRect();
        const int32_t wx = r.x + r.w / 2;
        const int32_t wy = r.y + r.h / 2;
        const auto distance = [wx, wy](GridWorldThreaded* a) {
            // Widened to 64 bits because the squares of far distances would overflow 32.
            const int64_t dx = a->mOwnRect.x + a->mOwnRect.w / 2 - wx;
            const int64_t dy = a->mOwnRect.y + a->mOwnRect.h / 2 - wy;
            return dx * dx + dy * dy;
        };
        // Areas nearest the centre of the world rectangle come first, so the cut below postpones
        // the farthest.
        std::stable_sort(
            mActive.begin(), mActive.end(),
            [&distance](GridWorldThreaded* a, GridWorldThreaded* b) { return distance(a) < distance(b); });
        for (int32_t i = mBudget; i < mActive.count; ++i) {
            // An area may still wait from an earlier frame, so it is added only if it is not there
            // yet.
            mPostponed.AppendUnique(mActive[i]);
        }
        // Postponed areas are later taken from the end of the list. Shuffling it keeps the same
        // few from always being served first.
        ShuffleWithStream(StepStream(world, "cell world postponed"), mPostponed.begin(), mPostponed.count);
        mActive.count = mBudget;
        return;
    }
    // Spare budget goes to postponed areas: with a budget of 128, 100 active and 40 postponed, 28
    // come back and 12 keep waiting.
    const int32_t n = std::min(mBudget - mActive.count, mPostponed.count);
    for (int32_t i = 0; i < n; ++i) {
        GridWorldThreaded* area = mPostponed[mPostponed.count - 1];
        --mPostponed.count;
        // A postponed area may have been woken again by a mark in the meantime and must not run
        // twice.
        mActive.AppendUnique(area);
    }
}

// The areas of unloaded chunks leave every list and are retired; the retired ones are freed in
// batches, since freeing them walks every cell of the world, and early when world numbers run low.
void GridWorldThreadImpl::DropAreas(GridWorld* /*world*/)
{
    constexpr size_t kRetiredBatch = 4096;
    for (GridWorldThreaded* area : mAreaMap->drop_list) {
        area->ReleaseTerrainBodies();
        // An area queued twice fails here the second time. Reading it is still valid then, because
        // retired areas are deleted only after this loop.
        if (!mAreaMap->RetireArea(area)) {
            continue;
        }
        // These lists hold bare pointers and must let go of the area before the batch is deleted.
        mActive.Remove(area);
        mNext.Remove(area);
        mPostponed.Remove(area);
    }
    mAreaMap->drop_list.clear();
    const uint32_t numbers_left = world_index_detail::kCapacity - 1 - IGridWorld::CountLiveWorlds();
    // Usually 4096 areas gather before a release. With fewer than 8192 world numbers left, a
    // single retired area is enough to start one.
    if (mAreaMap->retired.size() >= kRetiredBatch ||
        (!mAreaMap->retired.empty() && numbers_left < 2 * kRetiredBatch)) {
        mAreaMap->ReleaseRetiredAreas();
    }
}

// A body falling through ground never loaded marks a new area (and terrain tile) every 64 cells, for
// ever. Such areas, a chunk or more beyond every chunk ever loaded and left alone for ten seconds, are
// deleted; a mark there later makes the area again as it was.
void GridWorldThreadImpl::FreeStrayAreas(GridWorld* world)
{
    constexpr int32_t kSweepFrames = 60;
    constexpr int32_t kIdleFrames = 600;
    const int32_t frame = world->GetFrameNum();
    if (frame % kSweepFrames != 0) {
        return;
    }
    // One chunk of margin around the loaded bounds keeps the areas just outside them, which bodies
    // and spreading changes are likely to mark again.
    const int32_t margin = world->GetChunkMap()->GetChunkSize();
    const ChunkBounds loaded = world->GetChunkMap()->GetLoadedBounds();
    const IntBox keep{loaded.min_x - margin, loaded.min_y - margin, loaded.max_x + margin,
                      loaded.max_y + margin};
    // FreeStrayAreas deletes at once, so an area named in one of these lists must be spared. mNext
    // still holds the previous frame's list after the swap and counts as well.
    std::vector<GridWorldThreaded*> listed(mActive.begin(), mActive.end());
    listed.insert(listed.end(), mNext.begin(), mNext.end());
    listed.insert(listed.end(), mPostponed.begin(), mPostponed.end());
    listed.insert(listed.end(), mAreaMap->drop_list.begin(), mAreaMap->drop_list.end());
    // FreeStrayAreas searches this list with a binary search, which needs it in pointer order.
    std::sort(listed.begin(), listed.end());
    // An area last fetched in frame 1000 survives the sweep of frame 1560 and may go in that of
    // frame 1620.
    mAreaMap->FreeStrayAreas(keep, frame - kIdleFrames, listed);
}

int32_t GridWorldThreadImpl::CountQueuedExplosions()
{
    int32_t queued = 0;
    for (GridWorldThreaded* area : mActive) {
        queued += static_cast<int32_t>(area->mExplosions.size());
    }
    return queued;
}

// One pass of the checkerboard: its areas in list order. On the pool the first of them become jobs,
// enough for each worker to take about a quarter of the frame's areas over the four passes, and the
// rest run here; the next pass begins only once this one has ended, so no two neighbouring areas ever
// run at once.
void GridWorldThreadImpl::RunPass(int32_t parity_x, int32_t parity_y,
                                  const std::vector<GridWorldThreaded*>& areas)
{
    // Counted while no area is running, so the lists are steady, and given to each area of the
    // pass as the same starting number.
    const int32_t explosions_before = CountQueuedExplosions();
    JobQueue* pool = USE_CUSTOM_THREADPOOL ? mPools.update : nullptr;
    jobs::Job* group = pool ? pool->CreateGroup() : nullptr;
    const int32_t limit = pool ? PassJobLimit(pool->GetThreadCount(), areas.size()) : 0;
    int32_t jobs_made = 0;
    for (GridWorldThreaded* area : areas) {
        if (PositiveMod2(area->mAreaX) != parity_x || PositiveMod2(area->mAreaY) != parity_y) {
            continue;
        }
        // Both fields are set before the job is queued, because a worker may start the area
        // immediately.
        area->mQueuedThisFrame = true;
        area->mExplosionsBefore = explosions_before;
        if (pool && jobs_made < limit + 1) {
            pool->AddChildJob(group, [area] { area->Update(); });
            ++jobs_made;
        } else {
            // Areas beyond the job limit run here while the workers take the queued ones. Without
            // a pool, all of the pass runs here.
            area->Update();
        }
    }
    // Also ends the use of the area pointers captured by the jobs before the caller goes on.
    if (pool) {
        WaitForPass(pool, group);
    }
}

void GridWorldThreadImpl::ShelfGrids::Reset(CountedList<GridWorldThreaded*>& active)
{
    int32_t x1 = 0;
    int32_t y1 = 0;
    for (int32_t i = 0; i < active.count; ++i) {
        const GridWorldThreaded* area = active[i];
        // The first area sets the bounds and the others widen them. An empty list gives a width
        // and height of 0.
        x0 = i == 0 ? area->mAreaX : std::min(x0, area->mAreaX);
        y0 = i == 0 ? area->mAreaY : std::min(y0, area->mAreaY);
        x1 = i == 0 ? area->mAreaX : std::max(x1, area->mAreaX);
        y1 = i == 0 ? area->mAreaY : std::max(y1, area->mAreaY);
    }
    w = active.count > 0 ? x1 - x0 + 1 : 0;
    h = active.count > 0 ? y1 - y0 + 1 : 0;
    const size_t size = static_cast<size_t>(w) * static_cast<size_t>(h);
    // The arrays only grow, so later frames reuse them. Just the first w * h entries are reset and
    // used; those beyond may hold old values.
    if (areas.size() < size) {
        areas.resize(size);
        blocked.resize(size);
        running.resize(size);
    }
    std::fill_n(areas.begin(), size, nullptr);
    std::fill_n(blocked.begin(), size, 0);
    for (GridWorldThreaded* area : active) {
        areas[static_cast<size_t>(Index(area->mAreaX, area->mAreaY))] = area;
    }
    entries.clear();
}

int32_t GridWorldThreadImpl::ShelfGrids::Index(int32_t ax, int32_t ay) const
{
    const int32_t x = ax - x0;
    const int32_t y = ay - y0;
    // With x0 at -2 and a width of 4, area x 1 in the second row gives 1 * 4 + 3 = 7. Places
    // outside the rectangle give -1, which callers must test before indexing.
    return x < 0 || y < 0 || x >= w || y >= h ? -1 : y * w + x;
}

void GridWorldThreadImpl::RunShelfWaves(std::vector<GridWorldThreaded*>& shelf_areas)
{
    ShelfGrids& g = mShelf;
    g.Reset(mActive);
    for (GridWorldThreaded* area : mActive) {
        const int32_t above = g.Index(area->mAreaX, area->mAreaY - 1);
        if (area->mOriginY - area->mDirtyRect.min_y < 8 && above >= 0 && g.areas[static_cast<size_t>(above)]) {
            // The area above has to wait until this one has been started, which makes a stack of
            // such areas run from the bottom up.
            g.blocked[static_cast<size_t>(above)] = 1;
            g.entries.push_back(area);
        }
    }
    JobQueue* pool = USE_CUSTOM_THREADPOOL ? mPools.update : nullptr;
    const size_t size = static_cast<size_t>(g.w) * static_cast<size_t>(g.h);
    while (!g.entries.empty()) {
        const int32_t explosions_before = CountQueuedExplosions();
        // Marks from the previous wave are wiped, as its areas have ended by now.
        std::fill_n(g.running.begin(), size, 0);
        bool any_running = false;
        // Without a pool the wave's areas run here, one after the other: they are apart, so the order
        // changes nothing.
        jobs::Job* group = pool ? pool->CreateGroup() : nullptr;
        for (auto it = g.entries.begin(); it != g.entries.end();) {
            GridWorldThreaded* area = *it;
            bool near_running = false;
            // Checks the area's own place and its eight neighbours, so that no two touching areas
            // run in one wave.
            for (int32_t dy = -1; dy <= 1 && !near_running; ++dy) {
                for (int32_t dx = -1; dx <= 1 && !near_running; ++dx) {
                    const int32_t at = g.Index(area->mAreaX + dx, area->mAreaY + dy);
                    near_running = at >= 0 && g.running[static_cast<size_t>(at)] != 0;
                }
            }
            const auto self = static_cast<size_t>(g.Index(area->mAreaX, area->mAreaY));
            if (g.blocked[self] != 0 || near_running) {
                // The entry stays in the list and is tried again in the next wave.
                ++it;
                continue;
            }
            g.running[self] = 1;
            any_running = true;
            shelf_areas.push_back(area);
            area->mQueuedThisFrame = true;
            area->mExplosionsBefore = explosions_before;
            if (pool) {
                pool->AddChildJob(group, [area] { area->Update(); });
            } else {
                area->Update();
            }
            if (const int32_t above = g.Index(area->mAreaX, area->mAreaY - 1); above >= 0) {
                // The area above is released although this one may still be running. The running
                // mark next to it keeps it out of this wave, so it starts only after the wait
                // below.
                g.blocked[static_cast<size_t>(above)] = 0;
            }
            it = g.entries.erase(it);
        }
        if (pool) {
            WaitForPass(pool, group);
        }
        if (!any_running) {
            // Only blocked entries are left; they run in the passes instead of spinning here.
            break;
        }
    }
}

// Material sounds and path finding take the active list here once they exist.
void GridWorldThreadImpl::PostPass(GridWorld* world)
{
    // One set serves both phases and all areas, so each call sees what the earlier ones recorded.
    GridWorldThreaded::HandledSet handled;
    // The replay frees cells and makes others by the thousand; their storage is reused without the
    // pool's lock.
    CellRecyclingScope recycling;
    for (GridWorldThreaded* area : mActive) {
        area->FlushQueuedPhase1(handled);
        // Clears the flag that the passes and the shelf waves set when they started the area.
        area->mQueuedThisFrame = false;
    }
    // A second loop, so that phase 1 is finished for every area before phase 2 begins for any.
    for (GridWorldThreaded* area : mActive) {
        area->FlushQueuedPhase2(handled);
    }
    const IntRect w = world->GetWorldRect();
    for (GridWorldThreaded* area : mActive) {
        const IntBox c = area->GetChangedRect();
        const bool non_empty = c.min_x < c.max_x && c.min_y < c.max_y;
        // Changes in areas wholly outside the world rectangle are not passed on to the world.
        const bool meets = !(c.max_x < w.x || c.max_y < w.y || w.x + w.w < c.min_x || w.y + w.h < c.min_y);
        if (non_empty && meets) {
            // The two opposite corners are enough to carry the whole box over.
            world->MarkChanged(c.min_x, c.min_y);
            world->MarkChanged(c.max_x, c.max_y);
        }
    }
    // Runs after both replay phases, so that the coarse map receives the counts as they stand once
    // the queued changes are in.
    for (GridWorldThreaded* area : mActive) {
        world->GetCoarseMap().SetAreaCellCount(area->mOriginX, area->mOriginY, area->mCellCount);
    }
    // The sounds are optional; when installed, they get the whole active list and a fixed step of
    // a sixtieth of a second.
    if (const auto& sounds = GetCellWorldSounds().areas) {
        sounds(mActive.begin(), mActive.count, 1.0f / 60.0f);
    }
    // Comes last, since the nodes are rebuilt from the cells and the replay above may still change
    // those.
    RefreshPathFinding(world);
}

// The nodes over every updated area follow their cells, one job per area, once the route searches that
// read them have ended.
void GridWorldThreadImpl::RefreshPathFinding(GridWorld* world)
{
    // A search still running would read nodes while the refresh rewrites them.
    world->GetPathFindingGrid().WaitForJobs();
    std::vector<PathFindingGrid::CellRect> rects;
    rects.reserve(static_cast<size_t>(mActive.count));
    for (GridWorldThreaded* area : mActive) {
        const IntRect r = area->GetRect();
        rects.push_back({r.x, r.y, r.w, r.h});
    }
    world->GetPathFindingGrid().RefreshAreas(*world->GetChunkMap(), rects, mPools.update);
}

} // namespace grid
