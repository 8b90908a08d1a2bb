#pragma once
// ParticleEmitterSystem: makes entities spray a material into the cell world: cells written into the
// grid, flying cell particles, cosmetic particles or fire sparks. An emitter emits count_min..count_max
// particles every emission_interval_min..max frames, from a box offset, a ring sector, the pixels of an
// image animation played frame by frame, or spread along a trail between the entity's last and current
// position; each gets a random velocity turned with the entity. With a material inventory as source the
// spray drains it, its speed follows the inventory's fill, it drives the entity's "sound_spray" loop and it
// pushes the entity's body back. Cells written into the grid can be marked as made by magic, and fire
// cells made so that they set no damage model alight.
//
// Random draws come from the engine's FastRand in the order of the steps; the cell world's creators draw
// from their own generator. Main thread, update order 112. Without a cell world nothing is emitted.

#include "component_framework/component_updator.h"
#include "components/sprites/particle_emitter_component.h"
#include "utils/math/vector2.h"

#include <functional>

class AudioLoopComponent;
class GridParticles;
namespace grid {
class GridWorld;
class ICell;
} // namespace grid

// Whether a cell lets the emitter's particles through: no cell always; otherwise only gas and fire,
// and those only while the emitter does not collide with gas and fire.
bool IsCellPassableForEmitter(grid::ICell* cell, const ParticleEmitterComponent& emitter);

// Keeps an inventory spray's sound loop playing at `intensity` (the spray's velocity multiplier). The
// audio layer that the game installs here plays it; unset: silent.
using EmitterSprayLoopHook =
    std::function<void(ZEF::Entity* entity, AudioLoopComponent* loop, float intensity)>;
void SetEmitterSprayLoopHook(EmitterSprayLoopHook hook);

class ParticleEmitterSystem : public ZEF::ComponentUpdator<ParticleEmitterComponent, ParticleEmitterSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    int32_t GetUpdateOrder() const override { return 112; }
    // Polls the animation cache's watcher once a frame.
    void PreUpdate() override;

    void OnComponentAddedToEntity(ZEF::Entity* entity, ParticleEmitterComponent* emitter) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, ParticleEmitterComponent* emitter) override;
    void UpdateComponent(ZEF::Entity* entity, ParticleEmitterComponent* emitter);

    // Up to count particles from (base_x, base_y), the base moving by the step after each particle that
    // uses neither the ring nor the animation; with an animation, its points from first_point on.
    void EmitParticles(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float base_x, float base_y,
                       int32_t count, float step_x, float step_y, float velocity_multiplier,
                       const ParticleEmitter_Animation* animation, int32_t first_point);
    // A burst at a point: no step, no animation, unscaled speed; ignores the emitter's timers.
    void EmitParticlesAt(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float x, float y,
                         int32_t count)
    {
        EmitParticles(entity, emitter, x, y, count, 0.0f, 0.0f, 1.0f, nullptr, -1);
    }

private:
    // The material of the emission; false when nothing is to be emitted. k is the velocity multiplier.
    bool ResolveMaterial(ZEF::Entity* entity, ParticleEmitterComponent* emitter, int32_t count, float& k);
    bool TakeFromInventory(ZEF::Entity* entity, ParticleEmitterComponent* emitter, int32_t count, float& k);
    void PushBody(ZEF::Entity* entity, ParticleEmitterComponent* emitter, float k);
    void PlaySprayLoop(ZEF::Entity* entity, float k);
};
