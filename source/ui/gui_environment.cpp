/*
 * Gives the GUI one shared GuiEnvironment record and the functions that read input, translate text
 * and play sounds through it. Input and key reads prefer a function installed in the record and
 * otherwise ask the running platform; translation and sound have no such fallback, so they return
 * the text as given or stay silent. Without a platform the reads give default values instead of
 * failing.
 */
#include "ui/gui_environment.h"

#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

namespace {

constexpr double kGuiFrameSeconds = 1.0 / 60.0; // the game's fixed step

// A missing or disconnected gamepad gives the default record: nothing pressed and both sticks
// centred.
GuiGamepad ReadGamepad(zoru::Joystick* joystick)
{
    GuiGamepad pad;
    if (!joystick || !joystick->GetConnected()) {
        return pad;
    }
    pad.connected = true;
    pad.dpad_left = joystick->IsButtonDown(zoru::Joystick::JOY_DPAD_LEFT);
    pad.dpad_right = joystick->IsButtonDown(zoru::Joystick::JOY_DPAD_RIGHT);
    pad.dpad_up = joystick->IsButtonDown(zoru::Joystick::JOY_DPAD_UP);
    pad.dpad_down = joystick->IsButtonDown(zoru::Joystick::JOY_DPAD_DOWN);
    pad.a_just_down = joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_A);
    pad.b_just_down = joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_B);
    pad.left_stick = {joystick->GetLeftStick().x, joystick->GetLeftStick().y};
    pad.right_stick = {joystick->GetRightStick().x, joystick->GetRightStick().y};
    return pad;
}

GuiPlatformInput ReadPlatform()
{
    GuiPlatformInput input;
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform) {
        return input;
    }
    input.frame = platform->GetFrameNum();
    // A playback's clicks are as far apart as their frames: a double click stays one on a loaded machine.
    const bool by_frames = platform->IsPlayingBack();
    // In a playback, frame 90 is at 90 / 60 = 1.5 seconds, whatever the speed of the machine.
    input.time = by_frames ? input.frame * kGuiFrameSeconds : platform->GetTime();
    input.last_frame_time = by_frames ? kGuiFrameSeconds : platform->GetLastFrameExecutionTime();
    // Without a mouse or a graphics device the defaults of GuiPlatformInput stay, such as the
    // internal size of 1280 by 720.
    if (zoru::Mouse* mouse = platform->GetMouse()) {
        input.mouse = mouse->GetMousePos();
        input.left_just_down = mouse->IsButtonJustDown(zoru::Mouse::BUTTON_LEFT);
        input.left_just_up = mouse->IsButtonJustUp(zoru::Mouse::BUTTON_LEFT);
        input.right_just_down = mouse->IsButtonJustDown(zoru::Mouse::BUTTON_RIGHT);
    }
    if (zoru::IGraphics* graphics = platform->GetGraphics()) {
        input.window_width = graphics->GetWindowSize().x;
        input.internal_size = {graphics->GetInternalSize().x, graphics->GetInternalSize().y};
    }
    // GuiPlatformInput has room for four gamepads; a fifth would be written past the end of its
    // array.
    const int joysticks = std::min(platform->GetJoystickCount(), 4);
    for (int i = 0; i < joysticks; ++i) {
        input.gamepads[static_cast<size_t>(i)] = ReadGamepad(platform->GetJoystick(i));
    }
    return input;
}

} // namespace

// Made on the first call, so it does not depend on the order in which other statics are built. The
// reference is to the one shared object, so a change shows in later reads.
GuiEnvironment& GetGuiEnvironment()
{
    static GuiEnvironment environment;
    return environment;
}

std::string GuiTranslate(const std::string& text)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    if (text.empty() || text[0] != '$' || !environment.translate) {
        return text;
    }
    return environment.translate(text);
}

void PlayGuiSound(const std::string& event)
{
    if (GetGuiEnvironment().play_ui_sound) {
        GetGuiEnvironment().play_ui_sound(event);
    }
}

GuiPlatformInput ReadGuiInput()
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    return environment.read_input ? environment.read_input() : ReadPlatform();
}

bool IsGuiWindowOpen()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform && platform->GetGraphics();
}

bool GuiKeyJustDown(int key)
{
    const GuiEnvironment& environment = GetGuiEnvironment();
    if (environment.key_just_down) {
        return environment.key_just_down(key);
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    return keyboard && keyboard->IsKeyJustDown(key);
}
