/*
 * Forwards calls made through the shared interface to the systems that do the work, and holds no
 * state of its own: verlet pushes join that system's queue, ragdolls are built during the call.
 */
#include "component_updators/physics/physics_room_entries.h"

#include "component_framework/system_manager.h"
#include "component_updators/physics/physics_ragdoll_system.h"
#include "component_updators/physics/verlet_physics_system.h"

namespace {

class PhysicsRoomEntriesImpl final : public IPhysicsEntries
{
public:
    void AddVerletPush(const VerletForcePoint& push) override
    {
        // Without a verlet system the push is dropped.
        if (auto* verlet = ZEF::SystemManager::Get().GetSystem<VerletPhysicsSystem>()) {
            verlet->mForcePoints.push_back(push);
        }
    }
    void LoadRagdoll(const RagdollRequest& request, std::vector<b2Body*>& bodies) override
    {
        PhysicsRagdollSystem::LoadRagdoll(request, bodies);
    }
};

} // namespace

IPhysicsEntries& PhysicsRoomEntries()
{
    static PhysicsRoomEntriesImpl entries;
    return entries;
}
