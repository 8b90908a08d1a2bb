#pragma once
// PixelSpriteSystem: gives each pixel-sprite component its pixel sprite. A component added without
// one gets a sprite made from image_file with the component's anchor, material and flags at the
// entity's position, which joins the game world's pixel-sprite list; either way the component owns the
// sprite from then on. Every frame a sprite that no body carries follows its entity's position, and a
// sprite that has lost its anchor pixel kills its entity when kill_when_sprite_dies is set.
// Update order 100. Main thread only.

#include "component_framework/component_updator.h"
#include "components/sprites/pixel_sprite_component.h"

class PixelSpriteSystem : public ZEF::ComponentUpdator<PixelSpriteComponent, PixelSpriteSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, PixelSpriteComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, PixelSpriteComponent* component);
};
