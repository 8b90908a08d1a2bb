/*
 * Solves motion under constant acceleration for the starting velocity, counting time in frames and
 * converting back to seconds at the end.
 */
#include "gameplay_utils/services/launch_velocity.h"

#include <cmath>

namespace {

constexpr float kFloatEpsilon = 1.1920929e-7f;
constexpr float kFramesPerSecond = 60.0f;
constexpr float kPerFrameSquared = 2.7777781e-4f; // 1 / 3600: per second squared to per frame squared
constexpr float kSecondsPerFrame = 0.016666668f;

float LengthOf(float x, float y)
{
    return static_cast<float>(std::sqrt(static_cast<double>(x) * x + static_cast<double>(y) * y));
}

} // namespace

kuvo::math::CVector2<float> ComputeVelocityToReach(const kuvo::math::CVector2<float>& offset, float speed,
                                                   float lob, const kuvo::math::CVector2<float>& acceleration,
                                                   bool predict,
                                                   const kuvo::math::CVector2<float>& target_velocity)
{
    if (speed == 0.0f) {
        return {0.0f, 0.0f};
    }
    float dx = offset.x;
    float dy = offset.y;
    float length = LengthOf(dx, dy);
    // A length near 0 would give a flight of no frames and a division by 0 below.
    if (length < kFloatEpsilon) {
        return {0.0f, 0.0f};
    }
    float t = length / speed;
    if (predict) {
        // One prediction step only: the flight time to the moved point is not fed back into the
        // target's movement.
        dx += target_velocity.x * t * kFramesPerSecond;
        dy += target_velocity.y * t * kFramesPerSecond;
        length = LengthOf(dx, dy);
        t = length / speed;
    }
    const float frames = lob * kFramesPerSecond * t;
    const float hx = acceleration.x * kPerFrameSquared * frames * frames;
    const float hy = acceleration.y * kPerFrameSquared * frames * frames;
    // Offset (120, 0), speed 60, lob 1, acceleration (0, 360): t is 2, frames 120, hy 1440, and
    // the result (60, -360).
    return {((hx * 0.5f - dx) * -1.0f) / frames / kSecondsPerFrame,
            ((hy * 0.5f - dy) * -1.0f) / frames / kSecondsPerFrame};
}
