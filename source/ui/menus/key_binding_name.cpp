/*
 * Turns a binding into text to show, taking mouse names from a fixed table and key names from the
 * platform, with "Unknown" where neither gives one.
 */
#include "ui/menus/key_binding_name.h"

#include "zoru/iplatform.h"

namespace {

struct MouseName
{
    int code;
    const char* text;
};

constexpr MouseName kMouseNames[] = {{-1, "Mouse left"},
                                     {-2, "Mouse right"},
                                     {-4, "Mouse middle"},
                                     {-8, "Mouse wheel up"},
                                     {-16, "Mouse wheel down"}};

} // namespace

std::string KeyBindingName(int code, int keycode)
{
    const std::string unknown = "Unknown";
    // The sign picks the path: -4 gives "Mouse middle" and an unlisted -32 gives "Unknown", while
    // from 0 up only keycode is looked up.
    if (code < 0) {
        for (const MouseName& entry : kMouseNames) {
            if (entry.code == code) {
                return entry.text;
            }
        }
        return unknown;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform) {
        return unknown;
    }
    const std::string name = platform->GetKeyName(keycode);
    return name.empty() ? unknown : name;
}
