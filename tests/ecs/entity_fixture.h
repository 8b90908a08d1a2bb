/*
 * Connects an event manager, the entity manager built on it and a recorder that listens to event
 * types 2 to 6. Each event goes through HandleEvent, which stores a snapshot and then runs the
 * test's optional hook; tests read the snapshots back directly or as a list of types. Components
 * are added silently unless asked otherwise, so set-up leaves the record empty.
 */
#pragma once
// A fresh event and entity manager per test, with a listener that records every entity event.

#include "component_framework/component.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"

#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

struct RecordedEvent
{
    int32_t type;
    ZEF::Entity* entity;
    ZEF::Component* component;
    int32_t typeId;
    bool entityInTable;
};

class EntityEventRecorder : public ZEF::IEventListener
{
public:
    bool HandleEvent(const ZEF::EntityEvent& event) override
    {
        // Looked up while the event is being handled, because the entity may have left the table
        // by the time a test checks. Without a manager this is false.
        const bool in_table =
            mManager && event.entity && mManager->GetEntity(event.entity->mId) == event.entity;
        mEvents.push_back({event.type, event.entity, event.component, event.componentTypeId, in_table});
        // The event is stored before the hook runs, so events that the hook causes are recorded
        // after the one that triggered it.
        if (mOnEvent) {
            mOnEvent(event);
        }
        return false;
    }

    std::vector<int32_t> Types() const
    {
        std::vector<int32_t> types;
        for (const RecordedEvent& event : mEvents) {
            types.push_back(event.type);
        }
        return types;
    }

    ZEF::EntityManager* mManager = nullptr;
    std::vector<RecordedEvent> mEvents;
    std::function<void(const ZEF::EntityEvent&)> mOnEvent;
};

class EntityFixture : public ::testing::Test
{
protected:
    EntityFixture()
    {
        InitEntitySystem(false);
        mEvents = std::make_unique<ZEF::EventManager>();
        mManager = std::make_unique<ZEF::EntityManager>(mEvents.get());
        mListener.mManager = mManager.get();
        for (uint32_t type = 2; type <= 6; ++type) {
            mEvents->AddListener(&mListener, type);
        }
    }

    template <typename C> C* Add(ZEF::Entity* entity, bool notify = false)
    {
        C* component = new C();
        mManager->AddComponent(entity, component, notify);
        return component;
    }

    // Declared first, destroyed last: the manager's destructor still sends events to it.
    EntityEventRecorder mListener;
    std::unique_ptr<ZEF::EventManager> mEvents;
    std::unique_ptr<ZEF::EntityManager> mManager;
};
