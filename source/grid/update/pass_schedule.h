#pragma once
// grid::PassSchedule: the four checkerboard passes of a frame's areas as one batch on the job pool, with
// no wait for a whole pass to end before the next begins. An area starts once every area of an earlier
// pass within two areas of it has ended. Only those reach near its cells (an area's rules reach 32
// cells around it, and a look one place beyond that stays within 64 cells), so every cell meets the
// areas that reach it in the order of their passes, as it would with a wait between passes; areas
// further apart run at the same time whatever their passes. The explosions that earlier passes
// queued, which the rules of an area may ask about, are counted once all of those areas have ended.
//
// Areas are handed out a pass at a time: those of a pass once every area of the passes before has been
// handed out. Within the pass a thread takes the first area in the given order whose earlier neighbours
// have all ended; when there is none it waits, holding nothing, until one of them may start: the
// earlier neighbours of those left are all held by running threads, so every wait ends. In which order
// the areas of one pass run changes nothing, since none reaches another's cells.

#include "grid/update/grid_world_threaded.h"

#include <atomic>
#include <cstdint>
#include <memory>
#include <vector>

class JobQueue;

namespace grid {

class PassSchedule final : public IEarlierExplosions
{
public:
    // `passes` holds the areas of each pass, those to start first first (the slowest, so that the frame
    // ends with short ones); `explosions_before` is what
    // the areas that ran before the passes queued. False (nothing planned) when the areas lie too far
    // apart for the neighbour table: the caller runs the passes one after the other.
    bool Plan(const std::vector<std::vector<GridWorldThreaded*>>& passes, int32_t explosions_before);
    // Runs every planned area once, on the calling thread and one job per worker, and forgets the plan.
    void Run(JobQueue* pool);

    int32_t CountEarlierExplosions(int32_t index) override;

private:
    bool MapAreas();
    template <typename Visit> void ForEachEarlierNeighbour(int32_t i, Visit&& visit) const;
    void FindDependencies();
    void ResetProgress();
    // The next entry for this thread, -1 when every entry has been handed out.
    int32_t TakeEntry();
    int32_t TakeEntryOfPass(int32_t pass, bool& all_taken);
    void RunEntry(int32_t i);
    void RunEntries();

    std::vector<GridWorldThreaded*> mAreas;
    std::vector<int32_t> mPassOf;
    // Entries of pass p: [mPassBegin[p], mPassBegin[p + 1]).
    std::vector<int32_t> mPassBegin;
    // Earlier-pass entries that entry i waits for: mDependencies[mDependencyBegin[i] ..
    // mDependencyBegin[i + 1]).
    std::vector<int32_t> mDependencyBegin;
    std::vector<int32_t> mDependencies;
    // Later-pass entries that wait for entry i, laid out the same way.
    std::vector<int32_t> mDependentBegin;
    std::vector<int32_t> mDependents;
    // Entry index by area position in the box of the planned areas (-1 for none).
    std::vector<int32_t> mGrid;
    int32_t mGridX = 0;
    int32_t mGridY = 0;
    int32_t mGridW = 0;
    int32_t mGridH = 0;
    // Per entry: ended; taken by a thread; earlier neighbours not yet ended. Each array holds mStateSize.
    std::unique_ptr<std::atomic<uint8_t>[]> mDone;
    std::unique_ptr<std::atomic<uint8_t>[]> mTaken;
    std::unique_ptr<std::atomic<int32_t>[]> mUnfinishedBefore;
    size_t mStateSize = 0;
    // The pass whose entries are handed out now, and per pass the first entry that may not be taken yet.
    std::atomic<int32_t> mPass{0};
    std::unique_ptr<std::atomic<int32_t>[]> mFirstUntaken;
    size_t mPassStateSize = 0;
    int32_t mExplosionsBefore = 0;
};

} // namespace grid
