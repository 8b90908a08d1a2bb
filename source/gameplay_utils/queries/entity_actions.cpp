/*
 * Finds entities by testing their hit boxes against an axis-aligned box. The tag version only
 * looks up the list and hands it to the candidate version, which does the whole test. Both append
 * to the caller's vectors without clearing them.
 */
#include "gameplay_utils/queries/entity_actions.h"

#include "component_framework/entity_manager_templates.h"
#include "components/projectiles/hitbox_component.h"

#include <string>

void CollectEntitiesNear(ZEF::EntityManager& manager, const char* tag, const kuvo::math::CVector2<float>& min,
                         const kuvo::math::CVector2<float>& max, std::vector<ZEF::Entity*>& entities,
                         std::vector<HitboxComponent*>* hitboxes)
{
    std::vector<ZEF::Entity*>* list = manager.GetEntitiesWithTag(tag);
    if (!list) {
        return;
    }
    CollectEntitiesNearAmong(manager, *list, min, max, entities, hitboxes);
}

void CollectEntitiesNearAmong(ZEF::EntityManager& manager, const std::vector<ZEF::Entity*>& candidates,
                              const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                              std::vector<ZEF::Entity*>& entities, std::vector<HitboxComponent*>* hitboxes)
{
    for (ZEF::Entity* entity : candidates) {
        // Candidates are dereferenced without a null check, so the list must hold no null entries.
        if (entity->IsKilled()) {
            continue;
        }
        const kuvo::math::CVector2<float>& p = entity->GetPosition();
        const kuvo::math::CVector2<float>& scale = entity->GetTransform().scale;
        auto it = manager.GetComponentIterator<HitboxComponent>(entity);
        while (HitboxComponent* box = it.NextEnabled()) {
            const float dx = box->offset.x * scale.x;
            const float dy = box->offset.y * scale.y;
            // The boxes miss when one starts beyond the other's end on either axis. The
            // comparisons are strict, so a box ending at x = 10 still meets one starting at 10.
            const bool miss = p.x + box->aabb_min_x + dx > max.x || p.y + box->aabb_min_y + dy > max.y ||
                              min.x > p.x + box->aabb_max_x + dx || min.y > p.y + box->aabb_max_y + dy;
            if (!miss) {
                entities.push_back(entity);
                if (hitboxes) {
                    hitboxes->push_back(box);
                }
                // Stopping at the first hit keeps an entity from being added twice and keeps
                // entities and hitboxes in step, one box per entity.
                break;
            }
        }
    }
}
