#include "grid/update/pass_schedule.h"

#include "utils/jobs/job_queue.h"

#include <algorithm>

namespace grid {

namespace {

// Areas this many apart or nearer in both directions must keep the order of their passes.
constexpr int32_t kOrderedReach = 2;
// The neighbour table covers the box of the planned areas; areas spread wider run pass after pass.
constexpr int64_t kMaxGridCells = int64_t{1} << 20;

void WaitUntilSet(const std::atomic<uint8_t>& flag)
{
    for (int32_t spins = 0; flag.load(std::memory_order_acquire) == 0; ++spins) {
        jobs::SpinPause(spins);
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
    FindDependencies();
    ResetProgress();
    for (size_t i = 0; i < mAreas.size(); ++i) {
        mAreas[i]->mEarlierExplosions = this;
        mAreas[i]->mScheduleIndex = static_cast<int32_t>(i);
    }
    mExplosionsBefore = explosions_before;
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

void PassSchedule::FindDependencies()
{
    const size_t count = mAreas.size();
    mDependencyBegin.assign(1, 0);
    mDependencies.clear();
    std::vector<int32_t> dependents_of(count, 0);
    for (size_t i = 0; i < count; ++i) {
        ForEachEarlierNeighbour(static_cast<int32_t>(i), [this, &dependents_of](int32_t j) {
            mDependencies.push_back(j);
            ++dependents_of[static_cast<size_t>(j)];
        });
        mDependencyBegin.push_back(static_cast<int32_t>(mDependencies.size()));
    }
    // The reverse lists, each in the order of its waiting entries.
    mDependentBegin.assign(count + 1, 0);
    for (size_t j = 0; j < count; ++j) {
        mDependentBegin[j + 1] = mDependentBegin[j] + dependents_of[j];
    }
    mDependents.resize(mDependencies.size());
    std::vector<int32_t> filled(mDependentBegin.begin(), mDependentBegin.end() - 1);
    for (size_t i = 0; i < count; ++i) {
        for (int32_t d = mDependencyBegin[i]; d < mDependencyBegin[i + 1]; ++d) {
            const size_t j = static_cast<size_t>(mDependencies[static_cast<size_t>(d)]);
            mDependents[static_cast<size_t>(filled[j]++)] = static_cast<int32_t>(i);
        }
    }
}

void PassSchedule::ResetProgress()
{
    const size_t count = mAreas.size();
    if (mStateSize < count) {
        mStateSize = count;
        mDone = std::make_unique<std::atomic<uint8_t>[]>(count);
        mTaken = std::make_unique<std::atomic<uint8_t>[]>(count);
        mUnfinishedBefore = std::make_unique<std::atomic<int32_t>[]>(count);
    }
    for (size_t i = 0; i < count; ++i) {
        mDone[i].store(0, std::memory_order_relaxed);
        mTaken[i].store(0, std::memory_order_relaxed);
        mUnfinishedBefore[i].store(mDependencyBegin[i + 1] - mDependencyBegin[i], std::memory_order_relaxed);
    }
    const size_t passes = mPassBegin.size() - 1;
    if (mPassStateSize < passes) {
        mPassStateSize = passes;
        mFirstUntaken = std::make_unique<std::atomic<int32_t>[]>(passes);
    }
    for (size_t p = 0; p < passes; ++p) {
        mFirstUntaken[p].store(mPassBegin[p], std::memory_order_relaxed);
    }
    mPass.store(0, std::memory_order_relaxed);
}

int32_t PassSchedule::TakeEntry()
{
    const int32_t passes = static_cast<int32_t>(mPassBegin.size()) - 1;
    int32_t spins = 0;
    for (int32_t pass = mPass.load(); pass < passes; pass = mPass.load()) {
        bool all_taken = false;
        const int32_t i = TakeEntryOfPass(pass, all_taken);
        if (i >= 0) {
            return i;
        }
        if (all_taken) {
            // Every entry of the pass is taken: the next pass's are handed out.
            mPass.compare_exchange_strong(pass, pass + 1);
            continue;
        }
        // The entries left wait for running ones; whichever thread looks once they may start takes them.
        jobs::SpinPause(spins++);
    }
    return -1;
}

// The first entry of the pass, in its order, whose earlier neighbours have all ended; -1 when there is
// none, with `all_taken` telling whether any is left. An entry is taken only once it may start: a thread
// that took one to wait for it could be preempted as it became ready, and hold up every entry that
// waits for it in turn.
int32_t PassSchedule::TakeEntryOfPass(int32_t pass, bool& all_taken)
{
    const int32_t end = mPassBegin[static_cast<size_t>(pass) + 1];
    std::atomic<int32_t>& first_untaken = mFirstUntaken[pass];
    int32_t first = first_untaken.load(std::memory_order_relaxed);
    while (first < end && mTaken[static_cast<size_t>(first)].load(std::memory_order_relaxed) != 0) {
        ++first;
    }
    // Only a hint for later scans; an older value stored over a newer one costs a longer scan.
    first_untaken.store(first, std::memory_order_relaxed);
    all_taken = first >= end;
    for (int32_t i = first; i < end; ++i) {
        const size_t entry = static_cast<size_t>(i);
        // Acquire pairs with the release of each ended neighbour: their cells are as they left them.
        if (mUnfinishedBefore[entry].load(std::memory_order_acquire) == 0 &&
            mTaken[entry].load(std::memory_order_relaxed) == 0 &&
            mTaken[entry].exchange(1, std::memory_order_relaxed) == 0) {
            return i;
        }
    }
    return -1;
}

void PassSchedule::RunEntry(int32_t i)
{
    const size_t entry = static_cast<size_t>(i);
    mAreas[entry]->Update();
    mDone[entry].store(1, std::memory_order_release);
    for (int32_t d = mDependentBegin[entry]; d < mDependentBegin[entry + 1]; ++d) {
        mUnfinishedBefore[static_cast<size_t>(mDependents[static_cast<size_t>(d)])].fetch_sub(
            1, std::memory_order_release);
    }
}

void PassSchedule::RunEntries()
{
    for (int32_t i = TakeEntry(); i >= 0; i = TakeEntry()) {
        RunEntry(i);
    }
}

void PassSchedule::Run(JobQueue* pool)
{
    const int32_t count = static_cast<int32_t>(mAreas.size());
    if (pool && count > 1) {
        pool->RunWithHelpers(std::min(static_cast<int32_t>(pool->GetThreadCount()), count - 1),
                             [this] { RunEntries(); });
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
