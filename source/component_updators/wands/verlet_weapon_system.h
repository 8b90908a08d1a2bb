#pragma once
// VerletWeaponSystem: a whip or a chain. The weapon entity's children carry verlet chains; once a frame
// each chain is pinned to the holder's hand (or to the weapon itself when it flies free), and every chain
// point's motion of the last verlet step hurts the mortal creatures whose hit boxes it touches, shoves
// the entities near it and pushes the dynamic bodies near it. On a projectile the weapon fades over the
// last frames of its lifetime and stops acting once almost faded.
//
// Runs after the projectiles move and before the verlet step, so it reads the previous frame's points.
// Main thread only; it waits for the rigid-body world before touching bodies.

#include "component_framework/component_updator.h"
#include "components/wands/verlet_weapon_component.h"
#include "utils/math/vector2.h"

class VerletWeaponSystem : public ZEF::ComponentUpdator<VerletWeaponComponent, VerletWeaponSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 111; }

    void UpdateComponent(ZEF::Entity* entity, VerletWeaponComponent* component);
};

// The weapon's fade on a projectile with `lifetime` frames left: 1 until the last fade frames, then
// lifetime / frames (0 or less stops the weapon).
float VerletWeaponFade(int32_t lifetime, int32_t fade_duration_frames);
// The melee amount a chain point's per-frame motion deals: its squared length times the coefficient,
// capped at damage_max, and 0 below damage_min_step.
float VerletWeaponDamage(const VerletWeaponComponent& weapon, const kuvo::math::CVector2<float>& motion);
