/*
 * Places a hit box in the world from its entity's transform and derives the box's centre from that
 * rectangle.
 */
#include "gameplay_utils/queries/hitbox_queries.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"

// Only the offset is scaled: with position x 100, scale 2, offset 3 and aabb_min_x -5, the left
// edge is 100 - 5 + 6 = 101.
HitboxWorldRect HitboxWorldBox(const ZEF::Entity& entity, const HitboxComponent& box)
{
    const kuvo::math::CVector2<float>& p = entity.GetTransform().position;
    const kuvo::math::CVector2<float>& s = entity.GetTransform().scale;
    const float ox = s.x * box.offset.x;
    const float oy = s.y * box.offset.y;
    return {{p.x + box.aabb_min_x + ox, p.y + box.aabb_min_y + oy},
            {p.x + box.aabb_max_x + ox, p.y + box.aabb_max_y + oy}};
}

kuvo::math::CVector2<float> GetEntityHitboxCenter(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    // Both pointers are used unchecked, so callers pass a non-null manager and entity.
    HitboxComponent* box = manager->GetFirstComponent<HitboxComponent>(entity);
    if (!box) {
        return entity->GetPosition();
    }
    const HitboxWorldRect rect = HitboxWorldBox(*entity, *box);
    return {(rect.min.x + rect.max.x) * 0.5f, (rect.min.y + rect.max.y) * 0.5f};
}
