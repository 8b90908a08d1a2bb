/*
 * Fills a set of bindings with its keyboard or gamepad defaults and moves it to and from XML
 * attributes. The macro list of actions becomes a table of names and member pointers, and one
 * template walks that table once per field, so a new action in the list is stored without further
 * code. Defaults are assigned separately, and an action left out there stays unbound.
 */
#include "persistence/key_bindings.h"

#include "persistence/xml_attribute.h"

#include <array>
#include <cstring>
#include <type_traits>

namespace {

// Pairs an action's attribute name with the member it refers to; the pointer is to a member, so
// one table serves any KeyBindingsConfig object.
struct NamedBinding
{
    const char* name;
    KeyBinding KeyBindingsConfig::*binding;
};

constexpr std::array kBindings = {
#define TOLVEK_IMPL_NAME_KEY_BINDING(NAME) NamedBinding{#NAME, &KeyBindingsConfig::NAME},
    TOLVEK_KEY_BINDINGS(TOLVEK_IMPL_NAME_KEY_BINDING)
#undef TOLVEK_IMPL_NAME_KEY_BINDING
};

// The codes a binding may hold: the keyboard's scancodes (0 to 511), the gamepad's buttons among them,
// and the mouse buttons and wheel as negative bits (down to -128).
constexpr SettingLimit kKeyCodes{-128, 511};
// An analog stick or trigger counts as pressed past this share of its travel.
constexpr SettingLimit kThresholds{0, 1};

// Replaces the whole binding, names included, so an omitted secondary input resets to code 0 and
// an empty name.
void Bind(KeyBinding& binding, int primary, const char* primary_name, int secondary = 0,
          const char* secondary_name = "")
{
    binding = KeyBinding{primary, secondary, primary_name, secondary_name};
}

// key_drop_item is not assigned here and so keeps code 0, which binds nothing.
void SetKeyboardDefaults(KeyBindingsConfig& c)
{
    Bind(c.key_up, 26, "w", 44, "space");
    Bind(c.key_down, 22, "s");
    Bind(c.key_left, 4, "a");
    Bind(c.key_right, 7, "d");
    Bind(c.key_use_wand, -1, "mouse left");
    Bind(c.key_spray_flask, -2, "mouse right");
    Bind(c.key_throw, -1, "mouse left");
    Bind(c.key_kick, 9, "f");
    Bind(c.key_inventory, 12, "i", 43, "TAB");
    Bind(c.key_interact, 8, "e");
    Bind(c.key_item_next, -16, "mouse wheel down");
    Bind(c.key_item_prev, -8, "mouse wheel up");
    KeyBinding* slots[] = {&c.key_item_slot1, &c.key_item_slot2, &c.key_item_slot3, &c.key_item_slot4,
                           &c.key_item_slot5, &c.key_item_slot6, &c.key_item_slot7, &c.key_item_slot8,
                           &c.key_item_slot9, &c.key_item_slot10};
    const char* digits[] = {"1", "2", "3", "4", "5", "6", "7", "8", "9", "0"};
    for (int i = 0; i < 10; ++i) {
        // The scancodes of the digit row run on from "1" to "9" and then "0": slot 1 gets 30, slot
        // 9 gets 38 and slot 10, on key "0", gets 39.
        Bind(*slots[i], 30 + i, digits[i]);
    }
    Bind(c.key_replayedit_open, 68, "F11");
}

// The ten item slots stay unbound on a gamepad, where key_item_next and key_item_prev step through
// the items. Some buttons serve two actions, such as 48 for both key_use_wand and key_throw.
void SetGamepadDefaults(KeyBindingsConfig& c)
{
    Bind(c.key_up, 47, "");
    Bind(c.key_down, 42, "");
    Bind(c.key_left, 39, "");
    Bind(c.key_right, 40, "");
    Bind(c.key_use_wand, 48, "");
    Bind(c.key_spray_flask, 26, "");
    Bind(c.key_throw, 48, "");
    Bind(c.key_kick, 24, "", 17, "");
    Bind(c.key_inventory, 16, "");
    Bind(c.key_interact, 23, "");
    Bind(c.key_drop_item, 25, "");
    Bind(c.key_item_next, 20, "");
    Bind(c.key_item_prev, 19, "");
    Bind(c.key_replayedit_open, 25, "");
}

// Handles one field of every action per call. The member pointer selects the field, and the suffix
// completes the attribute name: "key_up" with ".primary" gives "key_up.primary".
template <typename F>
void VisitField(kuvo::CXmlArchive* archive, KeyBindingsConfig& c, F KeyBinding::*field, const char* suffix,
                bool skip_drop_item)
{
    for (const NamedBinding& entry : kBindings) {
        if (skip_drop_item && std::strcmp(entry.name, "key_drop_item") == 0) {
            continue;
        }
        // Decided at compile time by the field's type: codes are held to kKeyCodes, while names
        // are strings and have no range.
        if constexpr (std::is_same_v<F, int>) {
            PersistLimitedMember(archive, (c.*entry.binding).*field, std::string(entry.name) + suffix,
                                 &kKeyCodes);
        } else {
            PersistMember(archive, (c.*entry.binding).*field, std::string(entry.name) + suffix);
        }
    }
}

} // namespace

KeyBindingsConfig::KeyBindingsConfig(bool keyboard)
{
    if (keyboard) {
        SetKeyboardDefaults(*this);
    } else {
        SetGamepadDefaults(*this);
    }
}

void KeyBindingsConfig::Visit(kuvo::CXmlArchive* archive)
{
    if (archive == nullptr || (!archive->IsReading() && !archive->IsWriting())) {
        return;
    }
    // The order of these calls is the order of the attribute groups in a written file.
    VisitField(archive, *this, &KeyBinding::primary, ".primary", false);
    VisitField(archive, *this, &KeyBinding::secondary, ".secondary", false);
    PersistLimitedMember(archive, gamepad_analog_sticks_threshold, "gamepad_analog_sticks_threshold",
                         &kThresholds);
    PersistLimitedMember(archive, gamepad_analog_buttons_threshold, "gamepad_analog_buttons_threshold",
                         &kThresholds);
    VisitField(archive, *this, &KeyBinding::primary_name, ".primary_name", true);
    VisitField(archive, *this, &KeyBinding::secondary_name, ".secondary_name", true);
}
