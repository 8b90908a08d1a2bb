#pragma once
// WorldRendering: what the game world draws with and in: the post-processing renderer, the sky and
// parallax background, the world sprite container (its transform is the camera), the two background
// containers, the depth-sorted render list with the cell world's sprite at depth 0, and the top sprite
// layer, and the particle layer just in front of the cells, with the world's sprite places over them.
// Made on the main thread once the world has loaded (everything it makes lives on the graphics device)
// and dropped with the world.
//
// Update steps the background's weather, the renderer and the world's sprites once per world step;
// PrepareParticleVertices places the camera and starts the flying cells' quads for it; Draw runs the
// world half of the frame in its fixed order, whose final pass draws the light layers into the light
// target. Main thread only.

#include "game/application/world/iworld_rendering.h"
#include "gameplay_utils/sprites/sprite_render_list.h"
#include "render/background_renderer.h"

#include <memory>
#include <vector>

namespace grid {
class GridWorld;
}
namespace render {
class CellSpriteHost;
class GridWorldSprite;
class PostFx;
class WorldPostFxScene;
} // namespace render
namespace ZEF {
class Entity;
}
class GameRenderHost;
class ParticleEffects;
class WorldSpriteLayers;
struct SpriteLayers;

class WorldRendering final : public IWorldRendering
{
public:
    WorldRendering(zoru::IGraphics* graphics, const RenderedWorld& world);
    ~WorldRendering();
    WorldRendering(const WorldRendering&) = delete;
    WorldRendering& operator=(const WorldRendering&) = delete;

    void Update(float dt) override;
    void EndFrame(float dt) override;
    void PrepareParticleVertices() override;
    void Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players) override;

    render::PostFx* GetPostFx() const override { return mPostFx.get(); }
    render::BackgroundRenderer* GetBackground() const override { return mBackground.get(); }
    as::Sprite* GetSpriteContainer() const { return mSpriteContainer.get(); }
    as::Sprite* GetBackgroundContainer() const override { return mBackgroundContainer.get(); }
    as::Sprite* GetTopLayer() const override { return mTopLayer.get(); }
    as::Sprite* GetOverlayLayer() const override;
    SpriteRenderList& GetRenderList() { return mRenderList; }
    ParticleEffects* GetParticleLayer() const { return mParticleLayer.get(); }
    WorldSpriteLayers& GetSprites() const override { return *mSprites; }
    // The layers the final pass draws into the light target: lights, then fog-of-war holes.
    as::Sprite* GetLightLayer() const;
    as::Sprite* GetFogOfWarHoleLayer() const;
    // Sprites that glow, drawn with the camera into the final pass's glow input.
    as::Sprite* GetEmissiveLayer() const;
    // The sprite systems' places in this world: the world's sprite places, the fog-of-war holes and
    // the overlay.
    void FillSpriteLayers(SpriteLayers& layers) const;

private:
    void PlaceCamera();
    void PrepareParticles();

    RenderedWorld mWorld;
    zoru::IGraphics* mGraphics = nullptr;
    std::unique_ptr<GameRenderHost> mHost;
    std::unique_ptr<render::PostFx> mPostFx;
    std::unique_ptr<render::CellSpriteHost> mCellHost;
    std::unique_ptr<ISpriteRenderListHost> mListHost;
    std::unique_ptr<render::BackgroundRenderer> mBackground;
    std::unique_ptr<as::Sprite> mSpriteContainer;
    std::unique_ptr<as::Sprite> mBackgroundContainer;
    std::unique_ptr<as::Sprite> mSpecialBackgroundContainer;
    std::unique_ptr<as::Sprite> mTopLayer;
    std::unique_ptr<render::GridWorldSprite> mCellLayer;
    std::unique_ptr<ParticleEffects> mParticleLayer;
    std::unique_ptr<render::WorldPostFxScene> mScene;
    SpriteRenderList mRenderList;
    // Goes first: it takes the pixel sprites, which their components own, out of the containers.
    std::unique_ptr<WorldSpriteLayers> mSprites;
};
