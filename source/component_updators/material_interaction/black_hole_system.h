#pragma once
// BlackHoleSystem: a black hole eats up to 17 cells a frame along rays from its centre (one found by up
// to 100 random rays, then a fan of 16 around it), each turning into a particle that swirls around the
// hole's attractor. It pulls rigid bodies, verlet points and moving entities toward itself with a
// sideways swirl and now and then hurts the mortals within its radius. When the hole goes, the liquid
// it swallowed flies back out as real liquid; other eaten cells stay gone. Update order 100; main
// thread; it waits for the rigid-body world before touching bodies.

#include "component_framework/component_updator.h"
#include "components/material_interaction/black_hole_component.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/math/vector2.h"

namespace grid {
class ICell;
}
class GridChunkMap;

class BlackHoleSystem : public ZEF::ComponentUpdator<BlackHoleComponent, BlackHoleSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, BlackHoleComponent* hole) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, BlackHoleComponent* hole) override;
    void UpdateComponent(ZEF::Entity* entity, BlackHoleComponent* hole);

    // The first cell on the line from start (itself never looked at) toward target, or null.
    static grid::ICell* FindFirstCellOnRay(const kuvo::math::CVector2<int>& start,
                                           const kuvo::math::CVector2<int>& target,
                                           kuvo::math::CVector2<int>& out, GridChunkMap* map);
    static void EatCell(const BlackHoleComponent* hole, const kuvo::math::CVector2<float>& centre,
                        grid::ICell* cell, const kuvo::math::CVector2<int>& at);

    // How long the wait for a busy rigid-body world goes quiet before every pass reports the place.
    double mLockReportSeconds = kWorldLockReportSeconds;

private:
    void EatCells(const BlackHoleComponent* hole, const kuvo::math::CVector2<float>& centre);
    void PullBodies(const BlackHoleComponent* hole, const kuvo::math::CVector2<float>& centre);
    void PushEntities(ZEF::Entity* entity, const BlackHoleComponent* hole,
                      const kuvo::math::CVector2<float>& centre);
};
