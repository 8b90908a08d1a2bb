/*
 * Gathers the tagged entities around the area, drops those struck too recently, and runs the rest
 * through the projectile hit pass once for each ProjectileComponent of the area's entity. The
 * memory of who was struck, and when, lives in two parallel arrays on the component, so it lasts
 * from one update to the next.
 */
#include "component_updators/projectiles/game_area_effect_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/projectiles/hitbox_component.h"
#include "components/projectiles/projectile_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/entity_actions.h"

namespace {

// Whether the entity is struck now: the first time it is gathered, and again once more than
// `frame_length` frames have passed since its last hit (never again with -1).
bool StrikesAgain(GameAreaEffectComponent& c, uint32_t id, int32_t now)
{
    bool found = false;
    for (size_t i = 0; i < c.mEntitiesAppliedOutTo.size(); ++i) {
        if (c.mEntitiesAppliedOutTo[i] != id) {
            continue;
        }
        // With a frame_length of 10 and a hit on frame 100, frames up to 110 are refused and frame
        // 111 strikes again.
        if (c.frame_length == -1 || now - c.mEntitiesAppliedFrame[i] <= c.frame_length) {
            return false;
        }
        c.mEntitiesAppliedFrame[i] = now;
        found = true;
    }
    if (!found) {
        // Both arrays must grow together, since an index into one is used for the other. Nothing
        // here removes an entry, so with -1 an entity that leaves and comes back is not struck
        // again.
        c.mEntitiesAppliedOutTo.push_back(id);
        c.mEntitiesAppliedFrame.push_back(now);
    }
    return true;
}

} // namespace

void GameAreaEffectSystem::UpdateComponent(ZEF::Entity* entity, GameAreaEffectComponent* component)
{
    GameAreaEffectComponent& c = *component;
    ZEF::EntityManager& manager = *mEntityManager;
    const kuvo::math::CVector2<float> p = entity->GetPosition();
    std::vector<ZEF::Entity*> entities;
    std::vector<HitboxComponent*> boxes;
    CollectEntitiesNear(manager, c.collide_with_tag.c_str(), {p.x - c.radius, p.y - c.radius},
                        {p.x + c.radius, p.y + c.radius}, entities, &boxes);
    if (entities.empty()) {
        return;
    }
    const int32_t now = GetPhysicsContext().GetGameFrame();
    for (size_t i = 0; i < entities.size(); ++i) {
        // Refused entries are nulled in both vectors rather than erased, which keeps each entity
        // and its box at the same index. The decision is made once, before the loop below, so
        // several projectile components all strike the same entities.
        if (!StrikesAgain(c, static_cast<uint32_t>(entities[i]->mId), now)) {
            entities[i] = nullptr;
            boxes[i] = nullptr;
        }
    }
    auto projectiles = manager.GetComponentIterator<ProjectileComponent>(entity);
    while (ProjectileComponent* projectile = projectiles.Next()) {
        // Emptied before each pass, so no entry from an earlier frame carries over into this one.
        projectile->mDamagedEntities.clear();
        kuvo::math::CVector2<float> scratch;
        // The area does not travel, so the same point is given twice; the scratch vector is not
        // read afterwards.
        ProjectileCollideWithEntities(manager, entity, projectile, nullptr, entities, boxes, p, p, scratch);
    }
}
