/*
 * Draws one texture as a rectangle placed and scaled by the sprite's own transform and the parent
 * transform in `state`, and draws nothing without a texture.
 */
#include "render/replay_frame_sprite.h"

#include "utils/math/xform.h"
#include "zoru/igraphics.h"

namespace render {

ReplayFrameSprite::ReplayFrameSprite(zoru::ITexture* frame)
{
    texture = frame;
    texture_size = as::Vec2(kUnitWidth, kUnitHeight);
}

void ReplayFrameSprite::Draw(zoru::IGraphics* graphics, int /*pass_through*/, RenderState& state)
{
    if (!texture) {
        return;
    }
    // The corner at the far y edge; the negative height drawn from it reaches back towards
    // position.y and turns the rows over.
    const as::Vec2 corner = TransformPoint(
        state.transform, as::Vec2(xform.position.x, xform.position.y + kUnitHeight * xform.scale.y));
    const as::Vec2 reference = TransformPoint(state.transform, as::Vec2(kUnitWidth, kUnitHeight));
    const float width = xform.scale.x * reference.x;
    const float height = xform.scale.y * reference.y;
    graphics->DrawTexturedRect(texture, corner.x, corner.y, width, -height,
                               GraphicsColor(1.0f, 1.0f, 1.0f, 1.0f), 0.0f);
}

} // namespace render
