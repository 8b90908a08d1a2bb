// The damage flash: how each kind of damage raises it and slows its fading, and the fade back to rest.

#include "game/application/world/damage_flash.h"

#include <gtest/gtest.h>

namespace {

// One row of the table: the state before a single hit, the hit itself and the state expected after
// it.
struct FlashCase
{
    const char* name;
    int32_t bits;
    float damage;
    float level_before;
    float level_after;
    float fade_after;
    // How often the random factor is asked for; 0 means the hit left the flash alone without
    // drawing a number.
    int draws;
};

TEST(DamageFlash, EachKindOfDamageRaisesTheFlashItsOwnWay)
{
    // The random factor is 1 and counted; the fade speed starts at 1.
    const FlashCase cases[] = {
        {"radioactive flashes by five times the damage", 0x8000, 0.1f, 0.0f, 0.5f, 0.5f, 1},
        {"harmful material adds to a weak flash", 0x20, 0.01f, 0.2f, 0.3f, 1.0f, 1},
        {"harmful material leaves a strong flash", 0x20, 0.5f, 0.6f, 0.6f, 1.0f, 0},
        {"fire adds to a weak flash", 0x10, 0.02f, 0.1f, 0.2f, 1.0f, 1},
        {"fire leaves a flash from a quarter on", 0x10, 0.5f, 0.25f, 0.25f, 1.0f, 0},
        {"other damage flashes by its amount and slows the fade", 0x1, 0.5f, 0.6f, 0.6f, 0.4f, 1},
        {"a big hit fades at the slowest", 0x1, 2.0f, 0.0f, 1.0f, 0.2f, 1},
    };
    // Each row starts from a fresh DamageFlash, so nothing carries over. Damage 0.5 on a level of
    // 0.6 keeps 0.6, while damage 2 is capped at 1.
    for (const FlashCase& c : cases) {
        DamageFlash flash;
        flash.level = c.level_before;
        int draws = 0;
        flash.OnPlayerDamaged(c.damage, c.bits, [&draws] {
            ++draws;
            return 1.0f;
        });
        EXPECT_NEAR(flash.level, c.level_after, 1e-6f) << c.name;
        EXPECT_NEAR(flash.fade_speed, c.fade_after, 1e-6f) << c.name;
        EXPECT_EQ(draws, c.draws) << c.name;
    }
}

TEST(DamageFlash, FadesAtItsSpeedAndRestsAtFullSpeedOnceGone)
{
    DamageFlash flash;
    flash.level = 0.5f;
    flash.fade_speed = 0.5f;
    flash.Fade(0.5f, 1.0f);
    EXPECT_FLOAT_EQ(flash.level, 0.25f);
    EXPECT_FLOAT_EQ(flash.fade_speed, 0.5f);
    // This step would take off 0.5 * 0.5 * 5 = 1.25, more than the 0.25 left, so the level stops
    // at 0.
    flash.Fade(0.5f, 5.0f);
    EXPECT_FLOAT_EQ(flash.level, 0.0f);
    EXPECT_FLOAT_EQ(flash.fade_speed, 1.0f);
}

} // namespace
