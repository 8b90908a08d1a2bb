/*
 * Releases a component's body when its deleter is destroyed, either through the physics world or
 * through the cell world. Both destructors reach the body through the component's member and clear
 * it afterwards, so the component keeps no pointer to a released body.
 */
#include "component_updators/physics/body_auto_deleters.h"

#include "grid/core/igrid_world.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"

namespace {
// The place the body system's lock reports name for an auto-deleter's wait.
constexpr const char* kAutoDeleterWaitPlace = "source/component_updators/physicsbody_system";
constexpr int32_t kAutoDeleterWaitLine = 65;
} // namespace

b2BodyAutoDeleter::~b2BodyAutoDeleter()
{
    if (!mBodyMember || !*mBodyMember || !mWorld) {
        return;
    }
    // Box2D does not allow a body to be destroyed during a world step, so the wait must come
    // first.
    WaitForUnlockedWorld(mWorld, kAutoDeleterWaitPlace, kAutoDeleterWaitLine);
    mWorld->DestroyBody(*mBodyMember);
    *mBodyMember = nullptr;
}

b2BodyGridWorldAutoDeleter::~b2BodyGridWorldAutoDeleter()
{
    if (!mBodyMember || !*mBodyMember) {
        return;
    }
    if (mGridWorld) {
        mGridWorld->ReleaseBody(*mBodyMember);
    }
    *mBodyMember = nullptr;
}
