#pragma once
// What the inventory interface reads of the layers beside and above it: the tunables and user options
// it draws by, and the few services of the game (the orbs found, the names of materials, the world's
// darkening, the pause of the wand choice screen). The game refreshes the values every frame and
// installs the services at start; the defaults are the tunables' own, so the interface works alone in
// tests, where an unset service answers neutrally. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>
#include <functional>
#include <string>

namespace ZEF {
class Entity;
}

struct InventoryGuiSettings
{
    // [SECTION] Tunables (GUI units unless stated)
    int32_t icon_size = 24;
    bool always_visible = true;
    float bars_scale = 1.0f;
    float bars_pos_x = 20.0f;
    float bars_pos_y = 20.0f;
    float bars2_offset_x = -20.0f;
    float full_stats_pos_y = 20.0f; // the effect-icon column's top
    float coop_quick_inventory_height = 24.0f;
    float coop_stat_bars_height = 48.0f;
    float quickbar_offset_x = 0.0f;
    float quickbar_offset_y = 0.0f;
    float stat_bar_icon_offset_y = 0.0f;
    float stat_bar_text_offset_x = 10.0f;
    float stat_bar_text_offset_y = 0.0f;
    float stat_bar_extra_spacing = 1.0f;
    float low_hp_threshold = 0.25f; // internal hit points
    float hp_multiplier = 25.0f;    // internal hit points to shown ones
    float background_x = 0.0f;
    float background_y = 0.0f;
    float full_inventory_offset_x = 200.0f;
    bool card_symbol_unlocks = true;
    int32_t orbs_total = 10;
    // The language's label columns: of a wand box, of a wand's item box, of any other item box.
    float wand_info_offset1 = 0.0f;
    float wand_info_offset2 = 0.0f;
    float action_info_offset2 = 0.0f;
    bool icons_always_clickable = false;
    float debug_panel_x = 3.0f; // the debug spell panel's grid
    float debug_panel_y = 3.0f;
    bool wand_slots_consumed = false; // wands show their slots' durability
    // The keyboard's quick-slot keys (scancodes, 0 none): slots 1 to 4 for wands, 5 to 8 for the rest;
    // the primary key first. The defaults are the number keys 1 to 8.
    int32_t quick_slot_keys[8][2] = {{30, 0}, {31, 0}, {32, 0}, {33, 0}, {34, 0}, {35, 0}, {36, 0}, {37, 0}};

    // [SECTION] Services
    std::function<int32_t()> orbs_collected;
    // The player's place among the players, 0 for the first.
    std::function<int32_t(ZEF::Entity*)> player_index;
    // The world behind the interface darkens by this alpha (0 clear).
    std::function<void(float alpha)> set_world_overlay_alpha;
    // Whether a keyboard key (a scancode) is held.
    std::function<bool(int32_t key)> key_held;
    // The inventory key's label for hints ("[I]", "[SELECT]" with a gamepad).
    std::function<std::string()> inventory_key_label;
    // The interaction and cancel keys' labels ("[E]", "[ESC]"; "[A]", "[START]" with a gamepad).
    std::function<std::string()> interact_key_label;
    std::function<std::string()> cancel_key_label;
    std::function<bool()> gamepad_connected;
    // Sets or clears the pause of the wand choice screen.
    std::function<void(bool paused)> set_wand_choice_pause;
    // The material name of the cell at a world point; empty for air or no world.
    std::function<std::string(float x, float y)> material_name_at;
    // Whether the fog of war hides a world point entirely.
    std::function<bool(float x, float y)> hidden_by_fog;
    // The pointer's world position; unset: the player's controls' mouse position.
    std::function<kuvo::math::CVector2<float>()> mouse_world;
};

InventoryGuiSettings& GetInventoryGuiSettings();
