// The grid markers: the herd and WORK marks of the node under each marker, and the player's sight rays.

#include "component_updators/path_finding/path_finding_grid_marker_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/genome_data_component.h"
#include "components/explosions/game_effect_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"

#include <cmath>

namespace {

// Twelve steps of 30 degrees make a full circle.
constexpr int32_t kRayCount = 12;
constexpr float kRayAngleStep = 0.5235988f; // 30 degrees
constexpr float kDegree = 0.017453292f;     // the pattern turns by one degree per frame
// Turning one degree a frame for 60 frames sweeps every 30 degree gap twice before the pattern
// restarts.
constexpr int32_t kRayPatternFrames = 60;
constexpr char kPlayerTag[] = "player_unit";

// Takes back both marks at once; -1 is the value the search logics read as no marker. A handle
// that resolves to no node is ignored, which covers a marker that has not stamped anything yet.
void ClearMark(const grid::PathFindingGrid& grid, const PathFindingNodeHandle& handle)
{
    if (grid::PathFindingNode* node = grid.Resolve(handle)) {
        node->ClearSearch(grid::kPathWork);
        node->herd_id.store(-1, std::memory_order_relaxed);
    }
}

bool IsInvisible(ZEF::EntityManager* entities, ZEF::Entity* entity)
{
    const GameEffectComponent* effect = GetGameEffectComponent(entities, entity, GAME_EFFECT::INVISIBILITY);
    return effect && effect->mInvisible;
}

} // namespace

void PathFindingGridMarkerSystem::UpdateComponent(ZEF::Entity* entity,
                                                  PathFindingGridMarkerComponent* component)
{
    PathFindingSearches* searches = GetPathFindingSearches();
    if (!searches) {
        return;
    }
    grid::PathFindingGrid& grid = searches->GetGrid();
    // Clearing comes before the invisibility test, so an entity that has just vanished also loses
    // the mark it left last frame. The early return below skips its sight rays as well.
    ClearMark(grid, component->mNode);
    if (IsInvisible(mEntityManager, entity)) {
        return;
    }
    const int32_t x = static_cast<int32_t>(entity->GetPosition().x + component->marker_offset_x);
    const int32_t y = static_cast<int32_t>(entity->GetPosition().y + component->marker_offset_y);
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    // The handle passed in is the one ClearMark resolves on the next update, which ties each stamp
    // to its removal.
    if (grid::PathFindingNode* node = grid.GetNodeIndexAt(x, y, component->mNode)) {
        if (entity->HasTag(kPlayerTag)) {
            node->SetSearch(grid::kPathWork);
        }
        if (auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity)) {
            // The node stores the herd in eight signed bits, with negative values meaning no
            // marker.
            node->herd_id.store(static_cast<int8_t>(genome->herd_id.Get(frame)), std::memory_order_relaxed);
        }
    }
    const float r = component->player_marker_radius;
    if (r <= 0.0f) {
        return;
    }
    // Frame 75 gives 75 % 60 = 15 degrees, so ray 2 points at 75 degrees.
    const float first = static_cast<float>(frame % kRayPatternFrames) * kDegree;
    for (int32_t i = 0; i < kRayCount; ++i) {
        const float angle = static_cast<float>(i) * kRayAngleStep + first;
        // Angle 0 points straight down the screen, to (x, y + r); 90 degrees points to (x - r, y).
        const int32_t ex = x - static_cast<int32_t>(std::sin(angle) * r);
        const int32_t ey = y + static_cast<int32_t>(std::cos(angle) * r);
        // The default logic compares this frame number with a search's start_frame, so older sight
        // marks stop counting without being erased.
        grid.FindPath({x, y, ex, ey, true, 0, true}, frame);
    }
}

// Without this the node would keep the herd of a marker that no longer updates, and searches would
// go on seeing a creature there. The index of -1 then detaches the handle from the grid.
void PathFindingGridMarkerSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                                PathFindingGridMarkerComponent* component)
{
    if (PathFindingSearches* searches = GetPathFindingSearches()) {
        ClearMark(searches->GetGrid(), component->mNode);
    }
    component->mNode.node_index = -1;
}
