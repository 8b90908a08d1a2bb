#pragma once
// EnergyShieldSystem: a shield entity turns away the projectiles of other herds that cross the circle
// around it while its recharging energy lasts; its sprite, light and ring emitters follow the energy.
// The bearer, three levels up the parent chain, becomes the shooter of what it reflects. Runs after
// the systems of order 100, so the projectiles of the frame have moved. A projectile's own step asks
// for the rings on its path before it moves (FindShieldOnPath), so that a fast one cannot cross the
// ring and reach the bearer within one frame; the frame's own check then catches what the shield's
// motion brought inside. Main thread only.

#include "component_framework/component_updator.h"
#include "components/damage/energy_shield_component.h"
#include "gameplay_utils/entries/damage_entries.h"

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
// Where the path from `from` to `to` (both from the circle's centre) first enters the circle, as the
// fraction of the path in [0, 1); false when it starts inside, stays outside or only touches the edge. A
// path that starts on the edge and goes in enters at 0.
bool PathEntersCircle(const kuvo::math::CVector2<float>& from, const kuvo::math::CVector2<float>& to,
                      float radius, float& fraction);
ShieldOnPath FindShieldOnPath(ZEF::EntityManager& manager, ZEF::Entity* projectile,
                              const kuvo::math::CVector2<float>& from, const kuvo::math::CVector2<float>& to);
void TurnAwayAtShield(ZEF::EntityManager& manager, const ShieldOnPath& shield, ZEF::Entity* projectile);
