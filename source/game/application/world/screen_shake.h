#pragma once
// ScreenShake: the camera's shake. The strongest request of a frame wins; a request from outside the
// camera rectangle is weakened with its distance. Every world step turns the strength into a random
// offset of at most that size and lets it decay by a tenth. Main thread only.

#include "utils/math/vector2.h"

struct ScreenShake
{
    float amount = 0.0f;
    kuvo::math::CVector2<float> vector{0.0f, 0.0f};

    // A request of the strength at P against the camera rectangle (x, y, w, h); true when it became
    // the frame's strongest. A strength or position that is not finite is ignored.
    bool Add(float strength, const kuvo::math::CVector2<float>& p, const float rect[4]);
    // The world step's part: a new offset within the strength, which decays; calm below 0.01.
    void Step();
};
