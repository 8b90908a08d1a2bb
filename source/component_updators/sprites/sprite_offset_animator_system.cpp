/*
 * Recomputes the chosen sprite's offset from the frame number at each update, rather than adding
 * to the last one, so the sway does not depend on the time step.
 */
#include "component_updators/sprites/sprite_offset_animator_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/physics_context.h"

#include <cmath>

namespace {

constexpr float kFramesPerSecond = 60.0f;

} // namespace

void SpriteOffsetAnimatorSystem::OnComponentAddedToEntity(ZEF::Entity* entity,
                                                          SpriteOffsetAnimatorComponent* component)
{
    const float phase = entity->GetPosition().x / component->x_phase;
    // Dividing by an x_phase of 0 gives infinity, or NaN at x = 0; either would spread through the
    // sines into the offset.
    component->x_phase_offset = std::isfinite(phase) ? phase : 0.0f;
}

void SpriteOffsetAnimatorSystem::UpdateComponent(ZEF::Entity* entity,
                                                 SpriteOffsetAnimatorComponent* component)
{
    const float t = static_cast<float>(GetPhysicsContext().GetGameFrame()) / kFramesPerSecond;
    ZEF::ComponentIterator<SpriteComponent> it =
        mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    SpriteComponent* sprite = it.Next();
    for (int32_t i = 0; sprite && i < component->sprite_id; ++i) {
        sprite = it.Next();
    }
    // A negative sprite_id skips the loop above and would otherwise move the first sprite.
    if (!sprite || component->sprite_id < 0) {
        return;
    }
    kuvo::math::CVector2<float>& rest = component->offset_original;
    if (rest.x == 0.0f && rest.y == 0.0f) {
        rest = {sprite->offset_x, sprite->offset_y};
    }
    const float p = std::sin(component->x_phase_offset);
    // The offset stays within x_amount of the rest: a rest of 5 and an amount of 2 give 3 to 7.
    sprite->offset_x = component->x_amount * std::sin(p + component->x_speed * t) + rest.x;
    sprite->offset_y = component->y_amount * std::sin(p + component->y_speed * t) + rest.y;
}
