#pragma once
// grid::AimsAhead: the aims of a frame's write-back worked out on a helper thread ahead of the bodies'
// walks, which stay on the calling thread in write-back order. An aim reads and writes only its own body
// (its bridge, its aim, its cells' anchors and its rigid body's pose), which the walks of the bodies
// before it leave alone while each only moves its own cells. Anything else a walk does (a full placement,
// which may change any body) halts the helper first, and from then on the calling thread aims each body
// itself. An aim comes out the same on either thread, so the world does too.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

namespace grid {

class PhysicsBridge;

class AimsAhead
{
public:
    explicit AimsAhead(const std::vector<PhysicsBridge*>& work);
    ~AimsAhead();
    AimsAhead(const AimsAhead&) = delete;
    AimsAhead& operator=(const AimsAhead&) = delete;

    // The helper's part: aims the bodies no thread took yet, a few at a time, until none are left or
    // the calling thread halts it.
    void Help();
    // On the calling thread, before the k-th body's write-back (in order): returns once its aim worked
    // out ahead is ready, or once the body is the calling thread's to aim.
    void Reach(size_t k);
    // Whether the k-th body's aim is ready, so that the calling thread may read its bridge.
    bool Aimed(size_t k) const { return mState[k].load(std::memory_order_acquire) == kAimed; }
    // Returns once the helper touches no body any more. On the calling thread.
    void Halt();

private:
    enum : uint8_t { kWaiting, kAimed, kLeft };

    const std::vector<PhysicsBridge*>& mWork;
    std::unique_ptr<std::atomic<uint8_t>[]> mState;
    // The first body no thread has taken.
    std::atomic<size_t> mNext{0};
    std::atomic<bool> mHalted{false};
    // The calling thread's: Halt has returned once.
    bool mStopped = false;
    AimsAhead* mOuter = nullptr;
};

// Halts the helper of the write-back running on this thread, if any: called before a write that may
// change another body than the one written back.
void HaltAimsAhead();

} // namespace grid
