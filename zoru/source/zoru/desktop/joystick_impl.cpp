/*
 * Reads one joystick slot through SDL and passes its state to the Joystick base class. Opening
 * picks one of two handles, game controller or plain joystick, and each update follows the
 * matching path to fill buttons and sticks. Rumble uses a separate haptic handle that may be
 * missing while the slot is connected. Update polls the device state and pumps no SDL events
 * itself, so those must be processed elsewhere for the values to change.
 */
#include "zoru/desktop/joystick_impl.h"

#include "utils/kuvo_assert.h"
#include "zoru/app_config.h"
#include "zoru/iplatform.h"

#include <SDL2/SDL.h>
#include <algorithm>
#include <cmath>

namespace zoru {

namespace {
// SDL's game-controller buttons and the ids they set, in reading order (the guide button is not read).
struct ControllerButton
{
    // The SDL button to query and the Joystick id that receives its state.
    SDL_GameControllerButton sdl_button;
    int button;
};

constexpr ControllerButton CONTROLLER_BUTTONS[] = {
    {SDL_CONTROLLER_BUTTON_DPAD_UP, Joystick::JOY_DPAD_UP},
    {SDL_CONTROLLER_BUTTON_DPAD_DOWN, Joystick::JOY_DPAD_DOWN},
    {SDL_CONTROLLER_BUTTON_DPAD_LEFT, Joystick::JOY_DPAD_LEFT},
    {SDL_CONTROLLER_BUTTON_DPAD_RIGHT, Joystick::JOY_DPAD_RIGHT},
    {SDL_CONTROLLER_BUTTON_START, Joystick::JOY_START},
    {SDL_CONTROLLER_BUTTON_BACK, Joystick::JOY_BACK},
    {SDL_CONTROLLER_BUTTON_LEFTSTICK, Joystick::JOY_LEFT_STICK_PRESSED},
    {SDL_CONTROLLER_BUTTON_RIGHTSTICK, Joystick::JOY_RIGHT_STICK_PRESSED},
    {SDL_CONTROLLER_BUTTON_LEFTSHOULDER, Joystick::JOY_LEFT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_RIGHTSHOULDER, Joystick::JOY_RIGHT_SHOULDER},
    {SDL_CONTROLLER_BUTTON_A, Joystick::JOY_BUTTON_A},
    {SDL_CONTROLLER_BUTTON_B, Joystick::JOY_BUTTON_B},
    {SDL_CONTROLLER_BUTTON_X, Joystick::JOY_BUTTON_X},
    {SDL_CONTROLLER_BUTTON_Y, Joystick::JOY_BUTTON_Y},
};

// Largest value of a signed 16-bit axis; the negative side reaches one further, to -32768.
constexpr float AXIS_MAX = 32767.0f;
} // namespace

JoystickImpl::JoystickImpl(int id) : Joystick(id)
{
    Open();
}

JoystickImpl::~JoystickImpl()
{
    // Listeners are not told: they may be gone already when the platform shuts down.
    ReleaseDevice();
}

// Each side is divided by its own limit, so both ends are exact: -32768 gives -1, 32767 gives 1,
// and 0 stays 0.
float JoystickImpl::AxisToFloat(std::int16_t value)
{
    return value < 0 ? static_cast<float>(value) / 32768.0f : static_cast<float>(value) / AXIS_MAX;
}

// Overwrites the handles without closing them, so an open device must be closed first. mId is
// SDL's device index, which can shift as devices come and go, while the instance id read below
// stays with the opened device.
void JoystickImpl::Open()
{
    mGameController = nullptr;
    mSDLJoystick = nullptr;
    mHaptic = nullptr;
    mInstanceId = -1;
    bool connected = false;
    if (mId < SDL_NumJoysticks()) {
        if (const char* name = SDL_JoystickNameForIndex(mId)) {
            mName = name;
        }
        SDL_Joystick* joystick = nullptr;
        if (SDL_IsGameController(mId)) {
            mGameController = SDL_GameControllerOpen(mId);
            if (!mGameController) {
                SetConnected(false);
                return;
            }
            // This joystick belongs to the game controller. mSDLJoystick stays null so that
            // ReleaseDevice does not close it a second time.
            joystick = SDL_GameControllerGetJoystick(mGameController);
            mIsGameController = true;
        } else {
            mIsGameController = false;
            mSDLJoystick = SDL_JoystickOpen(mId);
            if (!mSDLJoystick) {
                SetConnected(false);
                return;
            }
            joystick = mSDLJoystick;
        }
        mInstanceId = SDL_JoystickInstanceID(joystick);
        // Null for a device without rumble. The slot still counts as connected, and Vibrate then
        // does nothing.
        mHaptic = SDL_HapticOpenFromJoystick(joystick);
        if (mHaptic) {
            SDL_HapticRumbleInit(mHaptic);
        }
        connected = true;
    }
    SetConnected(connected);
}

void JoystickImpl::Close()
{
    ReleaseDevice();
    SetConnected(false);
}

// Clearing the handles makes a repeated call harmless, as when the destructor runs after Close.
void JoystickImpl::ReleaseDevice()
{
    if (mGameController) {
        SDL_GameControllerClose(mGameController);
    }
    if (mSDLJoystick) {
        SDL_JoystickClose(mSDLJoystick);
    }
    if (mHaptic) {
        SDL_HapticClose(mHaptic);
    }
    mGameController = nullptr;
    mSDLJoystick = nullptr;
    mHaptic = nullptr;
    mInstanceId = -1;
}

void JoystickImpl::Update()
{
    if (!mConnected) {
        return;
    }
    // Cleared before the read, so that what this pass marks as just pressed is still there
    // afterwards.
    ClearJustDown();
    if (mIsGameController) {
        UpdateGameController();
    } else {
        UpdatePlainJoystick();
    }
}

void JoystickImpl::UpdateGameController()
{
    for (const ControllerButton& entry : CONTROLLER_BUTTONS) {
        SetButtonState(entry.button, SDL_GameControllerGetButton(mGameController, entry.sdl_button) != 0);
    }
    // SDL reports triggers from 0 to 32767, so the division gives 0 to 1. Index 0 is the left
    // trigger and 1 the right.
    SetAnalogButton(0,
                    SDL_GameControllerGetAxis(mGameController, SDL_CONTROLLER_AXIS_TRIGGERLEFT) / AXIS_MAX);
    SetAnalogButton(1,
                    SDL_GameControllerGetAxis(mGameController, SDL_CONTROLLER_AXIS_TRIGGERRIGHT) / AXIS_MAX);

    // The y axis is divided by 32767 on both sides, unlike x, so -32768 comes out just below -1
    // and needs the clamp.
    auto stick = [this](SDL_GameControllerAxis axis_x, SDL_GameControllerAxis axis_y) {
        const float x = AxisToFloat(SDL_GameControllerGetAxis(mGameController, axis_x));
        const float y =
            std::clamp(SDL_GameControllerGetAxis(mGameController, axis_y) / AXIS_MAX, -1.0f, 1.0f);
        return StickVector(x, y);
    };
    const StickVector left = stick(SDL_CONTROLLER_AXIS_LEFTX, SDL_CONTROLLER_AXIS_LEFTY);
    const StickVector right = stick(SDL_CONTROLLER_AXIS_RIGHTX, SDL_CONTROLLER_AXIS_RIGHTY);
    SetLeftStick(left);
    SetRightStick(right);
}

void JoystickImpl::UpdatePlainJoystick()
{
    // The limit keeps the ids within the range set aside for plain buttons. SDL returns a negative
    // count on failure, and then the loop does not run.
    const int buttons =
        std::min(SDL_JoystickNumButtons(mSDLJoystick), static_cast<int>(JOY_PLAIN_BUTTON_LIMIT));
    for (int n = 0; n < buttons; ++n) {
        SetButtonState(JOY_PLAIN_BUTTON_0 + n, SDL_JoystickGetButton(mSDLJoystick, n) != 0);
    }
    const int axes = SDL_JoystickNumAxes(mSDLJoystick);
    // Without axes, or on an SDL error, the sticks keep their last values.
    if (axes < 1) {
        return;
    }
    // Axes the device lacks read as 0, so a two-axis joystick drives the left stick and leaves the
    // right one centred.
    auto axis = [this, axes](int n) {
        return n < axes ? AxisToFloat(SDL_JoystickGetAxis(mSDLJoystick, n)) : 0.0f;
    };
    SetLeftStick(StickVector(axis(0), axis(1)));
    SetRightStick(StickVector(axis(2), axis(3)));
}

// The assertions come before the haptic check, so they apply to devices without rumble too. SDL
// wants milliseconds: 0.25 seconds becomes 250.
void JoystickImpl::Vibrate(const StickVector& motors, float seconds)
{
    KUVO_ASSERT(IPlatform::Instance());
    KUVO_ASSERT(IPlatform::Instance()->GetApplicationConfig());
    if (!mHaptic) {
        return;
    }
    const float intensity = IPlatform::Instance()->GetApplicationConfig()->joystick_rumble_intensity;
    if (intensity <= 0.0f) {
        return;
    }
    SDL_HapticRumblePlay(mHaptic, RumbleStrength(motors, intensity), static_cast<Uint32>(seconds * 1000.0f));
}

// The clamp comes before the scaling, so the intensity is the upper limit. At intensity 0.5,
// motors (0.6, 0.8) have length 1 and give 0.5; (1, 1) has length 1.41 and gives 0.5 as well.
float JoystickImpl::RumbleStrength(const StickVector& motors, float intensity)
{
    const float length = std::sqrt(motors.x * motors.x + motors.y * motors.y);
    return std::clamp(length, 0.0f, 1.0f) * intensity;
}

} // namespace zoru
