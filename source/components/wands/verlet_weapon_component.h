/*
 * Declares the tuning values of a damaging chain as one member list, which ZEF_COMPONENT turns
 * into the class's members; all eight are settings and none is run-time state.
 */
#pragma once
// VerletWeaponComponent: lets the points of a verlet chain hit and push what they pass through.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Each X entry gives type, name, default, metadata and description. Each default lies inside its
// Range, e.g. damage_radius 5 within 0 to 10. The backslashes join the list into one logical line,
// so a // comment placed between entries would swallow all entries after it.
#define VERLET_WEAPON_COMPONENT_MEMBERS(X)                                                                   \
    X(float, damage_radius, 5.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                        \
    X(float, physics_force_radius, 3.0f, kuvo::meta::Range(0.0f, 10.0f), "")                                 \
    X(float, damage_min_step, 0.01f, kuvo::meta::Range(0.0f, 3.5f), "")                                      \
    X(float, damage_max, 1.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                            \
    X(float, damage_coeff, 1.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                          \
    X(float, impulse_coeff, 1.0f, kuvo::meta::Range(0.0f, 3.5f), "")                                         \
    X(int, fade_duration_frames, 10, kuvo::meta::Range(0, 100), "")                                          \
    X(float, physics_impulse_coeff, 1.0f, kuvo::meta::Range(0.0f, 3.5f), "")

class VerletWeaponComponent : public ZEF::Component
{
    ZEF_COMPONENT(VerletWeaponComponent, VERLET_WEAPON_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(VerletWeaponComponent);
