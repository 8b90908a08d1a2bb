#pragma once
// zoru::Joystick: one game controller or plain joystick slot (SDL device index 0..7), read once per
// frame into one fixed numbering of digital buttons, two triggers and two sticks. Joysticks are read
// directly by the event pump; they are neither recorded nor replayed.
//
// Button ids (bits of the button sets, and ids passed to listeners):
//   1, 2      left / right trigger value changed (listener id only)
//   11..14    D-pad up, down, left, right        15, 16  start, back
//   17, 18    left / right stick pressed          19, 20  left / right shoulder
//   21, 22    left / right stick vector changed (listener id only)
//   23..26    A, B, X, Y; 23 + n is button n (0..33) of a plain joystick
//   39..42    left stick pushed left, right, up, down beyond the dead zone
//   43..46    the same for the right stick
//   47 + n    analog value n above the threshold (47 left trigger, 48 right trigger)
// The ranges overlap on purpose: plain button 16 and "left stick left" share bit 39.

#include "utils/math/vector2.h"

#include <array>
#include <bitset>
#include <string>
#include <vector>

namespace zoru {

class Joystick;

using StickVector = kuvo::math::CVector2<float>;

class IJoystickListener
{
public:
    virtual ~IJoystickListener() = default;
    virtual void OnJoystickConnected(Joystick* joystick) {}
    virtual void OnJoystickDisconnected(Joystick* joystick) {}
    virtual void OnJoystickButtonDown(Joystick* joystick, int button) {}
    virtual void OnJoystickButtonUp(Joystick* joystick, int button) {}
};

class Joystick
{
public:
    static constexpr int BUTTON_COUNT = 57;
    static constexpr int ANALOG_COUNT = 10;

    enum : int {
        JOY_LEFT_TRIGGER_CHANGED = 1,
        JOY_RIGHT_TRIGGER_CHANGED = 2,
        JOY_DPAD_UP = 11,
        JOY_DPAD_DOWN = 12,
        JOY_DPAD_LEFT = 13,
        JOY_DPAD_RIGHT = 14,
        JOY_START = 15,
        JOY_BACK = 16,
        JOY_LEFT_STICK_PRESSED = 17,
        JOY_RIGHT_STICK_PRESSED = 18,
        JOY_LEFT_SHOULDER = 19,
        JOY_RIGHT_SHOULDER = 20,
        JOY_LEFT_STICK_CHANGED = 21,
        JOY_RIGHT_STICK_CHANGED = 22,
        JOY_BUTTON_A = 23,
        JOY_BUTTON_B = 24,
        JOY_BUTTON_X = 25,
        JOY_BUTTON_Y = 26,
        JOY_PLAIN_BUTTON_0 = 23,
        JOY_PLAIN_BUTTON_LIMIT = 34,
        JOY_LEFT_STICK_LEFT = 39,
        JOY_LEFT_STICK_RIGHT = 40,
        JOY_LEFT_STICK_UP = 41,
        JOY_LEFT_STICK_DOWN = 42,
        JOY_RIGHT_STICK_LEFT = 43,
        JOY_RIGHT_STICK_RIGHT = 44,
        JOY_RIGHT_STICK_UP = 45,
        JOY_RIGHT_STICK_DOWN = 46,
        JOY_ANALOG_0 = 47,
        JOY_LEFT_TRIGGER = 47,
        JOY_RIGHT_TRIGGER = 48,
    };

    explicit Joystick(int id) : mId(id) {}
    virtual ~Joystick() = default;

    // Rumble: motors' length (clamped to 0..1) × the configured intensity, for `seconds`.
    virtual void Vibrate(const StickVector& motors, float seconds) {}

    // Notifies listeners only when the state changes.
    void SetConnected(bool connected);
    void ClearJustDown();
    // Asserts 0 <= button < 57. Listeners hear of it only while joysticks are enabled.
    void SetButtonState(int button, bool down);
    // Asserts 0 <= index < 10. While joysticks are enabled, also sets button 47 + index and tells
    // listeners id index + 1.
    void SetAnalogButton(int index, float value);
    // While joysticks are enabled, also sets the four direction buttons and tells listeners id 21
    // (left) or 22 (right).
    void SetLeftStick(const StickVector& stick);
    void SetRightStick(const StickVector& stick);

    // Not owned. Each add is one more entry: a listener added twice hears every event twice, and
    // removing it takes out every entry; the last entry takes a removed one's place in the order.
    void AddJoystickListener(IJoystickListener* listener);
    void RemoveJoystickListener(IJoystickListener* listener);

    void SetStickDeadZone(float dead_zone) { mStickDeadZone = dead_zone; }
    void SetAnalogButtonThreshold(float threshold) { mAnalogButtonThreshold = threshold; }

    int GetId() const { return mId; }
    const std::string& GetName() const { return mName; }
    bool GetConnected() const { return mConnected; }
    bool IsGameController() const { return mIsGameController; }
    const StickVector& GetLeftStick() const { return mLeftStick; }
    const StickVector& GetRightStick() const { return mRightStick; }
    float GetStickDeadZone() const { return mStickDeadZone; }
    float GetAnalogButtonThreshold() const { return mAnalogButtonThreshold; }
    // Out-of-range ids read as false.
    bool IsButtonDown(int button) const;
    bool IsButtonJustDown(int button) const;
    // Out-of-range indexes read as 0.
    float GetAnalogButton(int index) const;

protected:
    void SetStickDirections(const StickVector& stick, int first_button);
    void NotifyButton(int button, bool down);

    std::vector<IJoystickListener*> mJoystickListeners;
    int mId;
    std::string mName = "(unknown)";
    StickVector mLeftStick;
    StickVector mRightStick;
    float mStickDeadZone = 0.5f;
    float mAnalogButtonThreshold = 0.5f;
    bool mConnected = false;
    bool mIsGameController = false;
    std::bitset<BUTTON_COUNT> mButtonsDown;
    std::bitset<BUTTON_COUNT> mButtonsJustDown;
    std::array<float, ANALOG_COUNT> mAnalogButtons{};
};

} // namespace zoru
