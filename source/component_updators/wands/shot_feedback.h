#pragma once
// What a wand shot shows and feels beyond its projectiles: the held wand's sprites flash in the colour of
// the shot's light for two frames, and the shooter's gamepad rumbles by the shot's recoil. Main thread.

#include "component_updators/wands/wand_context.h"
#include "gameplay_utils/sprites/sprite_render_list.h"

#include <cstdint>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

// The wand shot program of the sprite list, and the slot the flash takes (above the sprite's own).
inline constexpr int kWandFlashProgram = 7;
inline constexpr int kWandFlashSlot = 1;
// The flash lasts while the frame is below the shot's frame plus this.
inline constexpr int kWandFlashFrames = 2;

// The flash slot for a shot fired at the frame whose projectiles' light flashes added up to light_sum
// (red, green, blue): the colour scaled so its brightest channel is 1, or black when there was no light.
SpriteShaderSlot WandFlashSlot(const float light_sum[3], int32_t frame);
// Every enabled sprite of the wand that sits in a render list gets the flash slot.
void FlashWandSprites(ZEF::EntityManager& manager, ZEF::Entity* wand, const float light_sum[3],
                      int32_t frame);
// The rumble strength of a shot with the recoil knockback: at least the minimum, at most 1.
float ShotVibrationStrength(const ShotVibrationTunables& tunables, float recoil_knockback);
