/*
 * Welds a fast throwable to a body near its tip. Each update tests the cheap conditions first,
 * then waits for the world, then probes random points until one lies in another body. The flag
 * mHasJoint is what carries over between frames: a weld that was made sets it and stops the
 * probing, and the pick-up message clears it.
 */
#include "component_updators/physics/physics_throwable_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <box2d/b2_body.h>
#include <cmath>

namespace {

constexpr float kDegreesToRadians = 0.017453292f;
constexpr int32_t kWeldJoint = 8;
// The place the lock reports name for the weld of a sticking throwable.
constexpr const char* kStickWaitPlace = "physicsthrowable_system";
constexpr int32_t kStickWaitLine = 38;

} // namespace

void PhysicsThrowableSystem::OnMessage(ZEF::Entity* /*entity*/, PhysicsThrowableComponent* c,
                                       Message_ItemPickUp* /*message*/)
{
    // Only the flag is reset; the weld itself is not touched here.
    c->mHasJoint = false;
}

void PhysicsThrowableSystem::UpdateComponent(ZEF::Entity* entity, PhysicsThrowableComponent* c)
{
    if (!c->attach_to_surfaces_knife_style || c->mHasJoint) {
        return;
    }
    // An entity without a velocity component skips the speed test and probes at any speed.
    if (auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity)) {
        if (std::hypot(velocity->mVelocity.x, velocity->mVelocity.y) < c->attach_min_speed) {
            return;
        }
    }
    grid::CellBodyWorld* world = GetPhysicsContext().bodies;
    if (!world) {
        return;
    }
    // Box2D makes no joints while it steps. The body is looked up after the wait, so that one
    // destroyed in the meantime is noticed.
    WaitForUnlockedWorld(&world->GetPhysicsWorld(), kStickWaitPlace, kStickWaitLine);
    auto* own = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity);
    if (!own || !IsBodyAlive(own)) {
        return;
    }
    const float body_angle = static_cast<float>(own->mBody->GetAngle());
    for (int32_t probe = 0; probe < kThrowableTipProbes; ++probe) {
        const float turn = RandomFloat(-c->tip_check_random_rotation_deg, c->tip_check_random_rotation_deg);
        const float reach = RandomFloat(c->tip_check_offset_min, c->tip_check_offset_max);
        // The turn is added to the body's own angle: at angle 0, turn 0 and reach 5, an entity at
        // (100, 50) probes (105, 50).
        const float angle = turn * kDegreesToRadians + body_angle;
        const float x = entity->GetPosition().x + reach * std::cos(angle);
        const float y = entity->GetPosition().y + reach * std::sin(angle);
        grid::ICell* cell = GetContextCell(static_cast<int32_t>(x), static_cast<int32_t>(y));
        b2Body* other = cell && cell->IsSolid() ? cell->GetBody() : nullptr;
        // A probe can land in the throwable's own cells, which must not be welded to themselves.
        if (!other || other == own->mBody) {
            continue;
        }
        // Only a weld that was made counts as stuck; a refused one is tried again next frame.
        c->mHasJoint = world->CreateJointBetween(nullptr, own->mBody, static_cast<grid::CSolidCell*>(cell),
                                                 other, kWeldJoint, false) != nullptr;
        return;
    }
}
