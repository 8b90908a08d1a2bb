#pragma once
// TeleportProjectileSystem: a projectile with a TeleportProjectileComponent moves its shooter to where it
// ends, or rather to the nearest spot around that point with room enough on the path-finding grid. The
// jump happens when the component is removed (the projectile's destruction, or a removal of its own), so
// the component keeps the shooter's id while the projectile flies. Main thread only.

#include "component_framework/component_updator.h"
#include "components/projectiles/teleport_projectile_component.h"
#include "utils/math/vector2.h"

#include <optional>

namespace grid {
class PathFindingGrid;
}

class TeleportProjectileSystem
    : public ZEF::ComponentUpdator<TeleportProjectileComponent, TeleportProjectileSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    // Before the projectile system moves the projectiles, so the shooter is copied in the frame it fires.
    int32_t GetUpdateOrder() const override { return 100; }

    void UpdateComponent(ZEF::Entity* entity, TeleportProjectileComponent* component);
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, TeleportProjectileComponent* component) override;
};

// The landing spot for a teleport ending at (x, y): of the 9 x 9 points 4 px apart around the truncated
// position, the nearest whose node has a clearance of at least `min_distance_from_wall` pixels; the first
// in row order wins a tie. None when no point qualifies or their chunks are not loaded.
std::optional<kuvo::math::CVector2<int>> FindTeleportLanding(const grid::PathFindingGrid& paths, float x,
                                                             float y, float min_distance_from_wall);
