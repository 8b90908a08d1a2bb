#pragma once
// DebugComponentsContext: what the game hands the developers' components and the systems that draw
// debug lines (the hit boxes among them) or queue debug markers (the drawn routes); unset: no debug
// lines or markers, the mouse at the origin. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>

class CellRaytracer;

// A marker for the debug interface's queue: shape 2 an arrow, 3 a line, from `from` to `to`, in the
// colour (rgba), drawn until the platform frame `expiry_frame`.
struct DebugEntryMark
{
    kuvo::math::CVector2<float> from;
    kuvo::math::CVector2<float> to;
    float colour[4] = {1.0f, 1.0f, 1.0f, 1.0f};
    int32_t shape = 3;
    int32_t expiry_frame = 0;
};

struct DebugComponentsContext
{
    std::function<kuvo::math::CVector2<float>()> mouse_world;
    std::function<CellRaytracer*()> raytracer;
    // Unset: the marker is dropped.
    std::function<void(const DebugEntryMark&)> add_debug_entry;
};
DebugComponentsContext& GetDebugComponentsContext();
