#include "game/application/world/screen_shake.h"

#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

// Below this the camera is calm.
constexpr float kCalm = 0.01f;
// What is left of the strength after each world step.
constexpr float kDecay = 0.9f;

bool IsInside(const kuvo::math::CVector2<float>& p, const float rect[4])
{
    return p.x >= rect[0] && p.x <= rect[0] + rect[2] && p.y >= rect[1] && p.y <= rect[1] + rect[3];
}

} // namespace

bool ScreenShake::Add(float strength, const kuvo::math::CVector2<float>& p, const float rect[4])
{
    // An infinite or undefined strength would never decay and would leave the camera at no number.
    if (!std::isfinite(strength) || !std::isfinite(p.x) || !std::isfinite(p.y)) {
        return false;
    }
    if (amount > strength) {
        return false;
    }
    if (!IsInside(p, rect)) {
        // Full strength at the rectangle's edge, none from twice its width beyond the edge.
        const float w = rect[2];
        const float dx = rect[0] + w * 0.5f - p.x;
        const float dy = rect[1] + rect[3] * 0.5f - p.y;
        const float q = std::min(std::max(dx * dx + dy * dy - w * w * 0.25f, 0.0f) / (4.0f * w * w), 1.0f);
        strength -= q * q * strength;
    }
    if (strength <= amount) {
        return false;
    }
    amount = strength;
    return true;
}

void ScreenShake::Step()
{
    if (amount <= kCalm) {
        amount = 0.0f;
        vector = {0.0f, 0.0f};
        return;
    }
    const float x = RandomFloat(-amount, amount);
    const float y = RandomFloat(-amount, amount);
    vector = {x, y};
    amount *= kDecay;
}
