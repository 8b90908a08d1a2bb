#pragma once
// Names of keys and mouse buttons that playback files written by hand may use, so that a file reads as
// what the player does ("kd D", "md 10 20 left") rather than as SDL numbers.
//
// A key's name is SDL's scancode name with blanks written as '_' ("Left_Shift", "Escape", "F5");
// the digit row is "Digit0".."Digit9", and ",", ";", "Keypad ," and "Keypad :" are "Comma",
// "Semicolon", "Keypad_Comma" and "Keypad_Colon", because a bare number is a scancode and ',' and ':'
// separate a file's fields (';' a test script's list items). Names read without regard to case. Mouse
// buttons: "left", "right", "middle", "wheel_up", "wheel_down".

#include <string>

namespace zoru {

// The scancode of a key name, or -1 when the text names no key.
int KeyFromName(const std::string& name);
// The keycode the key gives on a US layout: what a key written without its keycode replays as.
int DefaultKeycode(int scancode);

// The button of a name, or -1.
int MouseButtonFromName(const std::string& name);

} // namespace zoru
