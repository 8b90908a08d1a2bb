#pragma once
// SpriteParticleEmitterSystem: makes entities emit sprite particles: short-lived sprites around the
// entity that fly, turn, scale and change colour until their lifetime ends. When an emitter is due and
// near the camera it emits count_min..count_max particles; each is a sprite of sprite_file shown in the
// emissive, back or particle layer (GetSpriteLayers) and driven by a particle of the particle layer's
// list, which owns it. An emitter may also load entity_file at its entity at every emission.
//
// Random draws come from the engine's FastRand in the order of the steps. Main thread, update order 111.

#include "component_framework/component_updator.h"
#include "components/sprites/sprite_particle_emitter_component.h"

class CParticle;
class HitboxComponent;

class SpriteParticleEmitterSystem
    : public ZEF::ComponentUpdator<SpriteParticleEmitterComponent, SpriteParticleEmitterSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 111; }

    void UpdateComponent(ZEF::Entity* entity, SpriteParticleEmitterComponent* emitter);
    // One particle; null when sprite_file is empty (entity_file is loaded all the same) or when there is
    // no particle list to hold it.
    CParticle* EmitParticle(ZEF::Entity* entity, SpriteParticleEmitterComponent* emitter);
};

// The n-th hit box of the entity's chain (enabled or not counted alike) when it is enabled; null for a
// disabled one, a negative n or one past the chain.
HitboxComponent* EnabledHitboxAt(ZEF::EntityManager* manager, ZEF::Entity* entity, int32_t n);
// Every hit box of the entity's chain, enabled or not.
int32_t CountHitboxes(ZEF::EntityManager* manager, ZEF::Entity* entity);
// Whether the entity lies strictly closer than the distance to the camera rectangle (0 inside it).
bool IsNearCameraRect(const ZEF::Entity* entity, float distance);
