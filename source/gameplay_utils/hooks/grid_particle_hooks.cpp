/*
 * Connects the grid's particles to the game through three callbacks: the active area, the time,
 * and the boxes near an area. The box callback picks a manager, walks the tagged entities and
 * tests the world box of each enabled hit box against the asked area. Results are returned by
 * value, so the particles hold no pointers to entities or components.
 */
#include "gameplay_utils/hooks/grid_particle_hooks.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"

namespace {

types::aabb WorldBox(const ZEF::Entity& entity, const HitboxComponent& hitbox)
{
    const kuvo::math::CXForm<float>& xform = entity.GetTransform();
    // Scale moves the offset but does not resize the box. Position 100, offset 4, scale -1 and
    // corners -3 and 5 give x = 96 and a box from 93 to 101.
    const float x = xform.position.x + hitbox.offset.x * xform.scale.x;
    const float y = xform.position.y + hitbox.offset.y * xform.scale.y;
    return {x + hitbox.aabb_min_x, y + hitbox.aabb_min_y, x + hitbox.aabb_max_x, y + hitbox.aabb_max_y};
}

} // namespace

std::vector<types::aabb> CollectHitBoxesNear(ZEF::EntityManager& manager, const types::aabb& area,
                                             const std::string& tag)
{
    std::vector<types::aabb> boxes;
    std::vector<ZEF::Entity*>* tagged = manager.GetEntitiesWithTag(tag);
    if (tagged == nullptr) {
        return boxes;
    }
    for (ZEF::Entity* entity : *tagged) {
        if (entity == nullptr || entity->IsKilled()) {
            continue;
        }
        ZEF::ComponentIterator<HitboxComponent> it = manager.GetComponentIterator<HitboxComponent>(entity);
        for (HitboxComponent* hitbox = it.NextEnabled(); hitbox != nullptr; hitbox = it.NextEnabled()) {
            // One entity can add several boxes, one for each enabled hit box that overlaps.
            const types::aabb box = WorldBox(*entity, *hitbox);
            if (types::Overlaps(box, area)) {
                boxes.push_back(box);
            }
        }
    }
    return boxes;
}

types::aabb LoadedChunkArea(grid::GridWorld& world)
{
    const ChunkBounds bounds = world.GetChunkMap()->GetLoadedBounds();
    return types::aabb{static_cast<float>(bounds.min_x), static_cast<float>(bounds.min_y),
                       static_cast<float>(bounds.max_x), static_cast<float>(bounds.max_y)};
}

void InstallGridParticleHooks(grid::GridWorld& world, std::function<types::aabb()> active_world_area,
                              std::function<double()> game_time, ZEF::EntityManager* manager)
{
    GridParticleHooks hooks;
    hooks.active_world_area = std::move(active_world_area);
    hooks.game_time = std::move(game_time);
    // The manager is captured as a raw pointer, so one that is passed in must live as long as the
    // hooks are called.
    hooks.collect_entities_near = [manager](const types::aabb& area, const std::string& tag) {
        ZEF::EntityManager* entities = manager ? manager : GetGlobalEntityManager();
        return entities ? CollectHitBoxesNear(*entities, area, tag) : std::vector<types::aabb>{};
    };
    world.GetGridParticles()->SetHooks(std::move(hooks));
}
