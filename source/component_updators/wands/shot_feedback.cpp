/*
 * Turns a shot's summed light and recoil into feedback: a short flash on the wand's sprites and a
 * rumble strength, both computed from the arguments alone.
 */
#include "component_updators/wands/shot_feedback.h"

#include "component_framework/entity_manager_templates.h"
#include "components/sprites/sprite_component.h"

#include <algorithm>

SpriteShaderSlot WandFlashSlot(const float light_sum[3], int32_t frame)
{
    SpriteShaderSlot slot;
    slot.program = kWandFlashProgram;
    // Dividing by the brightest channel keeps the hue: a sum of (2, 1, 0.5) becomes (1, 0.5,
    // 0.25). A sum of zero would divide by zero, so the scale is then 1.
    const float brightest = std::max({light_sum[0], light_sum[1], light_sum[2]});
    const float scale = brightest > 0.0f ? 1.0f / brightest : 1.0f;
    slot.data = {light_sum[0] * scale, light_sum[1] * scale, light_sum[2] * scale, 0.0f};
    slot.has_data = true;
    slot.until_frame = frame + kWandFlashFrames;
    return slot;
}

void FlashWandSprites(ZEF::EntityManager& manager, ZEF::Entity* wand, const float light_sum[3], int32_t frame)
{
    const SpriteShaderSlot slot = WandFlashSlot(light_sum, frame);
    auto it = manager.GetComponentIterator<SpriteComponent>(wand);
    for (SpriteComponent* sprite = it.NextEnabled(); sprite; sprite = it.NextEnabled()) {
        if (sprite->mRenderList) {
            sprite->mRenderList->SetShaderSlot(sprite->mRenderListHandle, slot, kWandFlashSlot);
        }
    }
}

float ShotVibrationStrength(const ShotVibrationTunables& tunables, float recoil_knockback)
{
    // With the default tunables a knockback of 0.1 gives 0.2, 0.5 stays 0.5 and 3 gives 1.
    return std::max(tunables.force_min, std::min(1.0f, tunables.force_coeff * recoil_knockback));
}
