/*
 * Tells live bodies from destroyed ones by looking up their numbers in two sorted lists, and
 * guards work on bodies with that test. Forces and body creation also wait for the rigid-body
 * world to be unlocked before they touch it.
 */
#include "gameplay_utils/services/live_bodies.h"

#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

#include <algorithm>

std::vector<uint32_t> gDestroyedBodyIds;
std::vector<uint32_t> gDestroyedBodyIdsLastFrame;
std::vector<uint32_t> gCleanedUpBodyIds;

void InsertBodyId(std::vector<uint32_t>& list, uint32_t id)
{
    // The list must already be sorted. Inserting 5 into 3, 5, 9 gives 3, 5, 5, 9.
    list.insert(std::upper_bound(list.begin(), list.end(), id), id);
}

bool ContainsBodyId(const std::vector<uint32_t>& list, uint32_t id)
{
    // Binary search can miss a number in an unsorted list, so anything added out of order must be
    // sorted first.
    return std::binary_search(list.begin(), list.end(), id);
}

bool IsInEitherGlobalList(uint32_t id)
{
    return ContainsBodyId(gDestroyedBodyIds, id) || ContainsBodyId(gDestroyedBodyIdsLastFrame, id);
}

bool IsBodyAlive(const PhysicsBodyComponent* component)
{
    // Compares the stored number and never follows mBody, which may point to memory already
    // reused.
    return component && component->mBody && !IsInEitherGlobalList(component->mBodyId);
}

grid::PhysicsBridge* GetLivePhysicsBridge(const PhysicsBodyComponent* component)
{
    return IsBodyAlive(component) ? GetPhysicsBridge(component->mBody) : nullptr;
}

void ApplyForceToPhysicsBody(ZEF::Entity* /*entity*/, PhysicsBodyComponent* component, const b2Vec2& point,
                             const b2Vec2& force)
{
    if (!component || component->is_static || !IsBodyAlive(component)) {
        return;
    }
    WAIT_FOR_UNLOCKED_WORLD(GetPhysicsContext().GetPhysicsWorld());
    // ApplyForce leaves bodies that are not dynamic alone.
    ApplyForce(component->mBody, force, point, true);
}

b2Body* CreateBodyWhenWorldUnlocked(const b2BodyDef& def)
{
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!world) {
        return nullptr;
    }
    WaitForUnlockedWorld(world, "source/component_updators/physicsbody_system", 1032);
    b2Body* body = world->CreateBody(def);
    ClearFreeBodyMark(body);
    return body;
}

// Sets mLeftAfterDeath to false on the body's bridge; a body without a bridge is left as it is.
void ClearFreeBodyMark(b2Body* body)
{
    if (grid::PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        bridge->mLeftAfterDeath = false;
    }
}
