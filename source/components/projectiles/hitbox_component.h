/*
 * Declares a data-only component with the box edges, the kind of owner and the damage scale that
 * hit tests need; the tests themselves are done by the code that reads it.
 */
#pragma once
// HitboxComponent: an axis-aligned box, relative to the entity, that projectiles, explosions and queries hit.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/any/math_value_types.h"

// With zero offset, the default edges give a 10 by 10 box: for an entity at (100, 50) it covers x
// 95 to 105 and y 45 to 55. Nothing orders min and max, so whoever sets them must. The kind flags
// are independent and is_enemy starts true, so setting is_player alone leaves both true.
#define HITBOX_COMPONENT_MEMBERS(X)                                                                          \
    X(bool, dead, false, kuvo::meta::NoSerialize(), "")                                                      \
    X(bool, is_player, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, is_enemy, true, kuvo::meta::Plain(), "")                                                         \
    X(bool, is_item, false, kuvo::meta::Plain(), "")                                                         \
    X(float, aabb_min_x, -5.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                        \
    X(float, aabb_max_x, 5.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                         \
    X(float, aabb_min_y, -5.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                        \
    X(float, aabb_max_y, 5.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                         \
    X(kuvo::math::CVector2<float>, offset, (kuvo::math::CVector2<float>()),                                  \
      kuvo::meta::Custom(XmlCustomVector2<float>), "")                                                       \
    X(float, damage_multiplier, 1.0f, kuvo::meta::Range(0.0f, 1.0f),                                         \
      "All damage from hits to this hitbox is multiplied with this value before applying it.")

// Within its declared range damage_multiplier can only weaken a hit: at 0.5, 10 damage becomes 5.
class HitboxComponent : public ZEF::Component
{
    ZEF_COMPONENT(HitboxComponent, HITBOX_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(HitboxComponent);
