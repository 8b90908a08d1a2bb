/*
 * Combines three uses of lightning in one list: a strike with its own ConfigExplosion, a moving
 * bolt that takes its motion from a ProjectileComponent, and an arc drawn to another entity.
 * is_projectile selects the second, and an mArcTarget that names an existing entity selects the
 * third. The sprite file supplies the look.
 */
#pragma once
// LightningComponent: a lightning bolt: its look and the explosion where it strikes.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "grid/cells/config_explosion.h"
#include "utils/math/vector2.h"

#include <string>

// arc_lifetime is described as frames remaining, so treat it as a countdown and not as a fixed
// setting: the default leaves 60 frames. mArcTarget is marked NoSerialize and starts at 0. Long
// descriptions are split into adjacent string literals that the compiler joins, so each piece
// needs its own trailing space.
#define LIGHTNING_COMPONENT_MEMBERS(X)                                                                       \
    X(ConfigExplosion, config_explosion, ConfigExplosion(), kuvo::meta::Object(), "")                        \
    X(std::string, sprite_lightning_file, "data/particles/lightning_ray.png", kuvo::meta::FilePath("data/"), \
      "particle effect, from where the file is loaded that lightning is generated from")                     \
    X(bool, is_projectile, false, kuvo::meta::Plain(),                                                       \
      "if this is true, it's a projectile lightning and looks for ProjectileComponent and uses the data "    \
      "from there to move it")                                                                               \
    X(int, explosion_type, 1, kuvo::meta::Plain(), "1 = lightning trail")                                    \
    X(kuvo::math::CVector2<float>, mExPosition, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),  \
      "stores the ex position of this entity")                                                               \
    X(int, mArcTarget, 0, kuvo::meta::NoSerialize(),                                                         \
      "if 'mArcTarget' points to an existing entity a lighting arc will be created between this entity and " \
      "'mArcTarget'")                                                                                        \
    X(int, arc_lifetime, 60, kuvo::meta::Plain(), "remaining number of frames the arc exists")

class LightningComponent : public ZEF::Component
{
    ZEF_COMPONENT(LightningComponent, LIGHTNING_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(LightningComponent);
