#include "grid/update/pass_schedule.h"

#include "utils/jobs/job_queue.h"

#include <algorithm>
#include <thread>

namespace grid {

namespace {

// Areas this many apart or nearer in both directions must keep the order of their passes.
constexpr int32_t kOrderedReach = 2;
// The neighbour table covers the box of the planned areas; areas spread wider run pass after pass.
constexpr int64_t kMaxGridCells = int64_t{1} << 20;

// Waits for the flag, briefly spinning (the areas waited for are running now), then giving the core up.
void WaitUntilSet(const std::atomic<uint8_t>& flag)
{
    for (int32_t spins = 0; flag.load(std::memory_order_acquire) == 0; ++spins) {
        if (spins < 64) {
#if defined(__x86_64__) || defined(__i386__)
            __builtin_ia32_pause();
#endif
        } else {
            std::this_thread::yield();
        }
    }
}

} // namespace

bool PassSchedule::Plan(const std::vector<std::vector<GridWorldThreaded*>>& passes, int32_t explosions_before)
{
    mAreas.clear();
    mPassOf.clear();
    mPassBegin.assign(1, 0);
    for (size_t p = 0; p < passes.size(); ++p) {
        for (GridWorldThreaded* area : passes[p]) {
            mAreas.push_back(area);
            mPassOf.push_back(static_cast<int32_t>(p));
        }
        mPassBegin.push_back(static_cast<int32_t>(mAreas.size()));
    }
    if (!MapAreas()) {
        mAreas.clear();
        return false;
    }
    OrderByReadiness();
    FindDependencies();
    if (mDoneSize < mAreas.size()) {
        mDoneSize = mAreas.size();
        mDone = std::make_unique<std::atomic<uint8_t>[]>(mDoneSize);
    }
    for (size_t i = 0; i < mAreas.size(); ++i) {
        mDone[i].store(0, std::memory_order_relaxed);
        mAreas[i]->mEarlierExplosions = this;
        mAreas[i]->mScheduleIndex = static_cast<int32_t>(i);
    }
    mExplosionsBefore = explosions_before;
    mNext.store(0, std::memory_order_relaxed);
    return true;
}

// Fills the table of entry indices over the box of the planned areas.
bool PassSchedule::MapAreas()
{
    if (mAreas.empty()) {
        return true;
    }
    int32_t min_x = mAreas[0]->mAreaX;
    int32_t min_y = mAreas[0]->mAreaY;
    int32_t max_x = min_x;
    int32_t max_y = min_y;
    for (const GridWorldThreaded* area : mAreas) {
        min_x = std::min(min_x, area->mAreaX);
        min_y = std::min(min_y, area->mAreaY);
        max_x = std::max(max_x, area->mAreaX);
        max_y = std::max(max_y, area->mAreaY);
    }
    const int64_t w = int64_t{max_x} - min_x + 1;
    const int64_t h = int64_t{max_y} - min_y + 1;
    if (w * h > kMaxGridCells) {
        return false;
    }
    mGridX = min_x;
    mGridY = min_y;
    mGridW = static_cast<int32_t>(w);
    mGridH = static_cast<int32_t>(h);
    mGrid.assign(static_cast<size_t>(w * h), -1);
    for (size_t i = 0; i < mAreas.size(); ++i) {
        const GridWorldThreaded* area = mAreas[i];
        mGrid[static_cast<size_t>(area->mAreaY - mGridY) * mGridW + (area->mAreaX - mGridX)] =
            static_cast<int32_t>(i);
    }
    return true;
}

// Within each pass after the first, the areas whose earlier neighbours are handed out first come first:
// they can start while the end of the pass before is still running.
void PassSchedule::OrderByReadiness()
{
    std::vector<std::pair<int32_t, int32_t>> keyed;
    std::vector<GridWorldThreaded*> ordered;
    for (size_t p = 1; p + 1 < mPassBegin.size(); ++p) {
        keyed.clear();
        for (int32_t i = mPassBegin[p]; i < mPassBegin[p + 1]; ++i) {
            keyed.push_back({LastEarlierNeighbour(i), i});
        }
        std::stable_sort(keyed.begin(), keyed.end(),
                         [](const auto& a, const auto& b) { return a.first < b.first; });
        ordered.clear();
        for (const auto& [key, i] : keyed) {
            ordered.push_back(mAreas[static_cast<size_t>(i)]);
        }
        for (size_t k = 0; k < ordered.size(); ++k) {
            const int32_t i = mPassBegin[p] + static_cast<int32_t>(k);
            mAreas[static_cast<size_t>(i)] = ordered[k];
            const GridWorldThreaded* area = ordered[k];
            mGrid[static_cast<size_t>(area->mAreaY - mGridY) * mGridW + (area->mAreaX - mGridX)] = i;
        }
    }
}

// Calls visit(j) for every entry j of an earlier pass than entry i within kOrderedReach of it.
template <typename Visit> void PassSchedule::ForEachEarlierNeighbour(int32_t i, Visit&& visit) const
{
    const GridWorldThreaded* area = mAreas[static_cast<size_t>(i)];
    const int32_t gx = area->mAreaX - mGridX;
    const int32_t gy = area->mAreaY - mGridY;
    const int32_t pass = mPassOf[static_cast<size_t>(i)];
    for (int32_t y = std::max(0, gy - kOrderedReach); y <= std::min(mGridH - 1, gy + kOrderedReach); ++y) {
        for (int32_t x = std::max(0, gx - kOrderedReach); x <= std::min(mGridW - 1, gx + kOrderedReach);
             ++x) {
            const int32_t j = mGrid[static_cast<size_t>(y) * mGridW + x];
            if (j >= 0 && mPassOf[static_cast<size_t>(j)] < pass) {
                visit(j);
            }
        }
    }
}

// The highest entry index among the earlier-pass areas that entry i must wait for, -1 for none.
int32_t PassSchedule::LastEarlierNeighbour(int32_t i) const
{
    int32_t last = -1;
    ForEachEarlierNeighbour(i, [&last](int32_t j) { last = std::max(last, j); });
    return last;
}

void PassSchedule::FindDependencies()
{
    mDependencyBegin.assign(1, 0);
    mDependencies.clear();
    for (size_t i = 0; i < mAreas.size(); ++i) {
        ForEachEarlierNeighbour(static_cast<int32_t>(i), [this](int32_t j) { mDependencies.push_back(j); });
        mDependencyBegin.push_back(static_cast<int32_t>(mDependencies.size()));
    }
}

// Entries are handed out in order, so every entry that one waits for is already held by a running
// thread (or done): the waits always end.
void PassSchedule::RunEntries()
{
    const int32_t count = static_cast<int32_t>(mAreas.size());
    for (int32_t i = mNext.fetch_add(1); i < count; i = mNext.fetch_add(1)) {
        for (int32_t d = mDependencyBegin[static_cast<size_t>(i)];
             d < mDependencyBegin[static_cast<size_t>(i) + 1]; ++d) {
            WaitUntilSet(mDone[static_cast<size_t>(mDependencies[static_cast<size_t>(d)])]);
        }
        mAreas[static_cast<size_t>(i)]->Update();
        mDone[static_cast<size_t>(i)].store(1, std::memory_order_release);
    }
}

void PassSchedule::Run(JobQueue* pool)
{
    const int32_t count = static_cast<int32_t>(mAreas.size());
    if (pool && count > 1) {
        jobs::Job* group = pool->CreateGroup();
        const int32_t helpers = std::min(static_cast<int32_t>(pool->GetThreadCount()), count - 1);
        for (int32_t h = 0; h < helpers; ++h) {
            pool->AddChildJob(group, [this] { RunEntries(); });
        }
        RunEntries();
        pool->Wait(group);
    } else {
        RunEntries();
    }
    for (GridWorldThreaded* area : mAreas) {
        area->mEarlierExplosions = nullptr;
    }
    mAreas.clear();
}

int32_t PassSchedule::CountEarlierExplosions(int32_t index)
{
    const int32_t end = mPassBegin[static_cast<size_t>(mPassOf[static_cast<size_t>(index)])];
    int32_t count = mExplosionsBefore;
    for (int32_t i = 0; i < end; ++i) {
        WaitUntilSet(mDone[static_cast<size_t>(i)]);
        count += static_cast<int32_t>(mAreas[static_cast<size_t>(i)]->mExplosions.size());
    }
    return count;
}

} // namespace grid
