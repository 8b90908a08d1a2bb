/*
 * Builds one vertical column from two sources, the status table checked against the player's
 * stains and the icon components found in the player's hierarchy. Both are turned into an
 * EffectIconRow and drawn by DrawEffectIconRow, so hover, fade and tooltip behave alike. Widget
 * ids are the addresses of the table entry or component behind the row, which ties a row's record
 * to its source rather than to its position in the column.
 */
#include "ui/inventory/effect_icons.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/ui_icon_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "ui/gui_environment.h"
#include "ui/gui_tooltip.h"
#include "ui/imgui_context.h"
#include "ui/inventory/inventory_gui_settings.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kEffectIconFrame = "data/ui_gfx/decorations/9piece0_gray.png";
constexpr int32_t kEffectIconRowLayout = 9; // horizontal, growing leftwards
constexpr uint32_t kEffectIconBesideCursor = 0x800;
constexpr uint32_t kEffectIconNameFlags = 0x80;
constexpr uint64_t kEffectIconFadeId = 285;

struct EffectIconRow
{
    uint64_t id = 0; // the name's widget id: the record the row describes
    std::string icon;
    std::string name;
    std::string description;
    // At -1 the label carries no percentage.
    float value = -1.0f;
    // Marks rows that come from an icon component: their picture sits 2 units further left and
    // they take three vertical spacings instead of one.
    bool ui_icon = false;
};

// The icon is drawn first because its hover decides whether the name appears. The name's own hover
// is then added, so pointing at a visible name also brings up the tooltip.
void DrawEffectIconRow(ImGuiContext& gui, const InventoryGuiComponent& component, const EffectIconRow& row)
{
    gui.LayoutBegin(kEffectIconRowLayout, 0.0f, 0.0f, 2.0f, 2.0f);
    TooltipHover hover;
    AccumulateTooltipHover(hover, gui.ImageFile(1, row.ui_icon ? -2.0f : 0.0f, -1.0f, row.icon, 1.0f, 0.0f,
                                                1.0f, kEffectIconBesideCursor, 0.0f));
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    if (hover.hovered || component.mActive) {
        // The fresh style confines the fade to the name; the icon and the tooltip are drawn
        // outside it. All rows share one fade record and never restart it, so each visible name
        // advances the same timer by 0.1.
        gui.PushStyle();
        gui.FadeIn(kEffectIconFadeId, 0.1f, 0.0f, false);
        AccumulateTooltipHover(hover, gui.Text(row.id, 0.0f, 0.0f,
                                               EffectIconLabel(GuiTranslate(row.name), row.value),
                                               kEffectIconNameFlags, 0.0f, 1.0f, ImGuiFontRef{}, colour));
        gui.PopStyle();
    } else {
        // Keeps the row's height while the name is hidden.
        gui.Text(row.id, 0.0f, 0.0f, " ", kEffectIconNameFlags, 0.0f, 1.0f, ImGuiFontRef{}, colour);
    }
    DrawTooltip(gui, hover, row.description, "", kEffectIconFrame);
    gui.LayoutEnd();
    for (int32_t i = 0; i < (row.ui_icon ? 3 : 1); ++i) {
        gui.LayoutAddVerticalSpacing();
    }
}

} // namespace

std::string EffectIconLabel(const std::string& translated_name, float value)
{
    // A value of 0.25 gives "25%" and 0.251 gives "26%".
    if (value <= -1.0f) {
        return translated_name;
    }
    return translated_name + " " + std::to_string(static_cast<int32_t>(std::ceil(value * 100.0f))) + "%";
}

void DrawEffectIconColumn(ZEF::EntityManager& manager, ZEF::Entity* player,
                          const InventoryGuiComponent& component, ImGuiContext& gui)
{
    // Leaves before LayoutBegin, so the layout stack stays balanced without a player.
    if (!player) {
        return;
    }
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, gui.GetVirtualScreenSize().x + s.bars2_offset_x,
                    s.full_stats_pos_y, 2.0f, 2.0f);
    if (const auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(player)) {
        // Ids start at 1 and index stain_effects directly. The size test stands before the reads
        // because the vector may be shorter than the table; effects without an icon are skipped as
        // well.
        for (int32_t id = 1; id <= kStatusEffectCount; ++id) {
            const StatusEffectInfo& info = GetStatusEffectInfo(id);
            if (info.ui_icon.empty() || static_cast<size_t>(id) >= status->stain_effects.size() ||
                !IsStainEffectActive(*status, StatusEffectIdToBit(id))) {
                continue;
            }
            // Rescaled so that the threshold reads as 0% and a full stain as 100%: if the
            // threshold were 0.5, an amount of 0.75 would show 50%.
            const float amount = status->stain_effects[static_cast<size_t>(id)];
            DrawEffectIconRow(gui, component,
                              {reinterpret_cast<uintptr_t>(&info), info.ui_icon, info.ui_name,
                               info.ui_description,
                               (amount - kStatusEffectThreshold) / (1.0f - kStatusEffectThreshold), false});
        }
    }
    // Sets the status effects apart from the icons below; added even when either group is empty.
    gui.LayoutAddVerticalSpacing();
    gui.LayoutAddVerticalSpacing();
    ZEF::ForEachEntityInHierarchy(player, [&](ZEF::Entity* entity) {
        // One icon per entity, its first, whether enabled or not.
        if (UIIconComponent* icon = manager.GetFirstComponentIncludingDisabled<UIIconComponent>(entity)) {
            // Passes -1 because these icons have no strength to show.
            DrawEffectIconRow(gui, component,
                              {reinterpret_cast<uintptr_t>(icon), icon->icon_sprite_file, icon->name,
                               icon->description, -1.0f, true});
        }
    });
    gui.LayoutEnd();
}
