#pragma once
// PhysicsAISystem: creatures whose body is a set of rigid bodies and which move only by forces. Every
// frame the main body is pushed towards the next node of the creature's path (or held where it is),
// gravity is cancelled so that it hovers, its speed and spin are damped, it is kept upright (or turned
// at a set rate), it leaps across links that need a jump, and it keeps out of unloaded chunks and pixel
// scenes. A hit makes it go limp for a while; it dies when its bodies have lost too much mass.
//
// Forces and type changes wait for the rigid-body world first (the one wait of the rigid-body layer);
// a type change that the world still refuses is tried again next frame. Main thread only, update
// order 103, after the rigid bodies and their joints.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/creatures/physics_ai_component.h"

class b2Body;
class PhysicsBodyComponent;
class PhysicsWorld;

// The uid that marks the chosen main body's component.
inline constexpr int32_t kPhysicsAIMainBodyUid = -99999;

// The angle brought within [-pi, pi] by steps of pi (not 2 pi): 3.5 becomes 3.5 - pi.
float ReducePhysicsAIAngle(float angle);
// The steering torque for the angle error, damped by the spin and clamped to the component's bound.
float PhysicsAITorque(const PhysicsAIComponent& c, float target, float angle, float spin);

class PhysicsAISystem : public ZEF::ComponentUpdator<PhysicsAIComponent, PhysicsAISystem, 0>,
                        public MessageListener<PhysicsAIComponent, Message_DamageReceived>
{
public:
    using ComponentUpdator::ComponentUpdator;

    int32_t GetUpdateOrder() const override { return 103; }
    void UpdateComponent(ZEF::Entity* entity, PhysicsAIComponent* component);
    void OnMessage(ZEF::Entity* entity, PhysicsAIComponent* component,
                   Message_DamageReceived* message) override;

private:
    struct Bodies
    {
        b2Body* main = nullptr;
        float total_mass = 0.0f;
        bool static_body = false;
        b2Body* static_one = nullptr;
    };
    Bodies GatherBodies(ZEF::Entity* entity, PhysicsAIComponent* c) const;
    // The point to steer at, in world units; false when a jump was made and the update is over.
    bool ChooseTarget(ZEF::Entity* entity, PhysicsAIComponent* c, b2Body* main, float total_mass,
                      kuvo::math::CVector2<float>& target, int32_t frame);
    void Steer(ZEF::Entity* entity, PhysicsAIComponent* c, b2Body* main, float total_mass,
               const kuvo::math::CVector2<float>& target_world);
};
