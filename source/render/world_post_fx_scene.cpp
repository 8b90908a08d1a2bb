/*
 * Draws the world's own contributions to the final pass on request: the particle glow comes from
 * the cell sprite, while the emissive, light and overlay containers go through DrawWithCamera.
 */
#include "render/world_post_fx_scene.h"

#include "game_utils/actionscript/render_state.h"
#include "render/grid_world_sprite.h"
#include "zoru/igraphics.h"

namespace render {

WorldPostFxScene::WorldPostFxScene(as::Sprite& world_sprite, GridWorldSprite& cells)
    : mWorldSprite(world_sprite), mCells(cells)
{
}

void WorldPostFxScene::DrawParticleGlow(zoru::IGraphics* /*graphics*/)
{
    mCells.DrawParticleGlow();
}

void WorldPostFxScene::DrawParticleGlowTextured(zoru::IGraphics* graphics)
{
    mCells.DrawParticleGlowTextured(graphics);
    DrawWithCamera(graphics, mEmissive);
}

void WorldPostFxScene::DrawLightLayer(zoru::IGraphics* graphics, int layer, int blend_mode)
{
    // Checked before the index is used, since mLights has two elements.
    if (layer < 0 || layer > 1) {
        return;
    }
    as::Sprite& lights = mLights[layer];
    lights.blend_mode = blend_mode;
    // The layer has no picture of its own: the mode reaches its children through the device.
    graphics->PushBlendMode(blend_mode);
    DrawWithCamera(graphics, lights);
    graphics->PopBlendMode();
}

void WorldPostFxScene::DrawOverlayLayer(zoru::IGraphics* graphics)
{
    DrawWithCamera(graphics, mOverlay);
}

void WorldPostFxScene::DrawWithCamera(zoru::IGraphics* graphics, as::Sprite& layer)
{
    // Copied at every draw, so the layer follows the camera and a transform set on it elsewhere is
    // overwritten.
    layer.xform = mWorldSprite.xform;
    RenderState identity;
    layer.Draw(graphics, 0, identity);
}

} // namespace render
