/*
 * Draws the world's cell texture as a sprite, either directly or, when the host asks for
 * antialiasing, from a copy just rendered into the sprite's own target. Draw picks the texture,
 * shader and filter anew on each call, then hands over to the base sprite or draws a shortened
 * quad itself that leaves out the empty top rows. The host supplies the shaders and binds the
 * foreground again after the extra pass.
 */
#include "grid/world/grid_cell_sprite.h"

#include "zoru/igraphics.h"
#include "zoru/irender_texture.h"

#include <algorithm>

namespace grid {

GridCellSprite::GridCellSprite(zoru::IGraphics* graphics, zoru::ITexture* cell_texture, ICellSpriteHost* host)
    : mCellTexture(cell_texture), mGraphics(graphics), mHost(host)
{
    texture = cell_texture;
    const float width = static_cast<float>(cell_texture->GetWidth());
    const float height = static_cast<float>(cell_texture->GetHeight());
    texture_size = as::Vec2(width, height);
    mAntialiasTarget = graphics->CreateRenderTexture(cell_texture->GetWidth(), cell_texture->GetHeight(),
                                                     zoru::TEXTURE_FILTERING_MODE::NEAREST);
}

GridCellSprite::~GridCellSprite()
{
    // The target goes back to the device that made it, so that device must outlive the sprite.
    if (mAntialiasTarget) {
        mGraphics->DestroyRenderTexture(mAntialiasTarget);
    }
}

zoru::ITexture* GridCellSprite::DrawAntialiasPass(zoru::IGraphics* graphics)
{
    graphics->BeginRenderingToTexture(mAntialiasTarget, true, false, 0.0f, 0.0f, 0.0f, 0.0f);
    zoru::IShader* expand = mHost->GetShader(ICellSpriteHost::kExpandColorsShader);
    graphics->SetCurrentShader(nullptr);
    graphics->SetCurrentShader(expand);
    if (expand) {
        graphics->SetShaderParameter(expand, "tex", mCellTexture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
        graphics->SetShaderParameter(expand, "tex_size",
                                     zoru::GraphicsVec2(static_cast<float>(mCellTexture->GetWidth()),
                                                        static_cast<float>(mCellTexture->GetHeight())));
    }
    // Adding onto a target cleared to zero keeps the pass's output as it is, with nothing of the
    // last frame mixed in.
    graphics->PushBlendMode(zoru::BLEND_MODE::PURE_ADDITIVE);
    // Flipped: a render target's rows are stored bottom first, so the pass stores the cells upright.
    const zoru::GraphicsVec2 coords[4] = {{0.0f, 1.0f}, {0.0f, 0.0f}, {1.0f, 1.0f}, {1.0f, 0.0f}};
    graphics->DrawQuad(zoru::GraphicsVec2(0.0f, 0.0f), graphics->GetInternalSize(), coords);
    graphics->PopBlendMode();
    graphics->SetCurrentShader(nullptr);
    graphics->EndRenderingToTexture(mAntialiasTarget);
    mHost->ResumeForeground();
    return mAntialiasTarget->GetTexture();
}

void GridCellSprite::Draw(zoru::IGraphics* graphics, int pass_through, RenderState& state)
{
    zoru::ITexture* shown = mCellTexture;
    if (mHost->UseAntialiasingPass() && mAntialiasTarget) {
        shown = DrawAntialiasPass(graphics);
    }
    texture = shown;
    shader = mHost->GetShader(ICellSpriteHost::kCellShader);
    texture_filter_mode = mHost->GetTextureFilterMode();
    const float top = std::clamp(static_cast<float>(mFirstShownRow), 0.0f, texture_size.y);
    if (top <= 0.0f || source_rect) {
        as::Sprite::Draw(graphics, pass_through, state);
        return;
    }
    // This path bypasses the base sprite's Draw, so hidden and zero-scaled sprites are turned away
    // here, children included.
    if (!visible || xform.scale.x == 0.0f || xform.scale.y == 0.0f) {
        return;
    }
    // The quad of the rows from `top` down, in the same place and with the same mapping as the whole one.
    const as::Vec2 centre = centre_offset;
    // The shorter quad begins at its own row 0, so the centre moves up by the rows left out: with
    // centre 256 and top 100 it becomes 156, and row 100 still lands 156 above the origin. The old
    // value returns before the children are drawn.
    centre_offset.y -= top;
    DrawRect(RectF{0.0f, top, texture_size.x, texture_size.y - top}, graphics, pass_through, state);
    centre_offset = centre;
    DrawChildren(graphics, pass_through, state);
}

} // namespace grid
