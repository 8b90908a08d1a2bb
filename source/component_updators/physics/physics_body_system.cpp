/*
 * Tracks when the bodies of components come to an end, and keeps components from using a body that
 * is gone. Destroyed bodies enter shared lists by id, from the destruction callback or from
 * disabling a component; each pass reads the lists and rotates them at its end. A body leaves its
 * component in one of two ways: it is released, or it is handed to the world and the component
 * merely forgets it. In both cases pointer and id are cleared together.
 */
#include "component_updators/physics/physics_body_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/destruction_listener_registration.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/physics_listener.h"
#include "physics/rigid_bodies/world_lock.h"

#include <algorithm>

// [SECTION] Pass hooks

PhysicsBodySystem::PhysicsBodySystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ZEF::ComponentUpdator<PhysicsBodyComponent, PhysicsBodySystem, 1>(events, entities)
{
}

// Called on every pass. Until mDestructionListenerAdded is set, UpdateWhenEmpty asks for passes
// even without components, so registration does not wait for the first body.
void PhysicsBodySystem::RegisterDestructionListener()
{
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsBodySystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    RegisterDestructionListener();
}

// Handles disabled components only, dropping their dead bodies silently. Enabled ones keep the
// stale pointer for UpdateComponent, which needs it for the message it sends.
void PhysicsBodySystem::PreLoop(ZEF::ComponentBuffer<PhysicsBodyComponent>* buffer)
{
    if ((gDestroyedBodyIds.empty() && gDestroyedBodyIdsLastFrame.empty()) || !buffer) {
        return;
    }
    for (PhysicsBodyComponent* component : buffer->mComponents) {
        if (component && !component->IsEnabled() && component->mBody &&
            IsInEitherGlobalList(component->mBodyId)) {
            component->mBody = nullptr;
            component->mBodyId = 0;
        }
    }
}

// Copy first, then clear: an id lives through the rest of its own pass and all of the next. A body
// destroyed after its component was updated in pass 1 is thus still found in pass 2.
void PhysicsBodySystem::PostUpdate()
{
    gDestroyedBodyIdsLastFrame = gDestroyedBodyIds;
    gDestroyedBodyIds.clear();
    gCleanedUpBodyIds.clear();
    ComponentUpdator::PostUpdate();
}

// [SECTION] Entity events

void PhysicsBodySystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                      PhysicsBodyComponent* component)
{
    // A destroyed body's memory may hold a newer body by now: the auto-deleter must not release it.
    if (component->mBody && IsInEitherGlobalList(component->mBodyId)) {
        component->mBody = nullptr;
        component->mBodyId = 0;
        return;
    }
    // The link to the entity is cut even if the body stays behind, since the entity id would no
    // longer lead to this component.
    grid::PhysicsBridge* bridge = GetLivePhysicsBridge(component);
    if (bridge) {
        bridge->mIsItem = false;
        bridge->mEntityId = 0;
    }
    // Leaving mBody set here is deliberate: the auto-deleter reads that field and releases the
    // body.
    if (!component->on_death_really_leave_body || !component->mBody) {
        return;
    }
    if (bridge) {
        bridge->mLeftAfterDeath = true;
        bridge->mWorldOwned = true;
    }
    // The auto-deleter that runs next finds nothing to release: the body stays in the world.
    component->mBody = nullptr;
    component->mBodyId = 0;
}

// A body already listed as destroyed is only forgotten, as destroying it twice would touch freed
// memory. Otherwise the grid world gets the first try, and the Box2D world is used directly only
// if that did not release it.
void PhysicsBodySystem::DestroyComponentBody(PhysicsBodyComponent* component)
{
    const PhysicsContext& context = GetPhysicsContext();
    if (!IsInEitherGlobalList(component->mBodyId)) {
        const bool released = context.grid_world && context.grid_world->ReleaseBody(component->mBody);
        PhysicsWorld* world = context.GetPhysicsWorld();
        if (!released && world) {
            WaitForUnlockedWorld(world, "source/component_updators/physicsbody_system", 1259);
            world->DestroyBody(component->mBody);
        }
        InsertBodyId(gDestroyedBodyIds, component->mBodyId);
    }
    component->mBody = nullptr;
    component->mBodyId = 0;
}

// Disabling destroys the body; enabling runs a full update at once, so the new body exists when
// the call returns and not only after the next pass. External components keep their body through
// both.
void PhysicsBodySystem::OnEnabledChanged(ZEF::Entity* entity, PhysicsBodyComponent* component)
{
    if (component->is_external) {
        return;
    }
    if (component->IsEnabled()) {
        component->mRefreshed = false;
        UpdateComponent(entity, component);
        return;
    }
    if (!component->mBody) {
        return;
    }
    DestroyComponentBody(component);
    component->mRefreshed = false;
}

// [SECTION] Destruction observer and messages

void PhysicsBodySystem::OnBodyDestroyed(b2Body* body)
{
    // The id has to be read now, while the body still exists; later checks go by this number
    // because the address may be reused.
    const uint32_t id = GetBodyId(body);
    if (IsBodyCleanedUp(body)) {
        InsertBodyId(gCleanedUpBodyIds, id);
    }
    InsertBodyId(gDestroyedBodyIds, id);
}

// Acts on death alone, whereas on_death_really_leave_body works on any removal. With mBody cleared
// here, the later removal finds no body to release.
void PhysicsBodySystem::OnMessage(ZEF::Entity* /*entity*/, PhysicsBodyComponent* component,
                                  Message_Death* /*message*/)
{
    if (!component->on_death_leave_physics_body || !component->mBody) {
        return;
    }
    if (grid::PhysicsBridge* bridge = GetLivePhysicsBridge(component)) {
        bridge->mLeftAfterDeath = true;
        bridge->mWorldOwned = true;
    }
    component->mBody = nullptr;
    component->mBodyId = 0;
}

// UpdateComponent clears its own component before sending this, so the comparison serves other
// components of the entity that name the same body.
void PhysicsBodySystem::OnMessage(ZEF::Entity* /*entity*/, PhysicsBodyComponent* component,
                                  Message_PhysicsBodyDestroyed* message)
{
    if (message->body == component->mBody) {
        component->mBody = nullptr;
        component->mBodyId = 0;
    }
}
