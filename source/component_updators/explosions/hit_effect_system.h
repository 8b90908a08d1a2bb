#pragma once
// HitEffectSystem: the system of the hit effects a projectile carries. The projectile's impact applies
// them to what it hits (projectile_impact.cpp); the system itself updates nothing, and is there so
// that the components have their system like every other kind.

#include "component_framework/component_updator.h"
#include "components/explosions/hit_effect_component.h"

class HitEffectSystem : public ZEF::ComponentUpdator<HitEffectComponent, HitEffectSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};
