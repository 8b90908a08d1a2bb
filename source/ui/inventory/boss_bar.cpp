/*
 * Picks the last tagged boss, leaves early if there is nothing to show, and otherwise turns its
 * damage component into a progress bar with a label, an icon and a number. IsBossWithinBarReach
 * decides on visibility and BossBarUnitWidth converts hit points to bar width, both without
 * touching game state. The early exits come before the first LayoutBegin, so the layout calls stay
 * paired.
 */
#include "ui/inventory/boss_bar.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage_model_component.h"
#include "components/items/inventory_gui_component.h"
#include "ui/imgui_context.h"
#include "ui/inventory/hud_numbers.h"
#include "ui/inventory/inventory_gui_settings.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr const char* kHealthBar = "data/ui_gfx/colors_health_bar.png";
constexpr const char* kDamageBar = "data/ui_gfx/colors_health_bar_damage.png";
constexpr const char* kBarBackground = "data/ui_gfx/colors_bar_bg.png";
constexpr float kBarHeight = 8.0f;

} // namespace

bool IsBossWithinBarReach(float dx, float dy)
{
    // Compares squares, which avoids a root, in double for precision. An offset of 900 by 1200
    // lies exactly on the edge and counts as inside.
    return static_cast<double>(dx) * dx + static_cast<double>(dy) * dy <=
           static_cast<double>(kBossBarReach) * kBossBarReach;
}

float BossBarUnitWidth(float max_hp, int32_t orbs_found, int32_t orbs_total, float bars_scale)
{
    // With 3 orbs found of 11, n is 4. If there are no orbs at all, n is 0 and so is the width.
    const int32_t n = std::max(0, std::min(orbs_found + 1, orbs_total));
    if (max_hp <= 0.0f) {
        return 0.0f;
    }
    // Dividing by max_hp cancels out once the bar multiplies by it: at scale 1 with n 4, 100 hit
    // points get 1 unit each and 200 get 0.5, 100 units in total either way.
    return 10.0f * bars_scale * 0.2f * 25.0f / max_hp * std::sqrt(static_cast<float>(n));
}

void DrawBossHealthBar(ZEF::EntityManager& manager, ZEF::Entity* owner,
                       const InventoryGuiComponent& component, ImGuiContext& gui)
{
    const std::vector<ZEF::Entity*>* bosses = manager.GetEntitiesWithTag("boss_centipede_active");
    if (component.mActive || !bosses || bosses->empty()) {
        return;
    }
    ZEF::Entity* boss = bosses->back();
    const auto* damage = manager.GetFirstComponent<DamageModelComponent>(boss);
    // owner is used without a null test, so the caller must pass an existing entity.
    const kuvo::math::CVector2<float> d = boss->GetPosition() - owner->GetPosition();
    if (!damage || !IsBossWithinBarReach(d.x, d.y)) {
        return;
    }
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const float h = std::max(damage->hp, 0.0f);
    // The orb counter is an optional callback; when unset, the bar is sized as for no orbs found.
    const int32_t orbs = s.orbs_collected ? s.orbs_collected() : 0;
    const float unit = BossBarUnitWidth(damage->max_hp, orbs, s.orbs_total, s.bars_scale);
    std::string fill = kHealthBar;
    std::string back = kBarBackground;
    // The threshold is compared with internal hit points, before the display multiplier. Fill and
    // background trade the damage colour every 30 input frames: frames 0 to 29 show it behind the
    // bar, 30 to 59 in the bar.
    if (s.low_hp_threshold > h) {
        const bool odd = (ReadGuiInput().frame / 30) % 2 == 1;
        fill = odd ? kDamageBar : kHealthBar;
        back = odd ? kBarBackground : kDamageBar;
    }
    const float p = unit / 10.0f;
    const float before = std::max(damage->mHpBeforeLastDamage, 0.0f);
    // Healing since the last hit would make the difference negative, so it is held at 0 and no
    // lost part is shown.
    const float change = p * std::max(before - h, 0.0f);
    const float alpha = p * DamageFlashAlpha(GetGuiEnvironment().game_frame - damage->mLastDamageFrame);
    const GuiVec2 screen = gui.GetVirtualScreenSize();
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, screen.x / 2.0f, screen.y * 0.75f, 2.0f, 2.0f);
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, 0.0f, 0.0f, 2.0f, 2.0f);
    gui.Text(287, 0.0f, 0.0f, "Boss ", ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{}, colour);
    gui.LayoutEnd();
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, 0.0f, 0.0f, 2.0f, 2.0f);
    const ImGuiWidgetResult bar =
        gui.ProgressBar(0.0f, 0.0f, ImGuiFlags::kCentreX, h, damage->max_hp, change, alpha, unit, kBarHeight,
                        fill, kDamageBar, kDamageBar, back, 1.0f, 0.0f);
    gui.ImageFile(291, 0.0f, -1.0f, "data/ui_gfx/hud/health.png", 1.0f, 0.0f, 1.0f, 0, 0.0f);
    // Placed from the rectangle ProgressBar returned, so it has to follow that call. It is left
    // out at zero health, while the empty bar remains.
    if (h > 0.0f) {
        gui.LayoutPushGroup(false);
        gui.Text(293, bar.x + bar.w / 2.0f, bar.y - 1.0f,
                 std::to_string(HudHealthNumber(damage->hp, s.hp_multiplier)), ImGuiFlags::kCentreX, 0.0f,
                 1.0f, ImGuiFontRef{}, {0.0f, 0.0f, 0.0f, 1.0f});
        gui.LayoutPopGroup();
    }
    gui.LayoutEnd();
    gui.LayoutEnd();
}
