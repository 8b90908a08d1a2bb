#pragma once
// WorldSpriteLayers: the game world's places for world sprites, made over the world frame's containers:
// the layer named "background" (the first child of the sprite container: plant sprites, pixel sprites
// and the backgrounds of placed pixel scenes) and the back layer after it (sprite particles drawn
// behind the entity sprites), the render list, the particle layer and the special background
// container. It hands these places to the sprite systems (SpriteLayers), keeps the game world's list of
// pixel sprites, and updates the world's sprites once per world step.
//
// The containers own what is put into them, except the listed pixel sprites, which their components
// own: they are taken out of the "background" layer when this object goes. Main thread only.

#include "component_updators/world_props/vegetation_planting.h"
#include "game/application/world/stream_info.h"
#include "procedural_utils/worldgen_game_hooks.h"

#include <string>
#include <vector>

namespace as {
class Sprite;
}
class ParticleEffects;
class PixelSprite;
class SpriteRenderList;
struct SpriteLayers;

// The name a placed pixel scene's background sprite carries, by which the saved world finds it.
constexpr char kSpecialBackgroundName[] = "special_background";

class WorldSpriteLayers
{
public:
    // None of the references may dangle while this object lives.
    WorldSpriteLayers(as::Sprite& sprite_container, as::Sprite& special_background_container,
                      SpriteRenderList& render_list, ParticleEffects& particle_layer, as::Sprite& top_layer);
    ~WorldSpriteLayers();
    WorldSpriteLayers(const WorldSpriteLayers&) = delete;
    WorldSpriteLayers& operator=(const WorldSpriteLayers&) = delete;

    // The render list, the back and particle layers with the particles' list, and shaded sprites as the
    // sprite files' sprites. The UI root and the layers the frame does not draw yet are left as they are.
    void Fill(SpriteLayers& layers);
    // The sprite container with its layers, each render-list entry, then the top layer.
    void Update(float dt);

    // [SECTION] Pixel sprites
    // Lists the sprite once and shows it in the "background" layer.
    void AddPixelSprite(PixelSprite* sprite);
    // False when the sprite was not listed; the list's order is not kept.
    bool RemovePixelSprite(PixelSprite* sprite);
    const std::vector<PixelSprite*>& GetPixelSprites() const { return mPixelSprites; }

    // [SECTION] Backgrounds and plants
    // A placed scene's background: a shaded sprite named "special_background" at the scene's corner in
    // the "background" layer. A listed image: a shaded sprite named file + x + "." + y in the special
    // background container, once per name.
    void AddSceneBackground(const worldgen::BackgroundRequest& request);
    // A visual plant's sprite at its cell in the "background" layer, growing with the cell's age when its
    // animation is "vegetation_growth". A powder cell holds it as its vegetation sprite: the sprite
    // moves with the cell and fades out when the cell lets go of it.
    VisualPlantSprite AddVisualPlant(const VisualPlantRequest& request);

    // A tree's debug picture: a shaded sprite of its image in the top layer, at (x, y) with its
    // horizontal anchor anchor_x, for good.
    void AddTreeDebugPicture(const VegetationDebugSprite& picture);

    // [SECTION] Saved backgrounds
    // The placed scenes' backgrounds back into the "background" layer from a continued world's list,
    // which is then emptied.
    void PlaceSpecialBackgrounds(std::vector<SpecialBackground>& queued);
    // Every sprite of the "background" layer named exactly "special_background", for the save.
    std::vector<SpecialBackground> CollectSpecialBackgrounds() const;

    as::Sprite* GetBackgroundLayer() const { return mBackground; }
    as::Sprite* GetBackLayer() const { return mBack; }

private:
    as::Sprite& mSpriteContainer;
    as::Sprite& mSpecialBackgroundContainer;
    SpriteRenderList& mRenderList;
    ParticleEffects& mParticleLayer;
    as::Sprite& mTopLayer;
    as::Sprite* mBackground = nullptr; // owned by the sprite container
    as::Sprite* mBack = nullptr;       // owned by the sprite container
    std::vector<PixelSprite*> mPixelSprites;
};
