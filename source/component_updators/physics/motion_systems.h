#pragma once
// The small systems that move entities without a rigid body of their own: a velocity that gravity, air
// and liquid act on, a one-shot random start velocity, a weaving sine wave, stepping through the cell
// grid along the velocity, and turning towards the closest entity with a tag. All run on the main
// thread at the default update order.

#include "component_framework/component_updator.h"
#include "components/physics/rotate_towards_component.h"
#include "components/physics/set_start_velocity_component.h"
#include "components/physics/simple_physics_component.h"
#include "components/physics/sine_wave_component.h"
#include "components/physics/velocity_component.h"

class VelocitySystem : public ZEF::ComponentUpdator<VelocityComponent, VelocitySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, VelocityComponent* component);
};

class SetStartVelocitySystem
    : public ZEF::ComponentUpdator<SetStartVelocityComponent, SetStartVelocitySystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, SetStartVelocityComponent* component) override;
};

class SineWaveSystem : public ZEF::ComponentUpdator<SineWaveComponent, SineWaveSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, SineWaveComponent* component);
};

class SimplePhysicsSystem : public ZEF::ComponentUpdator<SimplePhysicsComponent, SimplePhysicsSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, SimplePhysicsComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, SimplePhysicsComponent* component);
};

class RotateTowardsSystem : public ZEF::ComponentUpdator<RotateTowardsComponent, RotateTowardsSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, RotateTowardsComponent* component);
};

// For an entity that its body has already moved: undoes the part of the move that went through cells,
// stepping up over low obstacles with can_go_up, and moves the body along.
void SimplePhysicsBodyStep(ZEF::EntityManager* manager, ZEF::Entity* entity,
                           SimplePhysicsComponent* component);
