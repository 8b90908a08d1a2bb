// Freezing the body that holds up the rigid-body step: a pile of bodies wedged into each other can make
// every step solve thousands of contacts; the one in most of them is made static so that the rest come
// free. The step's work is the contacts it touched, so the choice does not depend on the machine.

#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"

#include <box2d/b2_body.h>
#include <box2d/b2_contact.h>
#include <box2d/b2_world.h>

namespace grid {

namespace {

// The line the lock report of the freeze names.
constexpr int32_t kFreezeWaitLine = 262;

void CountContactOf(b2Body* body)
{
    if (body->GetType() == b2_staticBody) {
        return;
    }
    if (PhysicsBridge* bridge = GetPhysicsBridge(body)) {
        ++bridge->mStepContacts;
    }
}

} // namespace

void CellBodyWorld::CountStepContacts()
{
    for (b2Body* body : mPhysicsBodies) {
        if (PhysicsBridge* bridge = GetPhysicsBridge(body)) {
            bridge->mStepContacts = 0;
        }
    }
    mStepContacts = 0;
    for (b2Contact* contact = mPhysics->GetWorld()->GetContactList(); contact; contact = contact->GetNext()) {
        if (!contact->IsTouching()) {
            continue;
        }
        ++mStepContacts;
        CountContactOf(contact->GetFixtureA()->GetBody());
        CountContactOf(contact->GetFixtureB()->GetBody());
    }
}

double CellBodyWorld::GetStepWorkMilliseconds() const
{
    return static_cast<double>(mStepContacts) * kStepMillisecondsPerContact;
}

b2Body* CellBodyWorld::FreezeStuckBody()
{
    WaitForWorld(kFreezeWaitLine);
    b2Body* stuck = nullptr;
    int32_t most = 0;
    for (b2Body* body : mPhysicsBodies) {
        PhysicsBridge* bridge = GetPhysicsBridge(body);
        if (bridge && body->GetType() != b2_staticBody && bridge->mStepContacts > most) {
            most = bridge->mStepContacts;
            stuck = body;
        }
    }
    if (stuck == nullptr) {
        return nullptr;
    }
    SetBodyStatic(stuck, true);
    PhysicsBridge* bridge = GetPhysicsBridge(stuck);
    bridge->mStepContacts = 0;
    bridge->mFrozenAsStuck = true;
    logger << "Froze a body stuck in " << most << " contacts\n";
    return stuck;
}

} // namespace grid
