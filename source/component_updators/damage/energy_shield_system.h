#pragma once
// EnergyShieldSystem: a shield entity turns away the projectiles of other herds that cross the circle
// around it while its recharging energy lasts; its sprite, light and ring emitters follow the energy.
// The bearer, three levels up the parent chain, becomes the shooter of what it reflects. Runs after
// the systems of order 100, so the projectiles of the frame have moved. Main thread only.

#include "component_framework/component_updator.h"
#include "components/damage/energy_shield_component.h"

class ParticleEmitterComponent;

class EnergyShieldSystem : public ZEF::ComponentUpdator<EnergyShieldComponent, EnergyShieldSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 200; }
    void UpdateComponent(ZEF::Entity* entity, EnergyShieldComponent* component);

    // Throws count particles of the emitter at once from (x, y).
    static void ShieldHitBurst(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float x, float y,
                               int32_t count);

private:
    // One projectile against the shield; false when the shield went down and the frame's blocking ends.
    bool TryBlock(ZEF::Entity* shield, EnergyShieldComponent* c, ZEF::Entity* projectile,
                  const kuvo::math::CVector2<float>& delta, float facing, int32_t shield_herd);
};

// Whether a point that was at prev (shield frame) one step ago and is at cur now crossed the circle of
// the radius from outside, within the covered sector (full opening angle in degrees) around the facing.
bool ShieldCrossing(const kuvo::math::CVector2<float>& cur, const kuvo::math::CVector2<float>& prev,
                    float radius, float sector_degrees);
