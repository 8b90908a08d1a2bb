/*
 * Passes touch events to listeners and remembers for each touch id whether it is down. Listeners
 * run before the map changes, so IsTouchDown called from TouchDown still gives the earlier state.
 * Positions are only passed on, not kept.
 */
#include "zoru/touch.h"

#include "utils/kuvo_assert.h"

#include <algorithm>
#include <cstdio>

namespace zoru {

void Touch::FireTouchMoveEvent(const TouchPos& pos, int id)
{
    for (size_t i = 0; i < mTouchListeners.size(); ++i) {
        mTouchListeners[i]->TouchMove(pos, id);
    }
}

void Touch::FireTouchDownEvent(const TouchPos& pos, int id)
{
    for (size_t i = 0; i < mTouchListeners.size(); ++i) {
        mTouchListeners[i]->TouchDown(pos, id);
    }
    mTouchesDown[id] = true;
}

void Touch::FireTouchUpEvent(const TouchPos& pos, int id)
{
    for (size_t i = 0; i < mTouchListeners.size(); ++i) {
        mTouchListeners[i]->TouchUp(pos, id);
    }
    // The id stays in the map as false, so IsTouchDown has to check the value as well as the
    // presence.
    mTouchesDown[id] = false;
}

bool Touch::IsTouchDown(int id) const
{
    auto i = mTouchesDown.find(id);
    return i != mTouchesDown.end() && i->second;
}

void Touch::AddTouchListener(ITouchListener* listener)
{
    std::printf("Added touch listener\n");
    mTouchListeners.push_back(listener);
}

void Touch::RemoveTouchListener(ITouchListener* listener)
{
    std::printf("Remove touch listener");
    auto i = std::find(mTouchListeners.begin(), mTouchListeners.end(), listener);
    // Unlike Mouse, removing an absent listener is an assertion here.
    KUVO_ASSERT(i != mTouchListeners.end());
    mTouchListeners.erase(i);
}

} // namespace zoru
