/*
 * Carries the inherited colour and transform down a tree as a stack of saved pairs, so each push
 * needs its own pop.
 */
#include "game_utils/actionscript/render_state.h"

#include <algorithm>

void RenderState::PushRenderState(const kuvo::math::CXForm<float>& xform, const std::vector<float>& rgba)
{
    stack.emplace_back(color, transform);
    transform = kuvo::math::CXForm<float>::Multiply(transform, xform);
    // Channels beyond the shorter vector keep their value, and no index runs past either one.
    const std::size_t count = std::min(color.size(), rgba.size());
    for (std::size_t i = 0; i < count; ++i) {
        color[i] *= rgba[i];
    }
}

void RenderState::PopRenderState()
{
    if (stack.empty()) {
        return;
    }
    color = std::move(stack.back().first);
    transform = stack.back().second;
    stack.pop_back();
}
