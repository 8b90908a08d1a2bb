/*
 * Turns key events into listener calls and three bit sets: keys held, keys that went down and keys
 * that went up since the last OnFrameStart. The Fire methods call the listeners first and store
 * the state afterwards through SetKeyState, so a listener that queries the keyboard during its
 * call still sees the key as it was before the event.
 */
#include "zoru/keyboard.h"

#include "utils/kuvo_assert.h"

#include <algorithm>

namespace zoru {

namespace {
// SDL scancodes of the left and right modifier keys.
constexpr int SCANCODE_LCTRL = 224;
constexpr int SCANCODE_LSHIFT = 225;
constexpr int SCANCODE_LALT = 226;
constexpr int SCANCODE_RCTRL = 228;
constexpr int SCANCODE_RSHIFT = 229;
constexpr int SCANCODE_RALT = 230;
} // namespace

void Keyboard::AddKeyboardListener(IKeyboardListener* listener)
{
    KUVO_ASSERT(listener);
    mListeners.push_back(listener);
}

void Keyboard::RemoveKeyboardListener(IKeyboardListener* listener)
{
    auto i = std::find(mListeners.begin(), mListeners.end(), listener);
    KUVO_ASSERT(i != mListeners.end());
    mListeners.erase(i);
}

void Keyboard::FireKeyDownEvent(int key, int keycode)
{
    // The held bit from the first press is what marks a repeat. A key outside the valid range
    // never reads as down, so its repeats still reach the listeners.
    if (mDisableRepeats && IsKeyDown(key)) {
        return;
    }
    // A listener may remove itself (or others) while being called.
    for (size_t i = 0; i < mListeners.size(); ++i) {
        KUVO_ASSERT(mListeners[i]);
        mListeners[i]->OnKeyDown(key, keycode);
    }
    SetKeyState(key, true);
}

void Keyboard::FireKeyUpEvent(int key, int keycode)
{
    for (size_t i = 0; i < mListeners.size(); ++i) {
        KUVO_ASSERT(mListeners[i]);
        mListeners[i]->OnKeyUp(key, keycode);
    }
    SetKeyState(key, false);
}

void Keyboard::SetKeyState(int key, bool down)
{
    if (!IsValidKey(key)) {
        return;
    }
    if (down) {
        mKeysDown.set(key);
        mKeysJustDown.set(key);
        return;
    }
    // The just-down bit stays set, so a key tapped within one frame reads as not held but both
    // just down and just up.
    mKeysDown.reset(key);
    mKeysJustUp.set(key);
}

bool Keyboard::IsKeyDown(int key) const
{
    return IsValidKey(key) && mKeysDown.test(key);
}

bool Keyboard::IsKeyJustDown(int key) const
{
    return IsValidKey(key) && mKeysJustDown.test(key);
}

bool Keyboard::IsKeyJustUp(int key) const
{
    return IsValidKey(key) && mKeysJustUp.test(key);
}

bool Keyboard::IsShiftDown() const
{
    return IsKeyDown(SCANCODE_LSHIFT) || IsKeyDown(SCANCODE_RSHIFT);
}

bool Keyboard::IsCtrlDown() const
{
    return IsKeyDown(SCANCODE_LCTRL) || IsKeyDown(SCANCODE_RCTRL);
}

bool Keyboard::IsAltDown() const
{
    return IsKeyDown(SCANCODE_LALT) || IsKeyDown(SCANCODE_RALT);
}

void Keyboard::OnFrameStart()
{
    mKeysJustDown.reset();
    mKeysJustUp.reset();
}

} // namespace zoru
