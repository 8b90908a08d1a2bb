#include "game/application/session/demo_idle.h"

#include "persistence/magic_numbers.h"

namespace {

int gDemoIdleCountdown = 0;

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
    gDemoIdleCountdown -= 1;
    return gDemoIdleCountdown;
}
