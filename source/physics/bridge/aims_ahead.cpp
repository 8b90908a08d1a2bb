#include "physics/bridge/aims_ahead.h"

#include "physics/bridge/physics_bridge.h"
#include "utils/jobs/job_queue.h"

#include <algorithm>

namespace grid {

namespace {

// The helper takes this many bodies at a time, so that it can ask for the memory of the next ones it
// aims without reading a body another thread may take.
constexpr size_t kTake = 8;

// The write-back running on this thread, whose helper HaltAimsAhead halts.
thread_local AimsAhead* tRunning = nullptr;

} // namespace

AimsAhead::AimsAhead(const std::vector<PhysicsBridge*>& work)
    : mWork(work), mState(std::make_unique<std::atomic<uint8_t>[]>(work.size())), mOuter(tRunning)
{
    for (size_t k = 0; k < work.size(); ++k) {
        mState[k].store(kWaiting, std::memory_order_relaxed);
    }
    tRunning = this;
}

AimsAhead::~AimsAhead()
{
    Halt();
    tRunning = mOuter;
}

void AimsAhead::Help()
{
    const size_t count = mWork.size();
    while (!mHalted.load()) {
        const size_t first = mNext.fetch_add(kTake);
        if (first >= count) {
            return;
        }
        const size_t end = std::min(first + kTake, count);
        for (size_t k = first; k < end; ++k) {
            // Each body's state is set once, after the halt has been seen or the aim written, which the
            // calling thread reads after it.
            if (mHalted.load()) {
                mState[k].store(kLeft, std::memory_order_release);
                continue;
            }
            if (k + 2 < end) {
                mWork[k + 2]->PrefetchBridge();
            }
            if (k + 1 < end) {
                mWork[k + 1]->PrefetchRuns(true);
            }
            mWork[k]->AimAhead();
            mState[k].store(kAimed, std::memory_order_release);
        }
    }
}

void AimsAhead::Reach(size_t k)
{
    for (int spins = 0;; ++spins) {
        if (mState[k].load(std::memory_order_acquire) != kWaiting) {
            return;
        }
        // Not taken by the helper yet: the calling thread takes it (every body before it is taken).
        size_t next = mNext.load();
        if (next <= k && mNext.compare_exchange_strong(next, k + 1)) {
            mState[k].store(kLeft, std::memory_order_relaxed);
            return;
        }
        jobs::SpinPause(spins);
    }
}

void AimsAhead::Halt()
{
    if (mStopped) {
        return;
    }
    mHalted.store(true);
    // A body the helper took after this read sees the halt and is left alone.
    const size_t taken = std::min(mNext.load(), mWork.size());
    for (size_t k = 0; k < taken; ++k) {
        for (int spins = 0; mState[k].load(std::memory_order_acquire) == kWaiting; ++spins) {
            jobs::SpinPause(spins);
        }
    }
    mStopped = true;
}

void HaltAimsAhead()
{
    if (tRunning) {
        tRunning->Halt();
    }
}

} // namespace grid
