// Hits push the creature back and play its hurt animation; the flash is throttled to one every five
// frames through mLastMaterialDamageFrame.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/damage_context.h"
#include "component_updators/damage/damage_step.h"
#include "components/damage/damage_model_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/sprites/sprite_animator_component.h"
#include "gameplay_utils/character_animation.h"

void ApplyKnockback(ZEF::Entity* entity, DamageModelComponent& model, float vx, float vy, bool flash)
{
    if (vy > 0.0f) {
        vy = -vy;
    }
    if (auto* controls = DamageEntities()->GetFirstComponent<ControlsComponent>(entity)) {
        controls->mJumpVelocity = kuvo::math::CVector2<float>(vx, vy);
    }
    PlayHurtReaction(entity, model, flash, false);
}

void PlayHurtReaction(ZEF::Entity* entity, DamageModelComponent& model, bool flash, bool second_kind)
{
    (void)second_kind;
    auto* platforming = DamageEntities()->GetFirstComponent<CharacterPlatformingComponent>(entity);
    const bool swimming = platforming && platforming->mFramesSwimming > 0;
    if (DamageEntities()->GetFirstComponent<SpriteAnimatorComponent>(entity)) {
        PlayCharacterAnimation(entity, swimming ? "hurt_swim" : "hurt", 1, "", -1, "");
    }
    const int32_t frame = DamageGameFrame();
    if (flash && frame - model.mLastMaterialDamageFrame > 4) {
        // The sprites' flash effect itself waits for the render effects; the throttle is kept here.
        model.mLastMaterialDamageFrame = frame;
    }
}
