/*
 * Keeps the state of one controller and tells its listeners about changes. Stick and analog values
 * are stored first and then turned into button states through SetButtonState, which records
 * presses and releases and passes them to NotifyButton. While the platform has joysticks disabled,
 * values are still stored but button notices are held back.
 */
#include "zoru/joystick.h"

#include "utils/kuvo_assert.h"
#include "zoru/iplatform.h"

#include <algorithm>

namespace zoru {

namespace {
bool JoysticksEnabled()
{
    return IPlatform::Instance()->GetJoysticksEnabled();
}
} // namespace

void Joystick::SetConnected(bool connected)
{
    if (connected == mConnected) {
        return;
    }
    mConnected = connected;
    // The index and size are checked again on each pass, so a listener that adds another during a
    // notice does not break the loop, and the added one is told too.
    for (size_t i = 0; i < mJoystickListeners.size(); ++i) {
        if (connected) {
            mJoystickListeners[i]->OnJoystickConnected(this);
        } else {
            mJoystickListeners[i]->OnJoystickDisconnected(this);
        }
    }
}

void Joystick::ClearJustDown()
{
    mButtonsJustDown.reset();
}

void Joystick::SetButtonState(int button, bool down)
{
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mButtonsDown.size());
    // Repeated reports of the same state end here, so listeners hear just the changes.
    if (mButtonsDown.test(button) == down) {
        return;
    }
    // A release does not clear this mark: a button pressed and released before the next
    // ClearJustDown still reads as just pressed.
    if (down) {
        mButtonsJustDown.set(button);
    }
    // Updated before the listeners run, so one that calls IsButtonDown sees the new state.
    mButtonsDown.set(button, down);
    if (JoysticksEnabled()) {
        NotifyButton(button, down);
    }
}

void Joystick::SetAnalogButton(int index, float value)
{
    const int button = index;
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mAnalogButtons.size());
    if (mAnalogButtons[index] == value) {
        return;
    }
    mAnalogButtons[index] = value;
    if (!JoysticksEnabled()) {
        return;
    }
    // The value must be above the threshold, not equal to it. Were the threshold 0.5, going from
    // 0.4 to 0.6 would press the button and 0.6 to 0.7 would leave it down.
    SetButtonState(JOY_ANALOG_0 + index, value > mAnalogButtonThreshold);
    NotifyButton(index + 1, true);
}

void Joystick::SetLeftStick(const StickVector& stick)
{
    if (stick.x == mLeftStick.x && stick.y == mLeftStick.y) {
        return;
    }
    mLeftStick = stick;
    if (!JoysticksEnabled()) {
        return;
    }
    // Directions are updated before the general change notice, so a listener handling that notice
    // finds them current.
    SetStickDirections(stick, JOY_LEFT_STICK_LEFT);
    NotifyButton(JOY_LEFT_STICK_CHANGED, true);
}

void Joystick::SetRightStick(const StickVector& stick)
{
    if (stick.x == mRightStick.x && stick.y == mRightStick.y) {
        return;
    }
    mRightStick = stick;
    if (!JoysticksEnabled()) {
        return;
    }
    SetStickDirections(stick, JOY_RIGHT_STICK_LEFT);
    NotifyButton(JOY_RIGHT_STICK_CHANGED, true);
}

void Joystick::SetStickDirections(const StickVector& stick, int first_button)
{
    // SDL's stick y grows downwards, so y below -dead zone is "up".
    SetButtonState(first_button + 0, stick.x < -mStickDeadZone);
    // The four directions must have consecutive button numbers in the order left, right, up, down.
    // With a dead zone of 0.2, x = 0.5 and y = 0 set just this one.
    SetButtonState(first_button + 1, stick.x > mStickDeadZone);
    SetButtonState(first_button + 2, stick.y < -mStickDeadZone);
    SetButtonState(first_button + 3, stick.y > mStickDeadZone);
}

void Joystick::NotifyButton(int button, bool down)
{
    for (size_t i = 0; i < mJoystickListeners.size(); ++i) {
        if (down) {
            mJoystickListeners[i]->OnJoystickButtonDown(this, button);
        } else {
            mJoystickListeners[i]->OnJoystickButtonUp(this, button);
        }
    }
}

void Joystick::AddJoystickListener(IJoystickListener* listener)
{
    // The pointer is not owned, so a listener must be removed before it is destroyed. One added
    // twice is told twice.
    mJoystickListeners.push_back(listener);
}

void Joystick::RemoveJoystickListener(IJoystickListener* listener)
{
    // The last entry fills each removed place, so the others may change order; the entry moved in is
    // looked at too, so that no copy of the listener stays behind.
    for (size_t i = 0; i < mJoystickListeners.size();) {
        if (mJoystickListeners[i] == listener) {
            mJoystickListeners[i] = mJoystickListeners.back();
            mJoystickListeners.pop_back();
        } else {
            ++i;
        }
    }
}

bool Joystick::IsButtonDown(int button) const
{
    // The range is tested first, so an unknown number reads as not pressed.
    return button >= 0 && button < BUTTON_COUNT && mButtonsDown.test(button);
}

bool Joystick::IsButtonJustDown(int button) const
{
    return button >= 0 && button < BUTTON_COUNT && mButtonsJustDown.test(button);
}

float Joystick::GetAnalogButton(int index) const
{
    if (index < 0 || index >= ANALOG_COUNT) {
        return 0.0f;
    }
    return mAnalogButtons[index];
}

} // namespace zoru
