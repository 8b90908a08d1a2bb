#pragma once
// as::EventDispatcher keeps listeners by event type and calls them when an event of that type is
// dispatched to it. Listeners handed to AddEventListener become the dispatcher's property.
//
// A listener may add or remove listeners while it is being called: the dispatch walks the list as it
// was when it began, skips listeners removed meanwhile, and deletes those only when the outermost
// dispatch on this node has finished.

#include "game_utils/actionscript/event.h"
#include "game_utils/actionscript/smart_ptr.h"

#include <list>
#include <map>
#include <string>
#include <vector>

namespace as {

class EventDispatcher : public Object
{
public:
    EventDispatcher() = default;
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;
    ~EventDispatcher() override;

    // Appends the listener to the type's list; the same listener added twice is called twice. The
    // flag and the priority are accepted and ignored.
    virtual void AddEventListener(const std::string& type, EventListener* listener, bool flag, int priority);
    // Sets the event's target (when unset) and current target to this node and calls the type's
    // listeners in order. Always false.
    virtual bool DispatchEvent(const CSmartPtr<Event>& event);
    virtual bool HasEventListener(const std::string& type);
    // Deletes every stored listener of the type that is the given one or Equals it. The given
    // listener stays with its own smart pointer.
    virtual void RemoveEventListener(const std::string& type, const CSmartPtr<EventListener>& listener,
                                     bool flag);
    // Whether this node itself has listeners of the type; ancestors are not asked.
    virtual bool WillTrigger(const std::string& type);
    virtual void RemoveAllEventListeners();

protected:
    // The dispatcher's own step, without bubbling.
    void CallListeners(Event* event);

private:
    void DeleteListener(EventListener* listener);

    std::map<std::string, std::list<EventListener*>> mListeners;
    int mUnused = 0;
    int mDispatchDepth = 0;
    std::vector<EventListener*> mRemovedWhileDispatching;
};

} // namespace as
