/*
 * Keeps a held bit for each button plus two per-frame counters, so several clicks or wheel notches
 * in one frame are all counted. Button events reach the listeners before the state changes, while
 * a move stores the position and frame number first, so a listener in MouseMove already reads the
 * new position. OnFrameStart has to run between frames, or the counts pile up and the wheel
 * buttons stay held.
 */
#include "zoru/mouse.h"

#include "utils/kuvo_assert.h"
#include "zoru/iplatform.h"

#include <algorithm>

namespace zoru {

bool Mouse::IsButtonDown(int button) const
{
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mMouseButtonsDown.size());
    return mMouseButtonsDown.test(button);
}

bool Mouse::IsButtonJustDown(int button) const
{
    return GetButtonJustDownCount(button) > 0;
}

bool Mouse::IsButtonJustUp(int button) const
{
    return GetButtonJustUpCount(button) > 0;
}

int Mouse::GetWheelDelta() const
{
    // Positive means down: three notches down and one up in a frame give 3 - 1 = 2.
    return mMouseButtonsJustDown[BUTTON_WHEEL_DOWN] - mMouseButtonsJustDown[BUTTON_WHEEL_UP];
}

int Mouse::GetButtonJustDownCount(int button) const
{
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mMouseButtonsJustDown.size());
    return mMouseButtonsJustDown[button];
}

int Mouse::GetButtonJustUpCount(int button) const
{
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mMouseButtonsJustUp.size());
    return mMouseButtonsJustUp[button];
}

void Mouse::AddMouseListener(IMouseListener* listener)
{
    mMouseListeners.push_back(listener);
}

void Mouse::RemoveMouseListener(IMouseListener* listener)
{
    auto i = std::find(mMouseListeners.begin(), mMouseListeners.end(), listener);
    if (i != mMouseListeners.end()) {
        mMouseListeners.erase(i);
    }
}

void Mouse::FireMouseMoveEvent(const MousePos& pos)
{
    mMousePos = pos;
    mLastMoveFrame = IPlatform::Instance()->GetFrameNum();
    for (size_t i = 0; i < mMouseListeners.size(); ++i) {
        mMouseListeners[i]->MouseMove(pos);
    }
}

void Mouse::FireMouseDownEvent(const MousePos& pos, int button)
{
    for (size_t i = 0; i < mMouseListeners.size(); ++i) {
        mMouseListeners[i]->MouseButtonDown(pos, button);
    }
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mMouseButtonsDown.size());
    mMouseButtonsDown.set(button);
    KUVO_ASSERT(button < (int)mMouseButtonsJustDown.size());
    // Press, release and press again within one frame leave a down count of 2, an up count of 1
    // and the button held.
    mMouseButtonsJustDown[button] += 1;
}

void Mouse::FireMouseUpEvent(const MousePos& pos, int button)
{
    for (size_t i = 0; i < mMouseListeners.size(); ++i) {
        mMouseListeners[i]->MouseButtonUp(pos, button);
    }
    KUVO_ASSERT(button >= 0);
    KUVO_ASSERT(button < (int)mMouseButtonsDown.size());
    mMouseButtonsDown.reset(button);
    KUVO_ASSERT(button < (int)mMouseButtonsJustUp.size());
    mMouseButtonsJustUp[button] += 1;
}

void Mouse::OnFrameStart()
{
    mMouseButtonsJustDown.fill(0);
    mMouseButtonsJustUp.fill(0);
    // This ends the wheel's one-frame hold without FireMouseUpEvent, so it causes no listener call
    // and no up count.
    mMouseButtonsDown.reset(BUTTON_WHEEL_UP);
    mMouseButtonsDown.reset(BUTTON_WHEEL_DOWN);
}

} // namespace zoru
