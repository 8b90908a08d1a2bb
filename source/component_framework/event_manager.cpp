/*
 * Delivers an entity event synchronously: SendEvent walks the listeners of all events first and
 * turns to the list of the event's type only when none of them claimed it. The lists hold borrowed
 * pointers, so clearing them deletes no listener.
 */
#include "component_framework/event_manager.h"

#include <algorithm>

namespace ZEF {

namespace {

// Length taken once, as the walk is specified; a listener that shortens the list still ends the walk.
bool OfferEventInTurn(const std::vector<IEventListener*>& listeners, const EntityEvent& event)
{
    const std::size_t count = listeners.size();
    for (std::size_t i = 0; i < count && i < listeners.size(); ++i) {
        if (listeners[i]->HandleEvent(event)) {
            return true;
        }
    }
    return false;
}

} // namespace

EventManager::~EventManager()
{
    Clear();
}

void EventManager::AddListener(IEventListener* listener, uint32_t type)
{
    mListenersByType[type].push_back(listener);
}

void EventManager::AddListener(IEventListener* listener)
{
    mListenersOfAllEvents.push_back(listener);
}

void EventManager::RemoveListener(IEventListener* listener, uint32_t type)
{
    // Looking up with find, not the index operator, keeps an unknown type from gaining an empty
    // list.
    const auto found = mListenersByType.find(type);
    if (found == mListenersByType.end()) {
        return;
    }
    std::vector<IEventListener*>& listeners = found->second;
    const auto at = std::find(listeners.begin(), listeners.end(), listener);
    if (at != listeners.end()) {
        // One entry goes per call, so a listener added twice for the type stays registered once.
        listeners.erase(at);
    }
}

void EventManager::Clear()
{
    mListenersByType.clear();
    mListenersOfAllEvents.clear();
}

bool EventManager::SendEvent(const EntityEvent& event)
{
    if (OfferEventInTurn(mListenersOfAllEvents, event)) {
        return true;
    }
    const auto found = mListenersByType.find(static_cast<uint32_t>(event.type));
    if (found == mListenersByType.end()) {
        return false;
    }
    return OfferEventInTurn(found->second, event);
}

} // namespace ZEF
