#pragma once
// The player's 24 actions bound to inputs: one KeyBindingsConfig for keyboard and mouse (the element
// "KeyboardControls" of the configuration) and one for the gamepad ("GamepadControls").
//
// Input codes: a positive keyboard code is an SDL scancode; -1 left mouse button, -2 right, -8 wheel up,
// -16 wheel down; 0 binds nothing. Gamepad codes are the joystick layer's button numbers, without names.

#include <string>

namespace kuvo {
class CXmlArchive;
}

struct KeyBinding
{
    int primary = 0;
    int secondary = 0;
    std::string primary_name;
    std::string secondary_name;
};

// The actions in record order (which is also the attribute order of each group in a file).
#define TOLVEK_KEY_BINDINGS(X)                                                                               \
    X(key_up)                                                                                                \
    X(key_down)                                                                                              \
    X(key_left)                                                                                              \
    X(key_right)                                                                                             \
    X(key_use_wand)                                                                                          \
    X(key_spray_flask)                                                                                       \
    X(key_throw)                                                                                             \
    X(key_kick)                                                                                              \
    X(key_inventory)                                                                                         \
    X(key_interact)                                                                                          \
    X(key_drop_item)                                                                                         \
    X(key_item_next)                                                                                         \
    X(key_item_prev)                                                                                         \
    X(key_item_slot1)                                                                                        \
    X(key_item_slot2)                                                                                        \
    X(key_item_slot3)                                                                                        \
    X(key_item_slot4)                                                                                        \
    X(key_item_slot5)                                                                                        \
    X(key_item_slot6)                                                                                        \
    X(key_item_slot7)                                                                                        \
    X(key_item_slot8)                                                                                        \
    X(key_item_slot9)                                                                                        \
    X(key_item_slot10)                                                                                       \
    X(key_replayedit_open)

class KeyBindingsConfig
{
public:
    // The keyboard defaults (true) or the gamepad defaults (false).
    explicit KeyBindingsConfig(bool keyboard);

#define TOLVEK_IMPL_DECLARE_KEY_BINDING(NAME) KeyBinding NAME;
    TOLVEK_KEY_BINDINGS(TOLVEK_IMPL_DECLARE_KEY_BINDING)
#undef TOLVEK_IMPL_DECLARE_KEY_BINDING
    float gamepad_analog_sticks_threshold = 0.5f;
    float gamepad_analog_buttons_threshold = 0.25f;

    // The attributes of one bindings element: every ".primary", every ".secondary", the two thresholds,
    // then ".primary_name" and ".secondary_name" of every action but key_drop_item (whose names are
    // never stored). Reading takes only the attributes present.
    void Visit(kuvo::CXmlArchive* archive);
    void XmlSerialize(kuvo::CXmlArchive* archive)
    {
        Visit(archive);
    }
};
