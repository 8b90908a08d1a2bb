/*
 * Turns the key and mouse button names of hand-written playback files into numbers. A key name is
 * first rewritten into SDL's spelling and then looked up by SDL, while button names are matched
 * against a local table. Both lookups ignore case and give -1 for unknown text. A separate mapping
 * gives the US-layout keycode of a scancode without asking SDL for the current layout.
 */
#include "zoru/desktop/input_names.h"

#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <array>
#include <cctype>
#include <string_view>
#include <utility>

namespace zoru {

namespace {
// SDL names that would clash with a separator of the file (or of the lists test scripts keep records
// in), and what a file writes instead.
constexpr std::array<std::pair<std::string_view, std::string_view>, 4> kRenamed = {{
    {",", "Comma"},
    {";", "Semicolon"},
    {"Keypad ,", "Keypad_Comma"},
    {"Keypad :", "Keypad_Colon"},
}};

// The index is the button number. Slot 0 stands for no button and is blank, so searches start at
// 1.
constexpr std::array<std::string_view, Mouse::BUTTON_COUNT> kButtonNames = {
    "", "left", "right", "middle", "wheel_up", "wheel_down"};

// Sizes are compared first because std::equal reads as many characters from b as a has. The casts
// matter because std::tolower is undefined for negative char values.
bool EqualsIgnoringCase(std::string_view a, std::string_view b)
{
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

// Returns an empty string for text that cannot be a key name. The table is searched first, since
// the last step would turn "Keypad_Comma" into "Keypad Comma" instead of "Keypad ,".
std::string WrittenToSdlName(const std::string& written)
{
    for (const auto& [sdl, name] : kRenamed) {
        if (EqualsIgnoringCase(written, name)) {
            return std::string(sdl);
        }
    }
    // "Digit7" becomes "7". "Digit10" has seven characters, so it falls through and is looked up
    // as an ordinary name.
    if (written.size() == 6 && EqualsIgnoringCase(written.substr(0, 5), "Digit") &&
        std::isdigit(static_cast<unsigned char>(written[5]))) {
        return written.substr(5);
    }
    // A bare digit is a scancode, never the digit key.
    if (written.empty() || std::isdigit(static_cast<unsigned char>(written[0]))) {
        return std::string();
    }
    std::string name = written;
    std::replace(name.begin(), name.end(), '_', ' ');
    return name;
}
} // namespace

int KeyFromName(const std::string& name)
{
    const std::string sdl_name = WrittenToSdlName(name);
    if (sdl_name.empty()) {
        return -1;
    }
    const SDL_Scancode scancode = SDL_GetScancodeFromName(sdl_name.c_str());
    return scancode == SDL_SCANCODE_UNKNOWN ? -1 : static_cast<int>(scancode);
}

int DefaultKeycode(int scancode)
{
    if (scancode >= SDL_SCANCODE_A && scancode <= SDL_SCANCODE_Z) {
        return 'a' + (scancode - SDL_SCANCODE_A);
    }
    // SDL numbers the digit row 1 to 9 and then 0, so 0 cannot join this range and sits in the
    // table below.
    if (scancode >= SDL_SCANCODE_1 && scancode <= SDL_SCANCODE_9) {
        return '1' + (scancode - SDL_SCANCODE_1);
    }
    // Keys whose SDL keycode is a character code rather than a marked scancode.
    static constexpr std::array<std::pair<int, int>, 19> kPrintable = {{
        {SDL_SCANCODE_0, SDLK_0},
        {SDL_SCANCODE_RETURN, SDLK_RETURN},
        {SDL_SCANCODE_ESCAPE, SDLK_ESCAPE},
        {SDL_SCANCODE_BACKSPACE, SDLK_BACKSPACE},
        {SDL_SCANCODE_TAB, SDLK_TAB},
        {SDL_SCANCODE_SPACE, SDLK_SPACE},
        {SDL_SCANCODE_MINUS, SDLK_MINUS},
        {SDL_SCANCODE_EQUALS, SDLK_EQUALS},
        {SDL_SCANCODE_LEFTBRACKET, SDLK_LEFTBRACKET},
        {SDL_SCANCODE_RIGHTBRACKET, SDLK_RIGHTBRACKET},
        {SDL_SCANCODE_BACKSLASH, SDLK_BACKSLASH},
        {SDL_SCANCODE_NONUSHASH, SDLK_HASH},
        {SDL_SCANCODE_SEMICOLON, SDLK_SEMICOLON},
        {SDL_SCANCODE_APOSTROPHE, SDLK_QUOTE},
        {SDL_SCANCODE_GRAVE, SDLK_BACKQUOTE},
        {SDL_SCANCODE_COMMA, SDLK_COMMA},
        {SDL_SCANCODE_PERIOD, SDLK_PERIOD},
        {SDL_SCANCODE_SLASH, SDLK_SLASH},
        {SDL_SCANCODE_DELETE, SDLK_DELETE},
    }};
    for (const auto& [code, key] : kPrintable) {
        if (code == scancode) {
            return key;
        }
    }
    // The remaining keys use their scancode with SDL's marker bit 30 set: F5, scancode 62, gives
    // 0x4000003E.
    return SDL_SCANCODE_TO_KEYCODE(scancode);
}

int MouseButtonFromName(const std::string& name)
{
    for (int button = 1; button < Mouse::BUTTON_COUNT; ++button) {
        if (EqualsIgnoringCase(name, kButtonNames[button])) {
            return button;
        }
    }
    return -1;
}

} // namespace zoru
