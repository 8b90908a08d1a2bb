/*
 * Keeps the shared StatusContext and the statistics switch, and passes kicks, shots and flash
 * steps on to what the context holds at that moment. A count needs both statistics on and a store
 * set.
 */
#include "gameplay_utils/contexts/status_context.h"

#include "gameplay_utils/contexts/irun_statistics.h"

#include <algorithm>

namespace {

constexpr float kFlashFadePerSecond = 3.0f;
bool gStatsDisabled = false;

} // namespace

StatusContext& GetStatusContext()
{
    static StatusContext context;
    return context;
}

bool AreStatsDisabled()
{
    return gStatsDisabled;
}

void SetStatsDisabled(bool disabled)
{
    gStatsDisabled = disabled;
}

void CountKick()
{
    IRunStatistics* store = GetStatusContext().statistics;
    if (!gStatsDisabled && store) {
        store->CountKick();
    }
}

void CountProjectileShot()
{
    IRunStatistics* store = GetStatusContext().statistics;
    if (!gStatsDisabled && store) {
        store->CountProjectileShot();
    }
}

float StepTeleportFlash(float amount, float dt)
{
    if (amount <= 0.0f) {
        return amount;
    }
    // From 1.2 with dt 0.1, 0.9 is left and the alpha is 0.81. Clamping makes the last step write
    // alpha 0, which clears the overlay before later calls return early.
    amount = std::max(0.0f, amount - kFlashFadePerSecond * dt);
    if (GetStatusContext().set_flash) {
        GetStatusContext().set_flash(std::min(amount * amount, 1.0f));
    }
    return amount;
}
