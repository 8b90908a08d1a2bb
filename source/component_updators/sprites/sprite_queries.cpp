/*
 * Small helpers that pick sprite components by tag name or tag mask and pass animation events on.
 * An event's range is tested on squared distances, so callers get the value from
 * SquaredDistanceToCameraCenter and hand it to SendAnimationEvent unchanged.
 */
#include "component_updators/sprites/sprite_queries.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/rect_animation.h"
#include "gameplay_utils/contexts/physics_context.h"

SpriteComponent* GetFirstSpriteComponentWithTag(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                                const std::string& tag)
{
    return manager->GetFirstComponentWithTag<SpriteComponent>(entity, tag);
}

SpriteComponent* GetFirstSpriteComponentWithTags(ZEF::EntityManager* manager, ZEF::Entity* entity,
                                                 uint64_t mask)
{
    // A new iterator starts at the beginning each time, so its first match is the entity's first.
    return manager->GetComponentIterator<SpriteComponent>(entity).NextEnabledWithTags(mask);
}

float SquaredDistanceToCameraCenter(const kuvo::math::CVector2<float>& point)
{
    const kuvo::math::CVector2<float> centre = GetPhysicsContext().CameraCenter();
    const float dx = point.x - centre.x;
    const float dy = point.y - centre.y;
    return dx * dx + dy * dy;
}

void SendAnimationEvent(ZEF::EntityManager* manager, ZEF::Entity* entity, const as::RectAnimationEvent& event,
                        float distance_squared)
{
    // Equality still sends: a max_distance of 100 allows a squared distance of up to 10000, and
    // 10001 is dropped.
    if (event.max_distance * event.max_distance < distance_squared) {
        return;
    }
    Message_NamedEvent message;
    message.name = event.name;
    message.check_physics_material = event.check_physics_material;
    manager->SendMessage(entity, &message);
}
