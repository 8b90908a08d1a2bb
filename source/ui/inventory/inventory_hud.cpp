/*
 * Draws the always-present part of the interface: the quick inventory on the left with the name of
 * what is under the pointer, and a column of status rows on the right. DrawHud opens the layouts
 * and calls the parts in that order. Each row of the column is a StatusRow, which gathers its
 * widgets, raises the column's lowest edge and, in End, closes its layout and offers one
 * explanation for the whole row. The entity manager comes from the shared inventory frame, so that
 * has to be prepared first.
 */
#include "ui/inventory/inventory_hud.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/inventory2_system.h"
#include "component_updators/items/item_names.h"
#include "component_updators/player/controls_system.h"
#include "components/damage/damage_model_component.h"
#include "components/items/inventory2_component.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/ui_info_component.h"
#include "components/player/character_data_component.h"
#include "components/player/controls_component.h"
#include "components/status/wallet_component.h"
#include "components/wands/ability_component.h"
#include "ui/gui_tooltip.h"
#include "ui/imgui_context.h"
#include "ui/inventory/hud_numbers.h"
#include "ui/inventory/inventory_grid.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"

#include <algorithm>
#include <cctype>
#include <climits>

namespace {

constexpr const char* kFrameImage = "data/ui_gfx/decorations/9piece0_gray.png";
constexpr const char* kNumberFont = "data/fonts/font_small_numbers.xml";
constexpr const char* kBarBackground = "data/ui_gfx/colors_bar_bg.png";
constexpr const char* kManaBar = "data/ui_gfx/colors_mana_bar.png";
constexpr const char* kFlyingBar = "data/ui_gfx/colors_flying_bar.png";
constexpr const char* kReloadBar = "data/ui_gfx/colors_reload_bar.png";
constexpr const char* kHealthBar = "data/ui_gfx/colors_health_bar.png";
constexpr const char* kHealthDamageBar = "data/ui_gfx/colors_health_bar_damage.png";
constexpr uint32_t kBesideCursor = 0x100800;
constexpr uint32_t kSpacerFlags = 0x100000;
constexpr int32_t kRowLayout = 9; // horizontal, growing leftwards
constexpr float kNameDepth = 67108864.0f;
constexpr float kSmallBarWidth = 40.0f;
constexpr float kSmallBarHeight = 4.0f;
constexpr int32_t kInfiniteMoney = INT_MAX;
constexpr float kNameReach = 16.0f; // world units around the pointer

// Fills the marks $0 and $1 of a translated text, the first occurrence of each. "$0/$1" with 80
// and 100 gives "80/100"; with the second value left out, a $1 in the text is replaced by nothing.
std::string Params(const std::string& key, const std::string& p0, const std::string& p1 = "")
{
    std::string text = GuiTranslate(key);
    for (const auto& [mark, value] : {std::pair<std::string, std::string>{"$0", p0}, {"$1", p1}}) {
        const size_t at = text.find(mark);
        // A translation may lack a mark; it is then left as it is.
        if (at != std::string::npos) {
            text.replace(at, mark.size(), value);
        }
    }
    return text;
}

// One status row: a horizontal layout growing leftwards, its widgets gathered for one explanation.
// bottom: the lowest edge of any widget of the column's rows so far, raised by each widget.
class StatusRow
{
public:
    // Opens the row's layout, which only End closes. Each row therefore needs exactly one End
    // before the next row or the column's own LayoutEnd, or the layouts would nest wrongly.
    StatusRow(ImGuiContext& gui, float& bottom) : mGui(gui), mBottom(bottom)
    {
        gui.LayoutBegin(kRowLayout, 0.0f, 0.0f, 2.0f, 2.0f);
        mHover.text_colour = {1.0f, 1.0f, 1.0f, 1.0f};
    }
    void Number(uint64_t id, const std::string& text)
    {
        const InventoryGuiSettings& s = GetInventoryGuiSettings();
        Beside(mGui.Text(id, s.stat_bar_text_offset_x, s.stat_bar_text_offset_y, text, kBesideCursor, 0.0f,
                         1.0f, ImGuiFontRef{kNumberFont, true}, mGui.GetTheme().text_colour));
    }
    void Icon(uint64_t /*id*/, const std::string& image)
    {
        Beside(mGui.ImageFile(1, 0.0f, GetInventoryGuiSettings().stat_bar_icon_offset_y, image, 1.0f, 0.0f,
                              1.0f, kBesideCursor, 0.0f));
    }
    // An empty text at the number's place, after the icon.
    void Spacer(uint64_t id)
    {
        const InventoryGuiSettings& s = GetInventoryGuiSettings();
        // Not added to the hover area, since nothing is visible there. Its height counts as an
        // advance of the cursor, so End adds only what the icon and number need beyond it.
        const ImGuiWidgetResult spacer =
            mGui.Text(id, s.stat_bar_text_offset_x, s.stat_bar_text_offset_y, "", kSpacerFlags, 0.0f, 1.0f,
                      ImGuiFontRef{kNumberFont, true}, mGui.GetTheme().text_colour);
        mAdvanced = std::max(mAdvanced, spacer.h);
        mBottom = std::max(mBottom, spacer.y + spacer.h);
    }
    // The bar is the part that moves the cursor down; its given height is set against the taller
    // icon or number in End.
    void Bar(float value, float maximum, float change, float change_alpha, float width, float height,
             const std::string& fill, const std::string& down, const std::string& up, const std::string& back)
    {
        Add(mGui.ProgressBar(0.0f, 0.0f, 1, value, maximum, change, change_alpha, width, height, fill, down,
                             up, back, 1.0f, 0.0f));
        mAdvanced = std::max(mAdvanced, height);
    }
    void End(const std::string& explanation)
    {
        // The row's layout is closed first, so the offset below goes to the surrounding column and
        // moves the next row, not a widget of this one.
        mGui.LayoutEnd();
        // The icon and the number stand beside the cursor without moving it: the row still takes their
        // height, or the next row's icon and number would be drawn over them (a gold row has no bar).
        if (mTallest > mAdvanced) {
            // Adds only the difference: an icon 8 units high beside a bar of 4 adds 4 more, while
            // a bar taller than its neighbours adds nothing.
            mGui.LayoutAddVerticalOffset(mTallest - mAdvanced);
        }
        // Comes last because the hover area is complete only once all widgets of the row have been
        // added.
        DrawTooltip(mGui, mHover, explanation, "", kFrameImage);
    }

private:
    // Widens the common hover area by the widget, so pointing at the icon, number or bar brings up
    // the same explanation.
    void Add(const ImGuiWidgetResult& result)
    {
        AccumulateTooltipHover(mHover, result);
        mBottom = std::max(mBottom, result.y + result.h);
    }
    void Beside(const ImGuiWidgetResult& result)
    {
        Add(result);
        mTallest = std::max(mTallest, result.h);
    }
    ImGuiContext& mGui;
    // Refers to the column's own variable, which must outlive the row; successive rows raise the
    // same value.
    float& mBottom;
    TooltipHover mHover;
    float mTallest = 0.0f;  // of the widgets beside the cursor
    float mAdvanced = 0.0f; // of the widgets that move it down
};

// Draws the wand row and then the row of other items from the same container. The selection is a
// copy: a click in the first row already shows in the second, but the caller does not see it.
void QuickInventory(ImGuiContext& gui, const InventoryGuiComponent& component,
                    kuvo::math::CVector2<int> selected)
{
    const InventoryGuiFrame& frame = GetInventoryGuiFrame();
    const InventoryGuiSettings& settings = GetInventoryGuiSettings();
    const bool open = component.mActive;
    uint32_t flags = InventoryItemFlags::kDraggable;
    if (!open) {
        // With the screen closed items cannot be dragged. If icons stay clickable they still react
        // to hovering, otherwise they ignore the pointer.
        flags = settings.icons_always_clickable ? (ImGuiFlags::kNotClickable | ImGuiFlags::kHoverOnly)
                                                : ImGuiFlags::kNotClickable;
    }
    const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
    for (const bool wands : {true, false}) {
        if (open) {
            gui.Text(wands ? 243 : 247, 0.0f, 0.0f, wands ? "$hud_title_wands" : "$hud_title_throwables",
                     ImGuiFlags::kPlaceAbove, 0.0f, 1.0f, ImGuiFontRef{}, colour);
        }
        // The titles of an open screen are drawn even without the container; only the slots are
        // left out.
        if (!frame.quick) {
            continue;
        }
        InventorySlotGridArgs row;
        row.id = wands ? 245 : 249;
        row.x = -1.0f;
        row.cell_image = row.selected_image = kQuickInventoryBoxImage;
        row.columns = 4;
        row.container = frame.quick;
        row.item_flags = flags;
        // Closed and not always clickable, the bar takes no press: it goes on to the world.
        row.grid_flags = open || settings.icons_always_clickable ? 1u : ImGuiFlags::kNotClickable;
        row.selected = &selected;
        row.wand_row = wands;
        DrawInventoryItemSlot(gui, row);
    }
}

// Upper-cases the first character and each one that follows a space, so "wet sand" becomes "Wet
// Sand". Other separators, such as a hyphen, start no new word.
std::string CapitaliseEveryWord(std::string text)
{
    bool start = true;
    for (char& c : text) {
        if (start) {
            // The cast to unsigned char is required: toupper is undefined for negative values,
            // which bytes of non-English text can have where char is signed.
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        }
        start = c == ' ';
    }
    return text;
}

// Looks for the nearest entity with a name to show and falls back to the material at the pointer.
// Nothing is drawn while the screen is open, for a joystick user or when both lookups give an
// empty text.
void NameUnderPointer(ImGuiContext& gui, ZEF::Entity* player, const InventoryGuiComponent& component)
{
    const InventoryGuiSettings& settings = GetInventoryGuiSettings();
    ZEF::EntityManager& manager = *GetInventoryGuiFrame().manager;
    // A player without controls uses no gamepad: the name follows the pointer all the same.
    const auto* controls = manager.GetFirstComponent<ControlsComponent>(player);
    if (component.mActive || IsEntityUsingJoystick(&manager, player)) {
        return;
    }
    // Without this check the fallback below would read the mouse position through a null controls
    // pointer.
    if (!settings.mouse_world && !controls) {
        return;
    }
    const kuvo::math::CVector2<float> mouse =
        settings.mouse_world ? settings.mouse_world() : controls->mMousePosition;
    // Leaves before both lookups, so neither entities nor materials are named where the fog hides
    // the point.
    if (settings.hidden_by_fog && settings.hidden_by_fog(mouse.x, mouse.y)) {
        return;
    }
    std::vector<ZEF::Entity*> found;
    const kuvo::math::CVector2<float> reach(kNameReach, kNameReach);
    // Searches a square of 32 by 32 world units centred on the pointer.
    manager.GetEntitiesWithComponentInBox<UIInfoComponent>(mouse - reach, mouse + reach, found);
    std::string text;
    // Distances are kept squared, which is enough for comparing. A position in the corner of the
    // square gives 256 + 256 = 512, far below this start value.
    float best = 999999.0f;
    for (ZEF::Entity* entity : found) {
        const kuvo::math::CVector2<float> d = entity->GetPosition() - mouse;
        const float distance = d.x * d.x + d.y * d.y;
        const auto* info = manager.GetFirstComponent<UIInfoComponent>(entity);
        // At equal distances the entity found first keeps its place.
        if (!info || distance >= best) {
            continue;
        }
        best = distance;
        // An entity's own name is a translation key; if it is empty the item's display name is
        // used. Should that be empty too, the text falls through to the material below, even if a
        // named entity stood farther away.
        text = info->name.empty() ? GetItemDisplayName(manager, entity) : GuiTranslate(info->name);
    }
    if (text.empty() && settings.material_name_at) {
        text = CapitaliseEveryWord(GuiTranslate(settings.material_name_at(mouse.x, mouse.y)));
    }
    if (!text.empty()) {
        gui.Text(251, 5.0f, 7.0f, text, ImGuiFlags::kFadeIn, kNameDepth, 1.0f, ImGuiFontRef{},
                 gui.GetTheme().text_colour);
    }
}

void HealthRow(ImGuiContext& gui, const DamageModelComponent& damage, int32_t platform_frame, float& bottom)
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const int32_t frame = GetGuiEnvironment().game_frame;
    const int32_t shown = HudHealthNumber(damage.hp, s.hp_multiplier);
    std::string fill = kHealthBar;
    std::string back = kBarBackground;
    // At low health one of the two images turns into the damage image, changing every 30 platform
    // frames: frames 0 to 29 colour the background, 30 to 59 the fill. With the default settings
    // the limit of 0.25 is 6.25 shown points.
    if (damage.hp < s.low_hp_threshold) {
        ((platform_frame / 30) % 2 == 1 ? fill : back) = kHealthDamageBar;
    }
    // The part lost by the last hit, in internal points: from 4 down to 3 gives 1 before scaling.
    // Healing beyond the earlier value would make it negative, hence the floor of 0.
    const float change = std::max(0.0f, damage.mHpBeforeLastDamage - damage.hp) * s.bars_scale;
    const float alpha = DamageFlashAlpha(frame - damage.mLastDamageFrame) * s.bars_scale;
    StatusRow row(gui, bottom);
    row.Number(257, std::to_string(shown));
    row.Icon(259, "data/ui_gfx/hud/health.png");
    row.Bar(damage.hp, damage.max_hp, change, alpha, 10.0f * s.bars_scale, 6.0f * s.bars_scale, fill,
            kHealthDamageBar, kHealthDamageBar, back);
    // The maximum is converted and cut to a whole number here: 4 internal points at the default
    // factor of 25 read as 100.
    row.End(Params("$hud_health", std::to_string(shown),
                   std::to_string(static_cast<int32_t>(damage.max_hp * s.hp_multiplier))));
}

void WandRows(ImGuiContext& gui, ZEF::EntityManager& manager, ZEF::Entity* player, float& bottom)
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    // The active item is asked for again instead of taken from the shared frame, because
    // DrawScreen may have changed it since the frame was prepared.
    const auto* inventory = manager.GetFirstComponent<Inventory2Component>(player);
    ZEF::Entity* active = inventory ? GetActiveItem(*inventory) : nullptr;
    const auto* ability =
        active ? manager.GetFirstComponentIncludingDisabled<AbilityComponent>(active) : nullptr;
    // An active item without an ability has neither mana nor reload, so both rows are left out.
    if (!ability) {
        return;
    }
    // A capacity of 0 hides the row and keeps the division below valid.
    if (ability->mana_max > 0.0f) {
        gui.LayoutAddVerticalOffset(s.stat_bar_extra_spacing);
        StatusRow row(gui, bottom);
        row.Icon(267, "data/ui_gfx/hud/mana.png");
        row.Bar(ability->mana / ability->mana_max, 1.0f, 0.0f, 0.0f, kSmallBarWidth, kSmallBarHeight,
                kManaBar, kFlyingBar, kFlyingBar, kBarBackground);
        row.End(Params("$hud_wand_mana", std::to_string(static_cast<int32_t>(ability->mana)),
                       std::to_string(static_cast<int32_t>(ability->mana_max))));
    }
    // The reload row exists only while frames are left; the first test also rules out a division
    // by zero.
    if (ability->reload_time_frames > 0 && ability->mReloadFramesLeft > 0) {
        gui.LayoutAddVerticalOffset(s.stat_bar_extra_spacing);
        StatusRow row(gui, bottom);
        row.Icon(271, "data/ui_gfx/hud/reload.png");
        // Shows the part already done, so the bar fills up: with 15 of 60 frames left it stands at
        // 0.75.
        row.Bar(1.0f - static_cast<float>(ability->mReloadFramesLeft) /
                           static_cast<float>(ability->reload_time_frames),
                1.0f, 0.0f, 0.0f, kSmallBarWidth, kSmallBarHeight, kReloadBar, kFlyingBar, kFlyingBar,
                kBarBackground);
        row.End(
            Params("$hud_wand_reload", FramesToSecondsText(static_cast<float>(ability->mReloadFramesLeft))));
    }
}

void GoldRow(ImGuiContext& gui, InventoryGuiComponent& component, const WalletComponent& wallet,
             float& bottom)
{
    // The shown amount is a counter kept in the component and stepped towards the wallet every
    // third game frame, so a large gain runs up visibly instead of jumping.
    if (GetGuiEnvironment().game_frame % 3 == 0) {
        component.wallet_money_target = StepMoneyCounter(component.wallet_money_target, wallet.money);
    }
    // Either the largest int or the wallet's own flag counts as infinite; the symbol then replaces
    // the number in both the row and its explanation.
    const bool infinite = wallet.money == kInfiniteMoney || wallet.mHasReachedInf;
    const std::string shown =
        infinite ? GuiTranslate("$infinity_symbol") : std::to_string(component.wallet_money_target);
    StatusRow row(gui, bottom);
    row.Number(275, shown);
    row.Icon(277, "data/ui_gfx/hud/money.png");
    row.Spacer(279);
    // The explanation gives the wallet's real amount, which can differ from the number in the row
    // while the counter is still catching up.
    row.End(Params("$hud_gold", infinite ? GuiTranslate("$infinity_symbol") : std::to_string(wallet.money)));
}

// The column's lowest edge.
float StatusColumn(ImGuiContext& gui, ZEF::Entity* player, InventoryGuiComponent& component, int32_t p)
{
    // Stays 0 when no row is drawn; otherwise the rows raise it to the lowest edge reached.
    float bottom = 0.0f;
    ZEF::EntityManager& manager = *GetInventoryGuiFrame().manager;
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    // The column hangs from the right edge, as its rows grow leftwards. By default the second
    // player's column starts at y 20 + 48 = 68.
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, gui.GetVirtualScreenSize().x + s.bars2_offset_x,
                    s.bars_pos_y + static_cast<float>(p) * s.coop_stat_bars_height, 2.0f, 2.0f);
    const auto* damage = manager.GetFirstComponent<DamageModelComponent>(player);
    // The air row appears only while some air is missing; with full lungs the column begins with
    // the health row.
    if (damage && damage->air_in_lungs_max > damage->air_in_lungs) {
        StatusRow row(gui, bottom);
        const kuvo::CColorFloat colour = gui.GetTheme().text_colour;
        const ImGuiWidgetResult label =
            gui.Text(253, 0.0f, -4.0f, "$hud_air_unit", kBesideCursor, 0.0f, 1.0f, ImGuiFontRef{}, colour);
        // The label is drawn directly and not through the row, so the lowest edge has to be raised
        // by hand; it belongs to neither the row's hover area nor its height.
        bottom = std::max(bottom, label.y + label.h);
        row.Bar(damage->air_in_lungs / damage->air_in_lungs_max, 1.0f, 0.0f, 0.0f, kSmallBarWidth,
                kSmallBarHeight, kManaBar, kManaBar, kFlyingBar, kBarBackground);
        row.End(Params(
            "$hud_air",
            std::to_string(static_cast<int32_t>(100.0f * damage->air_in_lungs / damage->air_in_lungs_max)),
            "100"));
        // This gap follows its row, unlike the others, because the health row below adds none of
        // its own.
        gui.LayoutAddVerticalOffset(s.stat_bar_extra_spacing);
    }
    if (damage) {
        HealthRow(gui, *damage, ReadGuiInput().frame, bottom);
    }
    const auto* character = manager.GetFirstComponent<CharacterDataComponent>(player);
    if (character && character->flying_needs_recharge) {
        gui.LayoutAddVerticalOffset(s.stat_bar_extra_spacing);
        const float fuel_max = character->fly_time_max.Get(GetGuiEnvironment().game_frame);
        // A maximum of 0 gives an empty bar instead of a division by zero.
        const float fuel = fuel_max > 0.0f ? character->mFlyingTimeLeft / fuel_max : 0.0f;
        StatusRow row(gui, bottom);
        row.Icon(263, "data/ui_gfx/hud/jetpack.png");
        row.Bar(fuel, 1.0f, 0.0f, 0.0f, kSmallBarWidth, kSmallBarHeight, kFlyingBar, kFlyingBar, kFlyingBar,
                kBarBackground);
        // The explanation is capped at 100 percent even if more flying time is left than the
        // current maximum.
        row.End(Params("$hud_jetpack", std::to_string(static_cast<int32_t>(100.0f * std::min(fuel, 1.0f))),
                       "100"));
    }
    WandRows(gui, manager, player, bottom);
    if (const auto* wallet = manager.GetFirstComponent<WalletComponent>(player)) {
        GoldRow(gui, component, *wallet, bottom);
    }
    // An unset service counts as no orbs, and the row is left out until at least one is found.
    const int32_t orbs = s.orbs_collected ? s.orbs_collected() : 0;
    if (orbs > 0) {
        gui.LayoutAddVerticalOffset(5.0f * s.stat_bar_extra_spacing);
        StatusRow row(gui, bottom);
        row.Number(281, std::to_string(orbs));
        row.Icon(283, "data/ui_gfx/hud/orbs.png");
        row.End(Params("$hud_orbs", std::to_string(orbs)));
    }
    gui.LayoutEnd();
    return bottom;
}

} // namespace

// Draws both parts of the HUD and returns the lowest edge of the status column, or 0 if nothing
// could be drawn. Without a player index service the player is placed as the first.
float DrawHud(ZEF::Entity* player, InventoryGuiComponent& component, ImGuiContext& gui,
              int32_t /*quick_slots*/, kuvo::math::CVector2<int> selected)
{
    if (!GetInventoryGuiFrame().manager || !player) {
        return 0.0f;
    }
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    const int32_t p = s.player_index ? s.player_index(player) : 0;
    gui.LayoutBegin(ImGuiLayoutKind::kVertical, s.bars_pos_x,
                    s.bars_pos_y + static_cast<float>(p) * s.coop_quick_inventory_height, 2.0f, 2.0f);
    // The quick bar sits in a layout of its own inside the vertical one, so its offset applies on
    // top of the place by player: by default y 20 for the first and 44 for the second.
    gui.LayoutBegin(ImGuiLayoutKind::kHorizontal, s.quickbar_offset_x, s.quickbar_offset_y, 2.0f, 2.0f);
    QuickInventory(gui, component, selected);
    // Drawn while the quick bar's layout is still open, so the name is placed relative to the
    // slots.
    NameUnderPointer(gui, player, component);
    gui.LayoutEnd();
    gui.LayoutEnd();
    return StatusColumn(gui, player, component, p);
}
