#pragma once
// PhysicsRagdollSystem: ragdolls. LoadRagdoll makes one rigid body of cells per part of a ragdoll file
// (ragdoll_files.h) at a position, joined with breakable revolute joints where the parts overlap, and
// pushes them with a death's impulse and force; the system's update keeps an entity that holds the
// bodies at its first body, while that body lives. Main thread only.

#include "component_framework/component_updator.h"
#include "component_updators/physics/ragdoll_files.h"
#include "components/physics/physics_ragdoll_component.h"
#include "gameplay_utils/entries/physics_entries.h"

#include <string>
#include <vector>

namespace grid {
class GridRandomUtility;
class PhysicsBridge;
} // namespace grid

// The joint kinds of the cell world used by ragdolls: a free revolute and one with a stiff motor.
inline constexpr int32_t kRagdollFreeJoint = 11111;
inline constexpr int32_t kRagdollStiffJoint = 11112;

// Every solid cell of the bridge gets the platform type (0: creatures do not stand on it).
void SetCellsPlatformType(grid::PhysicsBridge* bridge, int32_t value);

class PhysicsRagdollSystem : public ZEF::ComponentUpdator<PhysicsRagdollComponent, PhysicsRagdollSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, PhysicsRagdollComponent* component);

    // The bodies made (those that failed are left out, so the order may change).
    static void LoadRagdoll(const RagdollRequest& request, std::vector<b2Body*>& bodies);
};
