/*
 * Compares the cells of a box around the entity with two allowed materials, in one of two modes.
 * ScanLine looks for a wrong cell along one line per update, remembering its place in mPosition;
 * CheckAll keeps no state and wants the whole box right in a single update. Both answer with a
 * message to the entity, which may be killed after it.
 */
#include "component_updators/material_interaction/material_area_checker_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

namespace {

// Ten random cells are tried before the whole box is scanned.
constexpr int32_t kQuickProbes = 10;

// Cuts towards zero: -10.5 becomes -10, not -11.
int32_t Trunc(float v)
{
    return static_cast<int32_t>(v);
}

bool WalksAlongX(const types::aabb& box)
{
    return box.max_x - box.min_x > box.max_y - box.min_y;
}

} // namespace

// An empty place counts as material 0. A place whose chunk is absent is refused, so CheckAll
// cannot succeed once it meets one.
bool IsAllowedMaterialAt(int32_t x, int32_t y, const MaterialAreaCheckerComponent* checker)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world || !world->GetChunkMap()->HasChunk(x, y)) {
        return false;
    }
    grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
    const int32_t material = cell ? cell->GetMaterial() : 0;
    return material == checker->material || material == checker->material2;
}

void MaterialAreaCheckerSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/,
                                                         MaterialAreaCheckerComponent* checker)
{
    const types::aabb& box = checker->area_aabb;
    // mPosition is an offset from the entity, not a grid position, so the walk follows an entity
    // that moves.
    checker->mPosition = WalksAlongX(box) ? Trunc(box.min_x) : Trunc(box.min_y);
}

void MaterialAreaCheckerSystem::ReportFailure(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker,
                                              int32_t x, int32_t y)
{
    Message_MaterialAreaCheckerFailed message;
    message.pos_x = x;
    message.pos_y = y;
    mEntityManager->SendMessage(entity, &message);
    if (checker->kill_after_message) {
        entity->Kill();
    }
}

void MaterialAreaCheckerSystem::UpdateComponent(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const int32_t ex = Trunc(entity->GetPosition().x);
    const int32_t ey = Trunc(entity->GetPosition().y);
    const types::aabb& box = checker->area_aabb;
    const ProceduralTerrain* terrain = world->GetProceduralTerrain();
    if (terrain && terrain->IsInsidePixelScene(ex + Trunc(box.min_x), ey + Trunc(box.min_y),
                                               ex + Trunc(box.max_x), ey + Trunc(box.max_y))) {
        return;
    }
    if (checker->look_for_failure) {
        ScanLine(entity, checker, ex, ey);
    } else {
        CheckAll(entity, checker, ex, ey);
    }
}

void MaterialAreaCheckerSystem::ScanLine(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker,
                                         int32_t ex, int32_t ey)
{
    const types::aabb& box = checker->area_aabb;
    const bool along_x = WalksAlongX(box);
    const int32_t p = checker->mPosition;
    const int32_t axis_min = along_x ? Trunc(box.min_x) : Trunc(box.min_y);
    const int32_t axis_max = along_x ? Trunc(box.max_x) : Trunc(box.max_y);
    // Moved on before the scan, so an early return on failure does not hold the walk at the same
    // line. A box from -10 to 10 by -2 to 2 walks along x: 21 updates of 5 cells, then from -10
    // again.
    checker->mPosition = p + 1 > axis_max ? axis_min : p + 1;
    const int32_t from = along_x ? Trunc(box.min_y) : Trunc(box.min_x);
    const int32_t to = along_x ? Trunc(box.max_y) : Trunc(box.max_x);
    GridChunkMap* map = GetPhysicsContext().grid_world->GetChunkMap();
    for (int32_t q = from; q <= to; ++q) {
        const int32_t x = along_x ? ex + p : ex + q;
        const int32_t y = along_x ? ey + q : ey + p;
        // Here an absent chunk is passed over, unlike in IsAllowedMaterialAt: a place that cannot
        // be read is not reported as a failure.
        if (!map->HasChunk(x, y)) {
            continue;
        }
        grid::ICell* cell = map->GetCell(x, y);
        const int32_t material = cell ? cell->GetMaterial() : 0;
        if (material != checker->material && material != checker->material2) {
            ReportFailure(entity, checker, x, y);
            return;
        }
    }
}

void MaterialAreaCheckerSystem::CheckAll(ZEF::Entity* entity, MaterialAreaCheckerComponent* checker,
                                         int32_t ex, int32_t ey)
{
    const types::aabb& box = checker->area_aabb;
    // A cheap way out: one wrong probe ends the update without the full scan. Ten good probes
    // prove nothing about the other cells, so the scan still decides.
    for (int32_t i = 0; i < kQuickProbes; ++i) {
        const kuvo::math::CVector2<float> p = RandomPointInAABB(box);
        if (!IsAllowedMaterialAt(ex + Trunc(p.x), ey + Trunc(p.y), checker)) {
            return;
        }
    }
    for (int32_t y = Trunc(box.min_y); y <= Trunc(box.max_y); ++y) {
        for (int32_t x = Trunc(box.min_x); x <= Trunc(box.max_x); ++x) {
            if (!IsAllowedMaterialAt(ex + x, ey + y, checker)) {
                return;
            }
        }
    }
    // Carries the entity's cell, whereas a failure carries the wrong cell. Without
    // kill_after_message it is sent again on each update that finds the box right.
    Message_MaterialAreaCheckerSuccess message;
    message.pos_x = ex;
    message.pos_y = ey;
    mEntityManager->SendMessage(entity, &message);
    if (checker->kill_after_message) {
        entity->Kill();
    }
}
