/*
 * Keeps bodies in a map under their numbers; 0 stands for no body, so it is not stored.
 */
#include "physics/rigid_bodies/body_reference.h"

#include "physics/rigid_bodies/physics_world.h"

namespace grid {

uint32_t b2BodyReference::AddBody(b2Body* body)
{
    const uint32_t id = GetBodyId(body);
    if (id != 0) {
        mBodies[id] = body;
    }
    return id;
}

b2Body* b2BodyReference::GetBody(uint32_t id) const
{
    if (id == 0) {
        return nullptr;
    }
    const auto found = mBodies.find(id);
    return found == mBodies.end() ? nullptr : found->second;
}

void b2BodyReference::RemoveBody(uint32_t id)
{
    mBodies.erase(id);
}

void b2BodyReference::OnBodyDestroyed(b2Body* body)
{
    // The number is taken from the body, so this must run while the body is intact.
    RemoveBody(GetBodyId(body));
}

} // namespace grid
