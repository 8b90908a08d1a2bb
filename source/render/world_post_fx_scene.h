#pragma once
// render::WorldPostFxScene: what the final pass asks of the game world. The world-cell sprite draws
// its particle glow, and the emissive layer's sprites join it in the glow input; the two light layers (the
// lights, then the fog-of-war holes) and the overlay layer, like the emissive layer, are containers owned
// here, each drawn with the world sprite's transform (the camera) under an identity parent. A light layer's
// children that set no blend mode of their own take the layer's.
//
// The world sprite and the cell sprite must outlive the scene. Main thread only.

#include "game_utils/actionscript/sprite.h"
#include "render/post_fx.h"

namespace render {

class GridWorldSprite;

class WorldPostFxScene final : public IPostFxScene
{
public:
    WorldPostFxScene(as::Sprite& world_sprite, GridWorldSprite& cells);

    void DrawParticleGlow(zoru::IGraphics* graphics) override;
    void DrawParticleGlowTextured(zoru::IGraphics* graphics) override;
    // Layer 0 or 1; any other draws nothing.
    void DrawLightLayer(zoru::IGraphics* graphics, int layer, int blend_mode) override;
    void DrawOverlayLayer(zoru::IGraphics* graphics) override;

    // Lights add their colour to the light target.
    as::Sprite& GetLightLayer() { return mLights[0]; }
    // Sprites here add their alpha to the light target: holes in the fog of war.
    as::Sprite& GetFogOfWarHoleLayer() { return mLights[1]; }
    as::Sprite& GetOverlayLayer() { return mOverlay; }
    // Sprites here glow: drawn into the glow input after the glowing cell particles.
    as::Sprite& GetEmissiveLayer() { return mEmissive; }

private:
    void DrawWithCamera(zoru::IGraphics* graphics, as::Sprite& layer);

    as::Sprite& mWorldSprite;
    GridWorldSprite& mCells;
    as::Sprite mLights[2];
    as::Sprite mOverlay;
    as::Sprite mEmissive;
};

} // namespace render
