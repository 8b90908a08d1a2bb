#pragma once
// RenderState: the colour and the transform carried down a sprite tree while it is drawn. A sprite
// with children pushes its own transform and colour before drawing them and pops them after, so each
// node draws in the composition of its ancestors (parent first) with their colours multiplied
// channel by channel.

#include "utils/math/xform.h"

#include <utility>
#include <vector>

// A rectangle of floats: corner (x, y), size (w, h).
struct RectF
{
    float x = 0.0f;
    float y = 0.0f;
    float w = 0.0f;
    float h = 0.0f;
};

// A rectangle of ints: corner (x, y), size (w, h).
struct RectI
{
    int x = 0;
    int y = 0;
    int w = 0;
    int h = 0;
};

struct RenderState
{
    std::vector<float> color{1.0f, 1.0f, 1.0f, 1.0f};
    kuvo::math::CXForm<float> transform;
    std::vector<std::pair<std::vector<float>, kuvo::math::CXForm<float>>> stack;

    // Saves the current pair, then composes the transform (current first) and multiplies the colour.
    void PushRenderState(const kuvo::math::CXForm<float>& xform, const std::vector<float>& rgba);
    // Restores the last saved pair; nothing when none is saved.
    void PopRenderState();
};
