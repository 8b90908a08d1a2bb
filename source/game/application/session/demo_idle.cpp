#include "game/application/session/demo_idle.h"

#include "persistence/magic_numbers.h"

#include <atomic>

namespace {

// The world load restarts it on its own thread; the frame counts it down on the main thread.
std::atomic<int> gDemoIdleCountdown{0};

} // namespace

int GetDemoIdleCountdown()
{
    return gDemoIdleCountdown;
}

void RestartDemoIdleCountdown()
{
    gDemoIdleCountdown = DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES;
}

int CountDownDemoIdle()
{
    return --gDemoIdleCountdown;
}
