/*
 * Joins an entity to its target once per update and counts the arc's lifetime down. The target id
 * is resolved afresh each time, so no entity pointer is kept between updates. The two positions
 * are put in random order and handed either to the lightning routine or to a ray that creates
 * cells along its way.
 */
#include "component_updators/electricity/arc_system.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/electricity/lightning.h"
#include "components/electricity/lightning_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

namespace {

// A target set by a script is any living entity's id: the registry knows only entities that code kept
// (a shot's neighbours), so the others are found in the entity table.
ZEF::Entity* FindArcTarget(const ZEF::EntityManager& manager, int32_t id)
{
    if (ZEF::Entity* registered = EntityRegistry::GetEntity(static_cast<uint32_t>(id))) {
        return registered;
    }
    // The entity table can still hold an entity that is being killed, so a non-zero kill state
    // counts as not found.
    ZEF::Entity* entity = manager.GetEntity(id);
    return entity && entity->mKillState == 0 ? entity : nullptr;
}

} // namespace

void ArcSystem::UpdateComponent(ZEF::Entity* entity, ArcComponent* arc)
{
    // Target 0 means not set yet and leaves the lifetime untouched. Lifetime 0 still draws:
    // starting from 2, the arc is drawn at 2, 1 and 0, then stops at -1.
    if (arc->lifetime < 0 || arc->mArcTarget == 0) {
        return;
    }
    if (ZEF::Entity* target = FindArcTarget(*mEntityManager, arc->mArcTarget)) {
        const kuvo::math::CVector2<float> a = target->GetPosition();
        const kuvo::math::CVector2<float> b = entity->GetPosition();
        // The end matters for material arcs: a line blocked by a foreign cell can still grow from
        // the other side on another update.
        const bool from_entity = RandomInRange(0, 1) == 0;
        const kuvo::math::CVector2<float>& from = from_entity ? b : a;
        const kuvo::math::CVector2<float>& to = from_entity ? a : b;
        if (arc->type == ARC_TYPE::MATERIAL) {
            LayMaterial(arc, from, to);
        } else if (arc->type == ARC_TYPE::LIGHTNING) {
            if (auto* lightning = mEntityManager->GetFirstComponent<LightningComponent>(entity)) {
                StrikeLightningBetween(lightning, from, to);
            }
        }
    }
    arc->lifetime -= 1;
}

void ArcSystem::LayMaterial(const ArcComponent* arc, const kuvo::math::CVector2<float>& from,
                            const kuvo::math::CVector2<float>& to)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    CellRaytracer tracer(world->GetChunkMap());
    kuvo::math::CVector2<float> end;
    tracer.RaytraceFiltered(from, to, end, [world, arc](const CellRaytracer::Vec2i& at, grid::ICell* cell) {
        // A null cell is an empty place and gets filled; a cell of the arc's own material does not
        // block the line.
        if (cell && cell->GetMaterial() != arc->material) {
            return false;
        }
        world->CreateCell(at.x, at.y, arc->material, false);
        return true;
    });
}
