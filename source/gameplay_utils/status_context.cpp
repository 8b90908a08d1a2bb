/*
 * Keeps one shared status context and fades a caller-held flash amount through its optional
 * callback.
 */
#include "gameplay_utils/status_context.h"

#include <algorithm>

namespace {

constexpr float kFlashFadePerSecond = 3.0f;

} // namespace

StatusContext& GetStatusContext()
{
    static StatusContext context;
    return context;
}

float StepTeleportFlash(float amount, float dt)
{
    if (amount <= 0.0f) {
        return amount;
    }
    // From 0.5 with dt 0.1 the amount becomes 0.2 and 0.04 is sent; the step that reaches 0 still
    // sends 0.
    amount = std::max(0.0f, amount - kFlashFadePerSecond * dt);
    if (GetStatusContext().set_flash) {
        GetStatusContext().set_flash(std::min(amount * amount, 1.0f));
    }
    return amount;
}
