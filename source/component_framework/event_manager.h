#pragma once
// Entity events: what happened in the life of entities and components, told synchronously to the
// listeners that registered for the event's type with the one ZEF::EventManager.
//
// Types: ZEF::EntityEventType (the numbers are kept: they are compared and registered by value). For
// kEventEntityDestroyed and kEventEntityAboutToBeDestroyed only the type and the entity are meaningful.
//
// A listener claims an event by returning true from HandleEvent, which ends its delivery. The manager
// owns its lists, not the listeners: a listener removes itself before it dies. No lock: sends and list
// changes come from one thread at a time, and lists are not changed from inside HandleEvent.

#include <cstdint>
#include <map>
#include <vector>

namespace ZEF {

class Entity;
class Component;

// Types of the entity events: what ZEF::EventManager::SendEvent hands its listeners.
enum EntityEventType : int32_t {
    kEventEntityDestroyed = 2,
    kEventComponentAdded = 3,
    kEventComponentAboutToBeRemoved = 4,
    kEventComponentEnabledChanged = 5,
    kEventEntityAboutToBeDestroyed = 6,
    // Kept in the numbering and listened for by the game application; nothing sends it.
    kEventEntityReserved = 7,
};

struct EntityEvent
{
    int32_t type = 0;
    Entity* entity = nullptr;
    Component* component = nullptr;
    int32_t componentTypeId = 0;
};

class IEventListener
{
public:
    // Does not take the listener out of any event manager.
    virtual ~IEventListener() = default;
    // The listener's reaction; true claims the event and ends its delivery.
    virtual bool HandleEvent(const EntityEvent& event) = 0;
};

class EventManager
{
public:
    EventManager() = default;
    EventManager(const EventManager&) = delete;
    EventManager& operator=(const EventManager&) = delete;
    virtual ~EventManager();

    // Appends the listener to the type's list (created when new); no check for an entry already there.
    void AddListener(IEventListener* listener, uint32_t type);
    // Appends the listener to the list offered every event before the per-type list.
    void AddListener(IEventListener* listener);
    // Removes the first entry equal to the listener from the type's list; the others keep their order.
    void RemoveListener(IEventListener* listener, uint32_t type);
    // Empties every list and forgets every type.
    void Clear();
    // Offers the event to the all-events list, then to the type's list, in registration order; true when a
    // listener claimed it.
    bool SendEvent(const EntityEvent& event);

private:
    std::map<uint32_t, std::vector<IEventListener*>> mListenersByType;
    std::vector<IEventListener*> mListenersOfAllEvents;
};

} // namespace ZEF

// The process-wide event manager, made by InitEntitySystem (entity_manager.h); null before.
ZEF::EventManager* GetGlobalEventManager();
