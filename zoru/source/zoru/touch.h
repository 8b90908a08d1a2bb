#pragma once
// zoru::Touch: which touch ids are down, and listeners called as touch events arrive. The event pump
// also reports the left mouse button as touch id 0, so touch listeners work with a mouse.

#include "utils/math/vector2.h"

#include <map>
#include <vector>

namespace zoru {

using TouchPos = kuvo::math::CVector2<float>;

class ITouchListener
{
public:
    virtual ~ITouchListener() = default;
    virtual void TouchMove(const TouchPos& pos, int id) {}
    virtual void TouchDown(const TouchPos& pos, int id) {}
    virtual void TouchUp(const TouchPos& pos, int id) {}
};

class Touch
{
public:
    void FireTouchMoveEvent(const TouchPos& pos, int id);
    void FireTouchDownEvent(const TouchPos& pos, int id);
    void FireTouchUpEvent(const TouchPos& pos, int id);
    // False for an id never seen.
    bool IsTouchDown(int id) const;

    // Not owned. No duplicate check: a listener added twice is called twice.
    void AddTouchListener(ITouchListener* listener);
    // Removing a listener that was never added is an assertion.
    void RemoveTouchListener(ITouchListener* listener);

private:
    std::vector<ITouchListener*> mTouchListeners;
    std::map<int, bool> mTouchesDown;
};

} // namespace zoru
