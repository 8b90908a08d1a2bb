/*
 * Moves a shooter to where its projectile ended. While the projectile lives, each update copies
 * the shooter's id into the teleport component; when that component is removed, the path finding
 * grid is searched around the end position for the nearest point with enough room, and the shooter
 * is placed there. Without such a point the shooter stays put.
 */
#include "component_updators/projectiles/teleport_projectile_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"

#include <limits>

namespace {

constexpr int32_t kLandingReach = 16; // pixels searched to either side of the end point
constexpr int32_t kLandingStep = 4;   // pixels between candidate points: one node
// Both ends count: 2 * 16 / 4 + 1 = 9 points a side, so 81 candidates in the square.
constexpr int32_t kLandingPoints = 2 * kLandingReach / kLandingStep + 1;

} // namespace

std::optional<kuvo::math::CVector2<int>> FindTeleportLanding(const grid::PathFindingGrid& paths, float x,
                                                             float y, float min_distance_from_wall)
{
    // The cast drops the fraction, so x = 100.7 gives columns 84, 88 and on to 116; distances
    // below still use the exact x and y.
    const int32_t x0 = static_cast<int32_t>(x) - kLandingReach;
    const int32_t y0 = static_cast<int32_t>(y) - kLandingReach;
    std::optional<kuvo::math::CVector2<int>> best;
    float best_d = std::numeric_limits<float>::max();
    for (int32_t j = 0; j < kLandingPoints; ++j) {
        const int32_t py = y0 + kLandingStep * j;
        for (int32_t i = 0; i < kLandingPoints; ++i) {
            const int32_t px = x0 + kLandingStep * i;
            const grid::PathFindingNode* node = paths.GetNodeAt(px, py);
            if (!node) {
                continue;
            }
            // Clearance is counted in nodes, so it is scaled to pixels before the comparison; a
            // room equal to the minimum passes.
            const float room = static_cast<float>(grid::ExtrasOf(node).Clearance() * grid::kPathNodeSize);
            if (room < min_distance_from_wall) {
                continue;
            }
            const float dx = static_cast<float>(px) - x;
            const float dy = static_cast<float>(py) - y;
            const float d = dx * dx + dy * dy;
            // Squared distances order the same as real ones. On a tie the earlier point stays, the
            // one with lower y, then lower x.
            if (d < best_d) {
                best_d = d;
                best = kuvo::math::CVector2<int>(px, py);
            }
        }
    }
    return best;
}

void TeleportProjectileSystem::UpdateComponent(ZEF::Entity* entity, TeleportProjectileComponent* component)
{
    if (const auto* projectile = mEntityManager->GetFirstComponent<ProjectileComponent>(entity)) {
        // Copied ahead of time so that removal need not find the projectile component; if it is
        // gone, the last id remains.
        component->mWhoShot = projectile->mWhoShot;
    }
}

void TeleportProjectileSystem::OnComponentRemovingFromEntity(ZEF::Entity* entity,
                                                             TeleportProjectileComponent* component)
{
    if (!mEntityManager->GetFirstComponent<VelocityComponent>(entity)) {
        return;
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const kuvo::math::CVector2<float> end = entity->GetPosition();
    const auto landing =
        FindTeleportLanding(world->GetPathFindingGrid(), end.x, end.y, component->min_distance_from_wall);
    // The id is resolved only now, since the shooter may have died during the flight.
    ZEF::Entity* shooter = EntityRegistry::GetEntity(component->mWhoShot);
    if (!landing || !shooter) {
        return;
    }
    shooter->SetPosition({static_cast<float>(landing->x), static_cast<float>(landing->y)});
}
