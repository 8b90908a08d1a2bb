#pragma once
// The velocity that carries a body over an offset under a constant acceleration: used by the projectile
// launch for lobbed shots and by anything that throws at a point.

#include "utils/math/vector2.h"

// The launch velocity (pixels per second) that reaches `offset` after lob × |offset| / speed seconds
// under `acceleration` (pixels per second squared). With predict, the offset is first moved along the
// target's velocity (pixels per frame) for the straight flight time. (0, 0) for speed 0 or a zero offset.
kuvo::math::CVector2<float> ComputeVelocityToReach(const kuvo::math::CVector2<float>& offset, float speed,
                                                   float lob, const kuvo::math::CVector2<float>& acceleration,
                                                   bool predict,
                                                   const kuvo::math::CVector2<float>& target_velocity);
