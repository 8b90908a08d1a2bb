#pragma once
// IWorldRendering: what the game world asks of the rendering that draws it. The rendering sits above the
// world (it reads the world's camera, cells and sky), so the world knows it only by this interface; the
// loader makes the rendering once the world has loaded and hands it to the world. Main thread only.

#include <vector>

namespace as {
class Sprite;
}
namespace render {
class BackgroundRenderer;
class PostFx;
} // namespace render
namespace zoru {
class IGraphics;
}
namespace ZEF {
class Entity;
}
class WorldSpriteLayers;

class IWorldRendering
{
public:
    virtual ~IWorldRendering() = default;

    // One world step: the background's weather and the world's sprites.
    virtual void Update(float dt) = 0;
    // The last step of every frame, paused or not: the post-processing's frame step (its shader reload
    // and options) with the time of day.
    virtual void EndFrame(float dt) = 0;
    // The world half of the frame.
    virtual void Draw(zoru::IGraphics* graphics, const std::vector<ZEF::Entity*>& players) = 0;
    virtual render::PostFx* GetPostFx() const = 0;
    virtual render::BackgroundRenderer* GetBackground() const = 0;
    // The container of the generated chunks' tiled backgrounds.
    virtual as::Sprite* GetBackgroundContainer() const = 0;
    virtual WorldSpriteLayers& GetSprites() const = 0;
    // The layer over the world's sprites, in world coordinates: floating texts and overlays.
    virtual as::Sprite* GetTopLayer() const = 0;
};
