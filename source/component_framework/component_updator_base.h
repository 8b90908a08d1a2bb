#pragma once
// What every system is as far as buffers, message routes and entity events see it.
//
// ZEF::ComponentUpdatorBase: the system's handle on the buffer of its component type, which the entity
// manager hands over when the first component of the type is inserted; message listeners reach it from
// their own base by a cross-cast.
//
// ZEF::ComponentEventRouting<C>: the routing of entity events to a system's typed hooks, written once for
// every system. It listens for kEventComponentAdded, kEventComponentAboutToBeRemoved and
// kEventComponentEnabledChanged from its construction to its destruction, never claims an event, and calls a
// hook only for components of its own type C. A system that wants kEventEntityAboutToBeDestroyed adds itself
// for it (mEventManager->AddListener(this, 6)); that registration is never removed.

#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/event_manager.h"
#include "component_framework/message_hearing.h"

#include <vector>

namespace ZEF {

class ComponentUpdatorBase
{
public:
    virtual ~ComponentUpdatorBase() = default;

    // The buffer of the system's type; null until the entity manager hands it over.
    virtual ComponentBufferBase* GetComponentBuffer() const = 0;
    // Keeps the buffer when it is of the system's type, else keeps null.
    virtual void SetComponentBuffer(ComponentBufferBase* buffer) = 0;
    // The live entities carrying the system's component inside [min, max); empty without a buffer.
    virtual std::vector<Entity*> GetEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                                  const kuvo::math::CVector2<float>& max) const
    {
        ComponentBufferBase* buffer = GetComponentBuffer();
        return buffer ? buffer->CollectEntitiesInBox(min, max) : std::vector<Entity*>();
    }
};

template <typename C> class ComponentEventRouting : public ComponentUpdatorBase, public IEventListener
{
public:
    explicit ComponentEventRouting(EventManager* event_manager)
        : mEventManager(event_manager), mRegisteredTypeId(GetComponentTypeId<C>()),
          mLookedUpTypeId(ComponentTypeIdTable::Get().LookUpComponentTypeId<C>())
    {
        if (mEventManager) {
            mEventManager->AddListener(this, 3);
            mEventManager->AddListener(this, 4);
            mEventManager->AddListener(this, 5);
        }
    }
    ComponentEventRouting(const ComponentEventRouting&) = delete;
    ComponentEventRouting& operator=(const ComponentEventRouting&) = delete;
    ~ComponentEventRouting() override
    {
        if (mEventManager) {
            mEventManager->RemoveListener(this, 3);
            mEventManager->RemoveListener(this, 4);
            mEventManager->RemoveListener(this, 5);
        }
    }

    ComponentBuffer<C>* GetComponentBuffer() const override { return mComponentBuffer; }
    void SetComponentBuffer(ComponentBufferBase* buffer) override
    {
        ComponentBuffer<C>* const typed = dynamic_cast<ComponentBuffer<C>*>(buffer);
        if (typed != mComponentBuffer) {
            mComponentBuffer = typed;
            ++MessageHearingEpoch(); // its message routes hear through this buffer
        }
    }

    // Routes 3, 4 and 5 of the system's type to the matching step and 6 to OnEntityDestroying; false always.
    bool HandleEvent(const EntityEvent& event) override
    {
        switch (event.type) {
        case 3:
            if (event.componentTypeId == mRegisteredTypeId) {
                HandleComponentAddedEvent(event.entity, event.component);
            }
            return false;
        case 4:
            if (event.componentTypeId == mRegisteredTypeId) {
                HandleComponentRemovingEvent(event.entity, event.component);
            }
            return false;
        case 5:
            if (event.componentTypeId == mRegisteredTypeId) {
                HandleEnabledChangedEvent(event.entity, event.component);
            }
            return false;
        case 6:
            OnEntityDestroying(event.entity);
            return false;
        default:
            return false;
        }
    }

    // Routing steps: the hook only when the component itself reports the system's type.
    virtual void HandleComponentAddedEvent(Entity* entity, Component* component)
    {
        if (IsOwnType(component)) {
            OnComponentAddedToEntity(entity, static_cast<C*>(component));
        }
    }
    virtual void HandleComponentRemovingEvent(Entity* entity, Component* component)
    {
        if (IsOwnType(component)) {
            OnComponentRemovingFromEntity(entity, static_cast<C*>(component));
        }
    }
    virtual void HandleEnabledChangedEvent(Entity* entity, Component* component)
    {
        if (IsOwnType(component)) {
            OnEnabledChanged(entity, static_cast<C*>(component));
        }
    }

    // The typed hooks, empty unless a system replaces them.
    virtual void OnComponentAddedToEntity(Entity* /*entity*/, C* /*component*/) {}
    virtual void OnComponentRemovingFromEntity(Entity* /*entity*/, C* /*component*/) {}
    virtual void OnEnabledChanged(Entity* /*entity*/, C* /*component*/) {}
    virtual void OnEntityDestroying(Entity* /*entity*/) {}

protected:
    bool IsOwnType(const Component* component) const
    {
        return component && component->GetTypeId() == mLookedUpTypeId;
    }

    EventManager* mEventManager = nullptr;
    ComponentBuffer<C>* mComponentBuffer = nullptr;
    // C's id, added to the type-id table when missing; the events' ids are compared with it.
    int32_t mRegisteredTypeId = 0;
    // C's id as found when the system was made (0 when missing); components' own ids are compared with it.
    int32_t mLookedUpTypeId = 0;
};

} // namespace ZEF
