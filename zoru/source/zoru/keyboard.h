#pragma once
// zoru::Keyboard: the state of every key (by SDL scancode 0..511), the keys pressed and released in
// the current frame, and listeners called as key events arrive. The event pump feeds it through the
// current event recorder and clears the per-frame records at the start of every frame.

#include <bitset>
#include <vector>

namespace zoru {

class IKeyboardListener
{
public:
    virtual ~IKeyboardListener() = default;
    // key: SDL scancode; keycode: SDL keycode.
    virtual void OnKeyDown(int key, int keycode) = 0;
    virtual void OnKeyUp(int key, int keycode) = 0;
};

class Keyboard
{
public:
    static constexpr int KEY_COUNT = 512;

    // Not owned; called in the order added. Asserts a non-null listener.
    void AddKeyboardListener(IKeyboardListener* listener);
    // Removes the first occurrence; removing a listener that was never added is an assertion.
    void RemoveKeyboardListener(IKeyboardListener* listener);

    // With repeats disabled (the default), a key-down for a key already down is dropped entirely.
    void FireKeyDownEvent(int key, int keycode);
    void FireKeyUpEvent(int key, int keycode);
    // Keys outside 0..511 are ignored.
    void SetKeyState(int key, bool down);

    // False for keys outside 0..511.
    bool IsKeyDown(int key) const;
    bool IsKeyJustDown(int key) const;
    bool IsKeyJustUp(int key) const;

    // Left or right modifier key down.
    bool IsShiftDown() const;
    bool IsCtrlDown() const;
    bool IsAltDown() const;

    // Clears the records of the frame that ended.
    void OnFrameStart();

private:
    static bool IsValidKey(int key) { return key >= 0 && key < KEY_COUNT; }

    std::vector<IKeyboardListener*> mListeners;
    std::bitset<KEY_COUNT> mKeysDown;
    std::bitset<KEY_COUNT> mKeysJustDown;
    std::bitset<KEY_COUNT> mKeysJustUp;
    bool mDisableRepeats = true;
};

} // namespace zoru
