#include "component_updators/physics/body_auto_deleters.h"

#include "grid/core/igrid_world.h"
#include "physics/physics_world.h"
#include "physics/world_lock.h"

b2BodyAutoDeleter::~b2BodyAutoDeleter()
{
    if (!mBodyMember || !*mBodyMember || !mWorld) {
        return;
    }
    WAIT_FOR_UNLOCKED_WORLD(mWorld);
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
