#pragma once
// render::ReplayFrameSprite: one recorded frame shown in the replay editor. Its size is the 16 x 9
// unit, so at scale 1 a frame covers 16 x 9 units of its parent; the frame's rows are stored bottom
// first, so it is drawn flipped upright. The sprite does not own the frame's texture (the recorder's
// ring does). Main thread only.

#include "game_utils/actionscript/render_state.h"
#include "game_utils/actionscript/sprite.h"

namespace render {

class ReplayFrameSprite : public as::Sprite
{
public:
    // The 16:9 size unit.
    static constexpr float kUnitWidth = 16.0f;
    static constexpr float kUnitHeight = 9.0f;

    explicit ReplayFrameSprite(zoru::ITexture* frame);
    ~ReplayFrameSprite() override = default;

    void Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state) override;
};

} // namespace render
