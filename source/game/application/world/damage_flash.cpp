/*
 * Raises the flash level by the kind of damage in OnPlayerDamaged and lowers it in Fade; the two
 * share level and fade_speed, so a strong hit also lingers.
 */
#include "game/application/world/damage_flash.h"

#include <algorithm>

namespace {

constexpr int32_t kFireBit = 0x10;
constexpr int32_t kMaterialBit = 0x20;
constexpr int32_t kRadioactiveBit = 0x8000;
// Below this the flash counts as gone.
constexpr float kGone = 0.001f;
// The slowest fade a hit leaves.
constexpr float kSlowestFade = 0.2f;

} // namespace

void DamageFlash::OnPlayerDamaged(float damage, int32_t type_bits, const std::function<float()>& random)
{
    float strength = 0.0f;
    if (type_bits & kRadioactiveBit) {
        strength = random() * damage * 5.0f;
    } else if (type_bits & (kMaterialBit | kFireBit)) {
        const bool material = (type_bits & kMaterialBit) != 0;
        // The limit is tested before adding, so a level of 0.49 can still jump past 0.5.
        if (level < (material ? 0.5f : 0.25f)) {
            level += material ? random() * std::max(damage, 0.01f) * 10.0f : random() * damage * 5.0f;
        }
        level = std::min(level, 1.0f);
        fade_speed = std::min(fade_speed, 1.0f);
        return;
    } else {
        strength = random() * damage;
    }
    level = std::min(std::max(level, strength), 1.0f);
    // A level of 0.7 caps the speed at 0.3; at 0.9 the floor holds it at 0.2.
    fade_speed = std::min(fade_speed, std::max(1.0f - level, kSlowestFade));
}

void DamageFlash::Fade(float dt, float rate)
{
    level = std::max(0.0f, level - fade_speed * dt * rate);
    if (level < kGone) {
        fade_speed = 1.0f;
    }
}
