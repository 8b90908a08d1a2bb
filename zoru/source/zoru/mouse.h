#pragma once
// zoru::Mouse: the buttons held, the presses and releases counted in the current frame, the last
// position (in internal coordinates) and listeners called as mouse events arrive. Buttons: 1 left,
// 2 right, 3 middle, 4 wheel turned up, 5 wheel turned down; a wheel notch reads as its button held
// for exactly one frame.

#include "utils/math/vector2.h"

#include <array>
#include <bitset>
#include <climits>
#include <cstdint>
#include <vector>

namespace zoru {

using MousePos = kuvo::math::CVector2<float>;

class IMouseListener
{
public:
    virtual ~IMouseListener() = default;
    virtual void MouseMove(const MousePos& pos) {}
    virtual void MouseButtonDown(const MousePos& pos, int button) {}
    virtual void MouseButtonUp(const MousePos& pos, int button) {}
};

class Mouse
{
public:
    static constexpr int BUTTON_COUNT = 6;
    static constexpr int BUTTON_LEFT = 1;
    static constexpr int BUTTON_RIGHT = 2;
    static constexpr int BUTTON_MIDDLE = 3;
    static constexpr int BUTTON_WHEEL_UP = 4;
    static constexpr int BUTTON_WHEEL_DOWN = 5;

    virtual ~Mouse() = default;

    virtual bool IsCursorVisible() const { return mCursorVisible; }
    virtual void HideCursor() { SetCursorVisibility(false); }
    virtual void ShowCursor() { SetCursorVisibility(true); }
    virtual void SetCursorVisibility(bool visible) { mCursorVisible = visible; }
    // 32-bit pixels, bytes R, G, B, A in memory, rows of width × 4 bytes.
    virtual void SetCursor(const std::uint32_t* pixels, int width, int height, int hot_x, int hot_y) {}
    virtual MousePos GetMousePos() const { return mMousePos; }
    // Buttons outside 0..5 are assertions.
    virtual bool IsButtonDown(int button) const;
    virtual bool IsButtonJustDown(int button) const;
    virtual bool IsButtonJustUp(int button) const;
    // The platform's frame number at the last move.
    virtual int GetLastMoveFrame() const { return mLastMoveFrame; }
    // Notches down minus notches up in this frame.
    virtual int GetWheelDelta() const;
    virtual int GetButtonJustDownCount(int button) const;
    virtual int GetButtonJustUpCount(int button) const;

    // Not owned. Removing an absent listener does nothing.
    void AddMouseListener(IMouseListener* listener);
    void RemoveMouseListener(IMouseListener* listener);

    void FireMouseMoveEvent(const MousePos& pos);
    void FireMouseDownEvent(const MousePos& pos, int button);
    void FireMouseUpEvent(const MousePos& pos, int button);

    // Clears the frame's counts and releases the wheel buttons.
    void OnFrameStart();

protected:
    std::vector<IMouseListener*> mMouseListeners;
    std::bitset<BUTTON_COUNT> mMouseButtonsDown;
    std::array<int, BUTTON_COUNT> mMouseButtonsJustDown{};
    std::array<int, BUTTON_COUNT> mMouseButtonsJustUp{};
    bool mCursorVisible = true;
    MousePos mMousePos;
    int mLastMoveFrame = INT_MIN;
};

} // namespace zoru
