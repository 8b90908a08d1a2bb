// Hits push the creature back and play its hurt animation (the flash is throttled to one every five
// frames through mLastMaterialDamageFrame), and leave a blood sprite where they land.

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/damage_step.h"
#include "components/damage/damage_model_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/sprites/character_animation.h"

#include <cmath>

// Hands the program to the flash hook for each sprite of the entity; enabled_only leaves out the
// disabled ones. Without a hook nothing happens.
void SetHurtFlash(ZEF::Entity* entity, int32_t program, bool enabled_only)
{
    const auto& set = GetDamageContext().set_hurt_flash;
    if (!set) {
        return;
    }
    auto sprites = DamageEntities()->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = enabled_only ? sprites.NextEnabled() : sprites.Next()) {
        set(*sprite, program);
    }
}

void ApplyKnockback(ZEF::Entity* entity, DamageModelComponent& model, float vx, float vy, bool flash)
{
    // The vertical push always ends up zero or negative: 40 becomes -40, and -40 stays as it is.
    if (vy > 0.0f) {
        vy = -vy;
    }
    if (auto* controls = DamageEntities()->GetFirstComponent<ControlsComponent>(entity)) {
        // The push replaces the jump velocity and is not added to it, so of several hits before it
        // is used the last one counts. An entity without controls is not pushed but still plays
        // its reaction below.
        controls->mJumpVelocity = kuvo::math::CVector2<float>(vx, vy);
    }
    PlayHurtReaction(entity, model, flash, false);
}

void PlayHurtReaction(ZEF::Entity* entity, DamageModelComponent& model, bool flash, bool second_kind)
{
    auto* platforming = DamageEntities()->GetFirstComponent<CharacterPlatformingComponent>(entity);
    const bool swimming = platforming && platforming->mFramesSwimming > 0;
    if (DamageEntities()->GetFirstComponent<SpriteAnimatorComponent>(entity)) {
        PlayCharacterAnimation(entity, swimming ? "hurt_swim" : "hurt", 1, "", -1, "");
    }
    const int32_t frame = DamageGameFrame();
    // Only the flash is throttled; the animation above is asked for on each call. After a flash at
    // frame 100, frame 104 is refused (a difference of 4) and frame 105 flashes again.
    if (flash && frame - model.mLastMaterialDamageFrame > 4) {
        SetHurtFlash(entity, second_kind ? kHurtFlashSecondProgram : kHurtFlashProgram, false);
        model.mLastMaterialDamageFrame = frame;
    }
}

ZEF::Entity* SpawnSpriteEntity(const std::string& image_file, ZEF::EntityManager* manager,
                               const kuvo::math::CVector2<float>& position, bool kill_entity_after_finished,
                               const std::string& rect_animation)
{
    if (image_file.empty() || !manager) {
        return nullptr;
    }
    // The component is made before the entity, so a failure here leaves no empty entity behind in
    // the manager.
    auto* sprite = dynamic_cast<SpriteComponent*>(CreateComponentByName("SpriteComponent"));
    if (!sprite) {
        return nullptr;
    }
    ZEF::Entity* entity = manager->CreateEntity();
    entity->SetPosition(position);
    // The fields are filled before AddComponent, so the sprite joins the entity with its image
    // already set.
    sprite->image_file = image_file;
    // An empty name keeps the animation the component was created with.
    if (!rect_animation.empty()) {
        sprite->rect_animation = rect_animation;
    }
    sprite->kill_entity_after_finished = kill_entity_after_finished;
    manager->AddComponent(entity, sprite, true);
    return entity;
}

ZEF::Entity* SpawnBloodSprite(const std::string& file, const Damage& damage)
{
    ZEF::Entity* entity = SpawnSpriteEntity(file, DamageEntities(), damage.position, true, "");
    if (!entity) {
        return nullptr;
    }
    const kuvo::math::CVector2<float> u(-damage.ragdoll_impulse.x, -damage.ragdoll_impulse.y);
    const float length = std::sqrt(u.x * u.x + u.y * u.y);
    // The sprite points against the impulse: an impulse of (0, 10) gives u (0, -10) and an angle
    // of about -1.57. Without an impulse the angle starts at 0. The random turn of up to 0.2
    // radians is added in both cases.
    float angle = length > 0.0f ? std::atan2(u.y / length, u.x / length) : 0.0f;
    angle += GetDamageContext().random.RandomFloat(-0.2f, 0.2f);
    entity->SetRotationAngle(angle);
    return entity;
}
