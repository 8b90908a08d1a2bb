/*
 * Finds entities by hit box overlap, spawns a light and looks up a gamepad. The tag search only
 * fetches its list and leaves the test to the candidate search, so both follow one overlap rule.
 * Results are appended to the caller's vectors, which are not cleared here.
 */
#include "gameplay_utils/entity_actions.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/sprites/light_system.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/light_component.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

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
        if (entity->IsKilled()) {
            continue;
        }
        const kuvo::math::CVector2<float>& p = entity->GetPosition();
        const kuvo::math::CVector2<float>& scale = entity->mTransform.scale;
        auto it = manager.GetComponentIterator<HitboxComponent>(entity);
        while (HitboxComponent* box = it.NextEnabled()) {
            // Scale applies to the offset only, not to the box edges: at x 100 with edges -5 and
            // 5, offset 4 and scale -1, the box spans 91 to 101.
            const float dx = box->offset.x * scale.x;
            const float dy = box->offset.y * scale.y;
            // A NaN edge makes its comparisons false, so it never counts as a miss.
            const bool miss = p.x + box->aabb_min_x + dx > max.x || p.y + box->aabb_min_y + dy > max.y ||
                              min.x > p.x + box->aabb_max_x + dx || min.y > p.y + box->aabb_max_y + dy;
            if (!miss) {
                entities.push_back(entity);
                if (hitboxes) {
                    hitboxes->push_back(box);
                }
                // Stopping at the first overlap keeps one entry per entity, so both vectors grow
                // in step and their indices match if they started at equal length.
                break;
            }
        }
    }
}

ZEF::Entity* SpawnLight(ZEF::EntityManager& manager, const kuvo::math::CVector2<float>& position,
                        float fade_time, float radius, uint32_t r, uint32_t g, uint32_t b)
{
    ZEF::Entity* entity = LoadEntity(kLightFlashFile, &manager, position);
    LightComponent* light = entity ? manager.GetFirstComponent<LightComponent>(entity) : nullptr;
    if (!light) {
        // An entity loaded without a light component is still returned, with radius and colour not
        // applied.
        return entity;
    }
    light->radius = radius;
    light->r = r;
    light->g = g;
    light->b = b;
    // Comes after the radius and colour are written, and before mSprite is tested below.
    UpdateLightSprite(entity, light);
    if (fade_time > 0.0f && light->mSprite) {
        // The fade time must be set before the kill that starts the fade. The caller then gets an
        // entity already killed; without a sprite it is not killed here.
        light->fade_out_time = fade_time;
        entity->Kill();
    }
    return entity;
}

int32_t GetFirstConnectedJoystickIndex()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || !platform->GetJoysticksEnabled()) {
        return -1;
    }
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        zoru::Joystick* joystick = platform->GetJoystick(i);
        if (joystick && joystick->GetConnected()) {
            // The platform's own index, not a rank among connected pads: with 0 unplugged and 1
            // connected, the result is 1.
            return i;
        }
    }
    return -1;
}
