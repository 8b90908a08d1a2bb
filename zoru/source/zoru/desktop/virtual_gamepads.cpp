/*
 * Plugs software controllers into SDL and moves their controls by name. Attach opens a handle and
 * records it under SDL's instance id, which callers then use as the pad number; SetButton and
 * SetAxis look the handle up and pass the new state to SDL. Detach closes the handle before it
 * removes the device.
 */
#include "zoru/desktop/virtual_gamepads.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace zoru {

namespace {

// The current device index of an attached pad: indices move down as earlier devices go.
int DeviceIndexOf(std::int32_t instance_id)
{
    for (int i = 0; i < SDL_NumJoysticks(); ++i) {
        if (SDL_JoystickGetDeviceInstanceID(i) == instance_id) {
            return i;
        }
    }
    return -1;
}

bool IsTrigger(SDL_GameControllerAxis axis)
{
    return axis == SDL_CONTROLLER_AXIS_TRIGGERLEFT || axis == SDL_CONTROLLER_AXIS_TRIGGERRIGHT;
}

} // namespace

VirtualGamepads::~VirtualGamepads()
{
    // Detach erases the entry even when SDL fails to remove the device, so this loop always ends.
    while (!mPads.empty()) {
        Detach(mPads.back().instance_id);
    }
}

// Trigger 0 gives -32768, 0.5 gives -1 (from -0.5, rounded away from zero) and 1 gives 32767.
// Stick 0.5 gives 16384. The value must not be NaN, which clamp would let through; SetAxis rejects
// it beforehand.
std::int16_t VirtualGamepads::RawAxis(bool trigger, float value)
{
    if (trigger) {
        const float pressed = std::clamp(value, 0.0f, 1.0f);
        return static_cast<std::int16_t>(std::lround(pressed * 65535.0f - 32768.0f));
    }
    const float stick = std::clamp(value, -1.0f, 1.0f);
    // Scaling alone would give -32767 here, one short of the full range.
    return stick <= -1.0f ? static_cast<std::int16_t>(-32768)
                          : static_cast<std::int16_t>(std::lround(stick * 32767.0f));
}

int AttachVirtualController(const char* name)
{
    // The hint applies to SDL as a whole and stays set after the pad is gone.
    SDL_SetHint(SDL_HINT_JOYSTICK_ALLOW_BACKGROUND_EVENTS, "1");
    SDL_VirtualJoystickDesc desc{};
    desc.version = SDL_VIRTUAL_JOYSTICK_DESC_VERSION;
    desc.type = SDL_JOYSTICK_TYPE_GAMECONTROLLER;
    desc.naxes = SDL_CONTROLLER_AXIS_MAX;
    desc.nbuttons = SDL_CONTROLLER_BUTTON_MAX;
    // Every control present, so that SDL maps joystick button n to controller button n.
    desc.button_mask = (1u << SDL_CONTROLLER_BUTTON_MAX) - 1u;
    // One bit per axis: six axes give (1 << 6) - 1 = 0x3F.
    desc.axis_mask = (1u << SDL_CONTROLLER_AXIS_MAX) - 1u;
    desc.name = name;
    return SDL_JoystickAttachVirtualEx(&desc);
}

std::int32_t VirtualGamepads::Attach(const std::string& name)
{
    const int index = AttachVirtualController(name.c_str());
    if (index < 0) {
        return -1;
    }
    // A handle of our own moves the controls; the platform's joystick opens the device separately.
    SDL_Joystick* handle = SDL_JoystickOpen(index);
    if (handle == nullptr) {
        // Without a handle no entry is kept, so Detach could not remove this device later.
        SDL_JoystickDetachVirtual(index);
        return -1;
    }
    const std::int32_t instance_id = SDL_JoystickInstanceID(handle);
    mPads.push_back({instance_id, handle});
    return instance_id;
}

bool VirtualGamepads::Detach(std::int32_t pad)
{
    const auto it = std::find_if(mPads.begin(), mPads.end(),
                                 [pad](const Pad& entry) { return entry.instance_id == pad; });
    if (it == mPads.end()) {
        return false;
    }
    SDL_JoystickClose(it->handle);
    // Looked up now rather than stored at Attach, since removing another device may have shifted
    // the index.
    const int index = DeviceIndexOf(pad);
    mPads.erase(it);
    return index >= 0 && SDL_JoystickDetachVirtual(index) == 0;
}

// The pointer holds only until the next Attach or Detach, which may move the vector's entries.
VirtualGamepads::Pad* VirtualGamepads::Find(std::int32_t pad)
{
    for (Pad& entry : mPads) {
        if (entry.instance_id == pad) {
            return &entry;
        }
    }
    return nullptr;
}

bool VirtualGamepads::SetButton(std::int32_t pad, const std::string& button, bool down)
{
    Pad* entry = Find(pad);
    const SDL_GameControllerButton id = SDL_GameControllerGetButtonFromString(button.c_str());
    if (entry == nullptr || id == SDL_CONTROLLER_BUTTON_INVALID) {
        return false;
    }
    // The controller button id serves directly as the joystick button number, which relies on the
    // full button mask set in AttachVirtualController.
    return SDL_JoystickSetVirtualButton(entry->handle, id, down ? 1 : 0) == 0;
}

bool VirtualGamepads::SetAxis(std::int32_t pad, const std::string& axis, float value)
{
    Pad* entry = Find(pad);
    const SDL_GameControllerAxis id = SDL_GameControllerGetAxisFromString(axis.c_str());
    if (entry == nullptr || id == SDL_CONTROLLER_AXIS_INVALID || !std::isfinite(value)) {
        return false;
    }
    return SDL_JoystickSetVirtualAxis(entry->handle, id, RawAxis(IsTrigger(id), value)) == 0;
}

} // namespace zoru
