/*
 * Stores listeners in one list per event type and calls them from a snapshot of that list, so
 * listeners can change the lists while they run. A depth counter covers nested dispatches on the
 * same node. While it is above zero, removed listeners are parked instead of deleted, and the
 * outermost dispatch deletes them on its way out.
 */
#include "game_utils/actionscript/event_dispatcher.h"

#include <algorithm>

namespace as {

EventDispatcher::~EventDispatcher()
{
    EventDispatcher::RemoveAllEventListeners();
    for (EventListener* listener : mRemovedWhileDispatching) {
        delete listener;
    }
}

void EventDispatcher::AddEventListener(const std::string& type, EventListener* listener, bool /*flag*/,
                                       int /*priority*/)
{
    mListeners[type].push_back(listener);
}

bool EventDispatcher::DispatchEvent(const CSmartPtr<Event>& event)
{
    CallListeners(event.get());
    return false;
}

void EventDispatcher::CallListeners(Event* event)
{
    if (event == nullptr) {
        return;
    }
    // A bubbling event arrives with its target set, so the node it started from is kept.
    if (event->target == nullptr) {
        event->target = this;
    }
    event->current_target = this;
    const auto found = mListeners.find(event->type);
    if (found == mListeners.end()) {
        return;
    }
    // Listeners added during the calls are not in the copy and wait for the next dispatch.
    const std::vector<EventListener*> snapshot(found->second.begin(), found->second.end());
    ++mDispatchDepth;
    for (EventListener* listener : snapshot) {
        // Looked up afresh each round, because the previous listener may have removed the type's
        // whole entry and left the earlier iterator invalid.
        const auto current = mListeners.find(event->type);
        if (current == mListeners.end()) {
            break;
        }
        const auto& list = current->second;
        if (std::find(list.begin(), list.end(), listener) != list.end()) {
            listener->Call(event);
        }
    }
    --mDispatchDepth;
    // An inner dispatch only lowers the depth from 2 to 1 and deletes nothing, since a parked
    // listener may still be inside its own Call further up the stack.
    if (mDispatchDepth == 0) {
        for (EventListener* listener : mRemovedWhileDispatching) {
            delete listener;
        }
        mRemovedWhileDispatching.clear();
    }
}

bool EventDispatcher::HasEventListener(const std::string& type)
{
    return mListeners.count(type) != 0;
}

void EventDispatcher::RemoveEventListener(const std::string& type, const CSmartPtr<EventListener>& listener,
                                          bool /*flag*/)
{
    const auto found = mListeners.find(type);
    if (found == mListeners.end()) {
        return;
    }
    EventListener* given = listener.get();
    auto& list = found->second;
    for (auto it = list.begin(); it != list.end();) {
        EventListener* stored = *it;
        const bool same = stored == given || (given != nullptr && stored->Equals(given));
        if (same && stored != given) {
            it = list.erase(it);
            DeleteListener(stored);
        } else if (same) {
            it = list.erase(it);
        } else {
            ++it;
        }
    }
    // HasEventListener tests only for the key, so an empty list left behind would still count as
    // having listeners.
    if (list.empty()) {
        mListeners.erase(found);
    }
}

bool EventDispatcher::WillTrigger(const std::string& type)
{
    return HasEventListener(type);
}

void EventDispatcher::RemoveAllEventListeners()
{
    std::map<std::string, std::list<EventListener*>> listeners;
    // Emptying the map before the deletions makes a dispatch in progress find no entry and stop.
    listeners.swap(mListeners);
    for (auto& entry : listeners) {
        for (EventListener* listener : entry.second) {
            DeleteListener(listener);
        }
    }
}

void EventDispatcher::DeleteListener(EventListener* listener)
{
    if (mDispatchDepth > 0) {
        mRemovedWhileDispatching.push_back(listener);
        return;
    }
    delete listener;
}

} // namespace as
