#pragma once
// DebugComponentsContext: what the game hands the developers' components and the systems that draw
// debug lines (the hit boxes among them); unset: no debug lines, the mouse at the origin. Main thread
// only.

#include "utils/math/vector2.h"

#include <functional>

class CellRaytracer;

struct DebugComponentsContext
{
    std::function<kuvo::math::CVector2<float>()> mouse_world;
    std::function<CellRaytracer*()> raytracer;
};
DebugComponentsContext& GetDebugComponentsContext();
