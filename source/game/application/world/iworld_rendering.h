#pragma once
// IWorldRendering: what the game world asks of the rendering that draws it, and RenderedWorld: what the
// rendering reads of the world (its camera, cells, biomes, damage flash and sky). The rendering sits
// above the world, so the world knows it only by this interface, and the rendering reads the world's
// parts without calling the world; the loader makes the rendering once the world has loaded, hands it
// the parts and hands it to the world. Main thread only.

#include <vector>

namespace as {
class Sprite;
}
namespace grid {
class GridWorld;
class WorldSim;
} // namespace grid
namespace render {
class BackgroundRenderer;
class PostFx;
} // namespace render
namespace zoru {
class IGraphics;
}
namespace worldgen {
class BiomeTerrain;
}
namespace ZEF {
class Entity;
}
class WorldSpriteLayers;
struct CameraState;
struct DamageFlash;

// The parts of the world the rendering reads; the world outlives its rendering.
struct RenderedWorld
{
    const CameraState& camera;
    grid::GridWorld& cells;
    const worldgen::BiomeTerrain& terrain;
    const DamageFlash& damage_flash;
    const grid::WorldSim& sim;
};

class IWorldRendering
{
public:
    virtual ~IWorldRendering() = default;

    // One world step: the background's weather and the world's sprites.
    virtual void Update(float dt) = 0;
    // The last step of every frame, paused or not: the post-processing's frame step (its shader reload
    // and options) with the time of day.
    virtual void EndFrame(float dt) = 0;
    // The frame's particle vertex step, late in the world step: the camera put on the world layers,
    // then the flying cells' quads started through the world container's transform.
    virtual void PrepareParticleVertices() = 0;
    // The world half of the frame.
    virtual void Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players) = 0;
    virtual render::PostFx* GetPostFx() const = 0;
    virtual render::BackgroundRenderer* GetBackground() const = 0;
    // The container of the generated chunks' tiled backgrounds.
    virtual as::Sprite* GetBackgroundContainer() const = 0;
    virtual WorldSpriteLayers& GetSprites() const = 0;
    // The layer over the world's sprites, in world coordinates: floating texts and overlays.
    virtual as::Sprite* GetTopLayer() const = 0;
    // In world coordinates too, drawn over the finished picture after its post-processing, so that
    // neither darkness nor fog hides it: the arrows to players off the screen.
    virtual as::Sprite* GetOverlayLayer() const = 0;
};
