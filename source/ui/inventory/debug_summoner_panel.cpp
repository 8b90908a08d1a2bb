/*
 * Walks the cached action table and draws one cell per action, in table order, until the grid is
 * full. A clicked cell passes its action to AddCard, which checks for room, creates the card
 * entity, sets up its uses and slot, and moves it into the held item. The held item comes from the
 * shared inventory frame, which is also where the change is flagged.
 */
#include "ui/inventory/debug_summoner_panel.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/item_placement.h"
#include "components/items/inventory_gui_component.h"
#include "components/items/item_action_component.h"
#include "components/items/item_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "ui/imgui_context.h"
#include "ui/inventory/inventory_gui_frame.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_moves.h"
#include "ui/inventory/slot_grid.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace {

constexpr int32_t kColumns = 12;
constexpr int32_t kRows = 17;
constexpr uint64_t kTitleId = 303;
constexpr uint64_t kGridId = 305;
constexpr int kLeftShiftKey = 225;
constexpr int kRightShiftKey = 229;
constexpr const char* kCellImage = "data/ui_gfx/inventory_large/inventory_box.png";
constexpr const char* kCellHoverImage = "data/ui_gfx/inventory_large/inventory_box_highlight.png";

// The key query is an optional callback; without one, Shift counts as not held.
bool ShiftHeld()
{
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    return s.key_held && (s.key_held(kLeftShiftKey) || s.key_held(kRightShiftKey));
}

// A card of the action into the held item, placed after the cards it holds.
void AddCard(ZEF::EntityManager& manager, ZEF::Entity* held, const ConfigGunActionInfo& action)
{
    // Counted before the new card joins, because the slot further down is derived from this
    // number. Returning on a full item here means no card entity is created for nothing.
    const int count = CountItemChildren(manager, held);
    const int usable = GetInventoryCapacity(manager, held);
    if (count >= usable) {
        return;
    }
    // What the resource value exceeds the capacity by is taken off the card's slot: with a value
    // of 12, a capacity of 10 and 5 children, the card goes to slot 3.
    const int attached = GetEntityResourceValue(manager, held) - usable;
    logger << "Added " << action.action_name << "\n";
    ZEF::Entity* card = LoadItemActionEntity(manager, action.action_id, {0.0f, 0.0f});
    if (!card) {
        return;
    }
    SetItemComponentsEnabled(manager, card, true);
    if (auto* item = manager.GetFirstComponentIncludingDisabled<ItemComponent>(card)) {
        if (manager.GetFirstComponentIncludingDisabled<ItemActionComponent>(card)) {
            InitItemUidAndUses(manager, card);
            // Runs after InitItemUidAndUses, so it replaces a count of -1 left at that point with
            // the table's maximum; any other count is kept.
            if (item->uses_remaining == -1 && HasGunActionInfo(action.action_id)) {
                item->uses_remaining = action.action_max_uses;
            }
        }
        // Shift can only add the attachment: a card that loads already attached stays so without
        // it.
        item->permanently_attached = item->permanently_attached || ShiftHeld();
        item->inventory_slot.x = count - attached;
    }
    MoveItemIntoContainer(manager, held, card);
    // Reached only after a card was handed to the container; both early returns leave the flag as
    // it was.
    GetInventoryGuiFrame().wand_changed = true;
}

} // namespace

void DebugSummonerPanel(ZEF::EntityManager& manager, ZEF::Entity* owner,
                        const InventoryGuiComponent& component, ImGuiContext& gui)
{
    (void)owner;
    if (!component.mActive || !GetGuiEnvironment().debug_enabled) {
        return;
    }
    // Held by reference because the addresses of its entries serve as widget ids below; a copy
    // would give the cells new ids whenever it was rebuilt.
    const std::vector<ConfigGunActionInfo>& actions = GetCachedGunActionInfos();
    if (actions.empty()) {
        return;
    }
    const InventoryGuiSettings& s = GetInventoryGuiSettings();
    gui.Text(kTitleId, s.debug_panel_x, s.debug_panel_y - 10.0f, "MAGICAL MATERIA SUMMONER", 0, 0.0f, 1.0f,
             ImGuiFontRef{}, gui.GetTheme().text_colour);
    SlotGrid grid(gui, kGridId, s.debug_panel_x, s.debug_panel_y, kCellImage, kCellHoverImage, kColumns,
                  kRows, 0, {-1, -1}, [](ImGuiWidget*) { return false; });
    ZEF::Entity* held = GetInventoryGuiFrame().active_item;
    // The grid has 12 x 17 = 204 cells; actions beyond that are not drawn.
    const size_t shown = std::min(actions.size(), static_cast<size_t>(kColumns * kRows));
    for (size_t i = 0; i < shown; ++i) {
        const ConfigGunActionInfo& action = actions[i];
        // Fills row by row: action 25 lands in column 1 of row 2, both counted from 0.
        GuiCell slot{static_cast<int>(i) % kColumns, static_cast<int>(i) / kColumns};
        const ImGuiWidgetResult cell =
            gui.ItemSlotFile(reinterpret_cast<uintptr_t>(&action), grid.Cells().x, grid.Cells().y,
                             action.action_sprite_filename, "", &slot, ImGuiFlags::kSlotSnaps, 0.0f, 0,
                             nullptr, false, 0, 0, 0xffffffffu);
        // The cells are drawn even with no item held; a click then does nothing.
        if (cell.clicked && held) {
            AddCard(manager, held, action);
        }
    }
}
