#pragma once
// zoru::VirtualGamepads: gamepads made in software for steered test runs. SDL adds each as a device of
// its own, so the platform's joysticks meet it as they meet a plugged-in controller (the device-added
// event, the reopening of every slot, the controller's buttons and axes read each frame). Nothing is
// made until a run asks for a pad. Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct _SDL_Joystick;

namespace zoru {

// Adds a software game controller with every button and axis to SDL and lets SDL read controllers while
// the window is in the background (a headless one always is); SDL's device index, or -1 when it refuses.
int AttachVirtualController(const char* name);

class VirtualGamepads
{
public:
    VirtualGamepads() = default;
    // Unplugs every pad still attached.
    ~VirtualGamepads();
    VirtualGamepads(const VirtualGamepads&) = delete;
    VirtualGamepads& operator=(const VirtualGamepads&) = delete;

    // Plugs in a game controller with every button and axis (SDL starts its sticks centred and its
    // triggers released); returns its pad number (SDL's instance id, 0 or more), or -1 when SDL refuses.
    std::int32_t Attach(const std::string& name);
    // Unplugs the pad; false for a pad that is not attached.
    bool Detach(std::int32_t pad);
    // Buttons and axes by SDL's controller names ("a", "start", "dpleft"; "leftx", "righttrigger").
    // False for an unknown pad or name. The platform reads the change in the frame after SDL took it
    // in.
    bool SetButton(std::int32_t pad, const std::string& button, bool down);
    // A stick axis from -1 (left, up) to 1; a trigger from 0 (released) to 1; clamped into range.
    bool SetAxis(std::int32_t pad, const std::string& axis, float value);

    // The raw axis value SDL is given: sticks scaled by 32767 (-1 gives -32768); a trigger's 0..1 over
    // the whole range, which SDL maps back onto the trigger's 0..32767.
    static std::int16_t RawAxis(bool trigger, float value);

private:
    struct Pad
    {
        std::int32_t instance_id;
        _SDL_Joystick* handle;
    };
    Pad* Find(std::int32_t pad);
    std::vector<Pad> mPads;
};

} // namespace zoru
