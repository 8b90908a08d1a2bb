/*
 * Fills two shared tables, the inventory GUI settings and the item context, with small functions
 * through which the interface and the item systems ask about the world, the platform and the
 * players. InstallInventoryGui stores these functions, and they look up the world, the entity
 * manager or the platform when called, so a replaced world is picked up without a new install.
 * RefreshInventoryGuiSettings copies plain values instead, and has to run again before a changed
 * tunable, language or key binding shows. Both also write into the item context that
 * InstallItemContext fills.
 */
#include "game/application/room_wiring/inventory_gui_install.h"

#include "component_framework/entity_manager_templates.h"
#include "components/world_props/world_state_component.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/item_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/files/world_sim.h"
#include "grid/world/grid_world.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "render/post_fx.h"
#include "ui/inventory/inventory_gui_settings.h"
#include "ui/inventory/inventory_gui_system.h"
#include "ui/inventory/item_tooltip.h"
#include "ui/inventory/new_wand_menu.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <cctype>

namespace {

// The fog of war's byte where a point is hidden entirely.
constexpr float kFullyHidden = 255.0f;

// Counts the list on the first entity tagged "world_state"; further entities with the tag are not
// looked at. Without a manager, a tagged entity or the component the answer is 0.
int32_t OrbsCollected()
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    const std::vector<ZEF::Entity*>* tagged = manager ? manager->GetEntitiesWithTag("world_state") : nullptr;
    if (!tagged || tagged->empty()) {
        return 0;
    }
    const auto* state = manager->GetFirstComponent<WorldStateComponent>(tagged->front());
    return state ? static_cast<int32_t>(state->orbs_found_thisrun.size()) : 0;
}

// The coordinates lose their fraction, so (12.9, 40.2) reads cell (12, 40). The lookup yields a
// pointer to a cell pointer, and either may be null; both cases give an empty name, as does a cell
// without data.
std::string MaterialNameAt(float x, float y)
{
    GameWorld* world = GetGameWorld();
    GridChunkMap* map = world ? world->GetGridWorld().GetChunkMap() : nullptr;
    grid::ICell* const* slot = map ? map->GetWorldCell(static_cast<int>(x), static_cast<int>(y)) : nullptr;
    const grid::CellData* material = slot && *slot ? (*slot)->GetCellData() : nullptr;
    return material ? material->ui_name : "";
}

// Built anew on each call, so a changed binding shows at once. A connected gamepad wins over the
// keyboard. A key named "tab" gives "[TAB]"; without the game's config the fallback "i" gives
// "[I]". The keyboard branch needs the platform to exist.
std::string InventoryKeyLabel()
{
    if (IsAnyGamepadConnected()) {
        return "[SELECT]";
    }
    auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    std::string name = config ? config->keyboard_controls.key_inventory.primary_name : "i";
    // The character is taken as unsigned because toupper is undefined for negative values, which a
    // plain char may hold for bytes above 127.
    std::transform(name.begin(), name.end(), name.begin(), [](unsigned char c) { return std::toupper(c); });
    return "[" + name + "]";
}

// True as soon as one tagged player has the screen open, so with several players a single open
// inventory is enough. The manager is dereferenced only when the player list was found, which
// implies that it exists.
bool AnyInventoryScreenOpen()
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    const std::vector<ZEF::Entity*>* players = manager ? manager->GetEntitiesWithTag("player_unit") : nullptr;
    return players && std::any_of(players->begin(), players->end(), [&](ZEF::Entity* player) {
               return IsInventoryScreenOpen(*manager, player);
           });
}

// Gathers what is needed to relate world positions to the screen. Without a world or a platform
// the matching fields keep the defaults of ItemScreenView, so a caller still gets a complete
// struct.
ItemScreenView ItemScreen()
{
    ItemScreenView view;
    if (GameWorld* world = GetGameWorld()) {
        view.camera_x = world->GetCameraPos().x;
        view.camera_y = world->GetCameraPos().y;
    }
    view.virtual_width = static_cast<float>(VIRTUAL_RESOLUTION_X);
    view.virtual_height = static_cast<float>(VIRTUAL_RESOLUTION_Y);
    if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
        view.internal_width = platform->GetInternalWidth();
        view.internal_height = platform->GetInternalHeight();
    }
    return view;
}

} // namespace

void InstallInventoryGui()
{
    RegisterInventoryGuiSystem();
    InventoryGuiSettings& settings = GetInventoryGuiSettings();
    settings.orbs_collected = OrbsCollected;
    settings.material_name_at = MaterialNameAt;
    settings.mouse_world = GetDebugMouseWorld;
    // Only a sample of 255 or more hides the point: 254 still counts as visible. Without a world
    // nothing is hidden.
    settings.hidden_by_fog = [](float x, float y) {
        GameWorld* world = GetGameWorld();
        return world && world->GetWorldSim().SampleAt({x, y}) >= kFullyHidden;
    };
    settings.set_world_overlay_alpha = [](float alpha) {
        // Remembers the previous alpha so that the end of a fade is written too. After 0.5 a call
        // with 0 still passes the test through the old value and clears the overlay; the next 0
        // finds both values at 0 and leaves the colour alone.
        static float last = 0.0f;
        GameWorld* world = GetGameWorld();
        render::PostFx* post_fx = world ? world->GetPostFx() : nullptr;
        // Only while the screen darkens or clears, so the menus' own tint is left alone otherwise.
        if (post_fx && (alpha > 0.001f || last > 0.001f)) {
            post_fx->GetParams().ui_overlay_color = {0.0f, 0.0f, 0.0f, alpha};
        }
        last = alpha;
    };
    settings.key_held = [](int32_t key) {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
        return keyboard && keyboard->IsKeyDown(key);
    };
    settings.inventory_key_label = InventoryKeyLabel;
    // The item context is read at call time, so it does not matter whether InstallItemContext has
    // run before this; until it has, the label is "[E]".
    settings.interact_key_label = [] {
        return GetItemContext().interact_key_text ? GetItemContext().interact_key_text() : "[E]";
    };
    settings.cancel_key_label = [] { return std::string(IsAnyGamepadConnected() ? "[START]" : "[ESC]"); };
    settings.gamepad_connected = IsAnyGamepadConnected;
    // Touches the NEW_WAND_CHOICE reason alone, so opening and closing the wand choice must come
    // in pairs for the pause to end.
    settings.set_wand_choice_pause = [](bool paused) {
        GamePause pause = GetGamePause();
        if (paused) {
            pause.SetFlag(PAUSE_REASON::NEW_WAND_CHOICE);
        } else {
            pause.ClearFlag(PAUSE_REASON::NEW_WAND_CHOICE);
        }
    };
    ItemContext& items = GetItemContext();
    // InstallItemContext sets this same member to its own plain hint line, so whichever install
    // runs later decides how hints are drawn. This one needs a live entity manager when called.
    items.show_interaction_hint = [](ZEF::Entity* holder, const std::string& text, bool while_inventory_open,
                                     const ItemHintColour& colour) {
        return ShowInteractionHint(*GetGlobalEntityManager(), holder, text, while_inventory_open,
                                   kuvo::CColorFloat(colour.r, colour.g, colour.b, colour.a));
    };
    items.open_new_wand_pick_menu = [](ZEF::Entity* picker, ZEF::Entity* wand) {
        OpenNewWandPickMenu(*GetGlobalEntityManager(), picker, wand);
    };
    items.screen_view = ItemScreen;
    items.draw_item_info_box = [](ZEF::Entity* picker, ZEF::Entity* item, float x, float y, float dx,
                                  float dy) {
        DrawItemStandOverInfoBox(*GetGlobalEntityManager(), picker, item, {x, y}, {dx, dy});
    };

    // Escape closes an open inventory screen without opening the pause menu behind it.
    GameScreenHooks screens = GetGameScreenHooks();
    // Changed on a copy that is then handed back whole, so the other screen hooks keep what was
    // installed before.
    screens.inventory_open = AnyInventoryScreenOpen;
    SetGameScreenHooks(screens);
    items.inventory_screen_open = AnyInventoryScreenOpen;
}

// Overwrites the values on each call, so a setting changed directly in the struct lasts only until
// the next refresh. The platform must exist by then.
void RefreshInventoryGuiSettings()
{
    InventoryGuiSettings& s = GetInventoryGuiSettings();
    s.icon_size = INVENTORY_ICON_SIZE;
    s.always_visible = INVENTORY_GUI_ALWAYS_VISIBLE;
    s.bars_scale = UI_BARS_SCALE;
    s.bars_pos_x = UI_BARS_POS_X;
    s.bars_pos_y = UI_BARS_POS_Y;
    s.bars2_offset_x = UI_BARS2_OFFSET_X;
    s.full_stats_pos_y = UI_PLAYER_FULL_STATS_POS_Y;
    s.coop_quick_inventory_height = UI_COOP_QUICK_INVENTORY_HEIGHT;
    s.coop_stat_bars_height = UI_COOP_STAT_BARS_HEIGHT;
    s.quickbar_offset_x = UI_QUICKBAR_OFFSET_X;
    s.quickbar_offset_y = UI_QUICKBAR_OFFSET_Y;
    s.stat_bar_icon_offset_y = UI_STAT_BAR_ICON_OFFSET_Y;
    s.stat_bar_text_offset_x = UI_STAT_BAR_TEXT_OFFSET_X;
    s.stat_bar_text_offset_y = UI_STAT_BAR_TEXT_OFFSET_Y;
    s.stat_bar_extra_spacing = UI_STAT_BAR_EXTRA_SPACING;
    s.low_hp_threshold = UI_LOW_HP_THRESHOLD;
    s.hp_multiplier = GUI_HP_MULTIPLIER;
    s.background_x = UI_INVENTORY_BACKGROUND_POSITION_X;
    s.background_y = UI_INVENTORY_BACKGROUND_POSITION_Y;
    s.full_inventory_offset_x = UI_FULL_INVENTORY_OFFSET_X;
    s.card_symbol_unlocks = DESIGN_CARD_SYMBOL_UNLOCKS;
    s.orbs_total = NUM_ORBS_TOTAL;
    // These offsets belong to the current language, so a language switch reaches the layout with
    // the next refresh.
    const auto& language = GetTranslations().GetCurrentLanguage();
    s.wand_info_offset1 = language.ui_wand_info_offset1;
    s.wand_info_offset2 = language.ui_wand_info_offset2;
    s.action_info_offset2 = language.ui_action_info_offset2;
    auto* config = dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
    s.icons_always_clickable = config && config->ui_inventory_icons_always_clickable;
    s.wand_slots_consumed = DESIGN_WAND_SLOTS_ARE_CONSUMED;
    s.debug_panel_x = INVENTORY_DEBUG_X;
    s.debug_panel_y = INVENTORY_DEBUG_Y;
    // ClearItemContext resets these two with the rest of the context; the next refresh puts them
    // back.
    GetItemContext().tunables.info_box_offset_x = UI_ITEM_STAND_OVER_INFO_BOX_OFFSET_X;
    GetItemContext().tunables.info_box_offset_y = UI_ITEM_STAND_OVER_INFO_BOX_OFFSET_Y;
    // Without the game's config the quick-slot keys stay as they were, while
    // icons_always_clickable above falls to false.
    if (config) {
        const KeyBindingsConfig& keys = config->keyboard_controls;
        // The bindings are separate members, so the pointers give the loop an index: entry 0 is
        // slot 1 and entry 7 is slot 8. For each slot, column 0 takes the primary key and column 1
        // the secondary.
        const KeyBinding* slots[8] = {&keys.key_item_slot1, &keys.key_item_slot2, &keys.key_item_slot3,
                                      &keys.key_item_slot4, &keys.key_item_slot5, &keys.key_item_slot6,
                                      &keys.key_item_slot7, &keys.key_item_slot8};
        for (int i = 0; i < 8; ++i) {
            s.quick_slot_keys[i][0] = slots[i]->primary;
            s.quick_slot_keys[i][1] = slots[i]->secondary;
        }
    }
}
