#pragma once
// GameAreaEffectSystem: a GameAreaEffectComponent makes its entity an area that strikes every entity of
// a tag whose hit box reaches into the square of `radius` around it, through the hit pass of a flying
// projectile with the entity's own ProjectileComponents: once when it enters, and again after
// `frame_length` frames unless that is -1. Main thread only.

#include "component_framework/component_updator.h"
#include "components/explosions/game_area_effect_component.h"

class GameAreaEffectSystem : public ZEF::ComponentUpdator<GameAreaEffectComponent, GameAreaEffectSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, GameAreaEffectComponent* component);
};
