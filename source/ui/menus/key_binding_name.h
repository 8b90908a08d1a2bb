#pragma once
// The text the controls menu shows for a binding: mouse buttons by a fixed table, keys by the
// platform's key names. Binding codes: a positive code is a keyboard scancode, a negative one a mouse
// button (-1 left, -2 right, -4 middle, -8 wheel up, -16 wheel down).

#include <string>

// "Unknown" for a negative code outside the table, for a key the platform has no name for, and when no
// platform runs. `keycode` is the key code the platform names (the scancode's key).
std::string KeyBindingName(int code, int keycode);
