#pragma once
// SpriteOffsetAnimatorSystem: sways one sprite component of the entity (the sprite_id-th in the order
// they were added, enabled or not) on two sine waves around its rest offset. The phase comes from the
// entity's x position when the component is added, so a row of like entities does not move in step.
// Time is the game frame number at 60 frames a second. Update order 100, before the sprite system.

#include "component_framework/component_updator.h"
#include "components/sprites/sprite_offset_animator_component.h"

class SpriteOffsetAnimatorSystem
    : public ZEF::ComponentUpdator<SpriteOffsetAnimatorComponent, SpriteOffsetAnimatorSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    // The phase = x / x_phase; an x_phase of 0 gives phase 0 rather than a non-finite one.
    void OnComponentAddedToEntity(ZEF::Entity* entity, SpriteOffsetAnimatorComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, SpriteOffsetAnimatorComponent* component);
};
