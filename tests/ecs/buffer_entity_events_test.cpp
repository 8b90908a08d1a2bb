// The order of entity events around real entity-manager operations, the routing of those events to a
// system's hooks, subtree sends, and the sweep of killed entities that have no components.

#include "buffer_probe_components.h"
#include "component_framework/component_updator_base.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/killed_entity_sweep.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// One recorded event, cut down to three fields that compare by value, so a test can check a whole
// sequence, its order and its length with a single vector comparison.
struct SeenEvent
{
    int32_t type;
    ZEF::Entity* entity;
    ZEF::Component* component;

    bool operator==(const SeenEvent&) const = default;
};

class EventLog : public ZEF::IEventListener
{
public:
    bool HandleEvent(const ZEF::EntityEvent& event) override
    {
        // Types 2 and 6 concern the entity alone. Their component is stored as null whatever the
        // sender left in the record, so expected lists can write nullptr for them.
        mSeen.push_back(
            {event.type, event.entity, event.type == 2 || event.type == 6 ? nullptr : event.component});
        return false;
    }
    std::vector<SeenEvent> mSeen;
};

// A system of BufferProbeComponent that records which hooks ran, and hears one message type.
class RecordingSystem : public ZEF::ComponentEventRouting<BufferProbeComponent>,
                        public MessageListener<BufferProbeComponent, Message_Shot>
{
public:
    explicit RecordingSystem(ZEF::EventManager* events)
        : ZEF::ComponentEventRouting<BufferProbeComponent>(events)
    {
        // Type 6 is registered here by hand, so a test has to remove it again before the system
        // goes out of scope. The fixture's event manager outlives a system that is local to a test
        // body.
        events->AddListener(this, 6);
    }
    void OnComponentAddedToEntity(ZEF::Entity*, BufferProbeComponent* c) override { Note("added", c); }
    void OnComponentRemovingFromEntity(ZEF::Entity*, BufferProbeComponent* c) override
    {
        Note("removing", c);
    }
    void OnEnabledChanged(ZEF::Entity*, BufferProbeComponent* c) override { Note("enabled", c); }
    void OnEntityDestroying(ZEF::Entity* entity) override
    {
        // This hook has no component, so it stores the entity itself instead of going through
        // Note, which leaves the entity null.
        mHooks.push_back({"destroying", entity, nullptr});
    }
    void OnMessage(ZEF::Entity* entity, BufferProbeComponent* component, Message_Shot*) override
    {
        mHeard.push_back({entity, component});
    }

    // The entity is set only for "destroying" and the component only for the other hooks; the
    // unused pointer stays null.
    struct Hook
    {
        std::string name;
        ZEF::Entity* entity;
        ZEF::Component* component;
    };
    std::vector<Hook> mHooks;
    std::vector<std::pair<ZEF::Entity*, ZEF::Component*>> mHeard;

private:
    void Note(const char* name, BufferProbeComponent* component)
    {
        mHooks.push_back({name, nullptr, component});
    }
};

class BufferEntityEventsTest : public ::testing::Test
{
protected:
    BufferEntityEventsTest()
    {
        InitEntitySystem(false);
        for (uint32_t type = 2; type <= 6; ++type) {
            mEvents.AddListener(&mLog, type);
        }
        // SetEnabled gets no event manager from the test, so type 5 is also heard on the global
        // one. The log then sits in both managers, and an event sent through both would be
        // recorded twice.
        GetGlobalEventManager()->AddListener(&mLog, 5);
    }
    // The global manager outlives the fixture and would otherwise keep a pointer to a destroyed
    // log.
    ~BufferEntityEventsTest() override { GetGlobalEventManager()->RemoveListener(&mLog, 5); }

    // The manager takes over the new component and the returned pointer is only borrowed. The
    // notify flag decides whether event 3 is sent for the addition.
    template <typename C> C* Add(ZEF::Entity* entity, bool notify)
    {
        C* component = new C();
        mManager.AddComponent(entity, component, notify);
        return component;
    }

    // The order of these members matters: they are destroyed in reverse, so the entity manager
    // goes first, while the event manager and the log it may still reach are alive.
    EventLog mLog;
    ZEF::EventManager mEvents;
    ZEF::EntityManager mManager{&mEvents};
};

// Seven calls may leave only three events: the silent addition, the two SetEnabled calls that
// change nothing and the repeated removal must not show up.
TEST_F(BufferEntityEventsTest, AddRemoveAndEnableSendTheirEventsInOrder)
{
    ZEF::Entity* entity = mManager.CreateEntity();
    auto* quiet = Add<BufferProbeComponent>(entity, false);
    auto* announced = Add<BufferProbeComponent>(entity, true);
    // A component starts enabled, so this call is no change. Only the following step from true to
    // false sends event 5.
    announced->SetEnabled(entity, true);
    announced->SetEnabled(entity, false);
    announced->SetEnabled(entity, false);
    mManager.RemoveComponent(entity, quiet);
    // The pointer can still be passed a second time because the removed component is deleted only
    // by the flush at the end of the test.
    mManager.RemoveComponent(entity, quiet);
    const std::vector<SeenEvent> expected = {
        {3, entity, announced},
        {5, entity, announced},
        {4, entity, quiet},
    };
    EXPECT_EQ(mLog.mSeen, expected);
    ZEF::FlushDeferredComponentDeletes();
}

// The two types are added alternately so that grouping shows: removals come type by type in rising
// type id, and in order of addition within a type.
TEST_F(BufferEntityEventsTest, DestroyingAnEntityAnnouncesItThenEachComponentThenTheEnd)
{
    ZEF::Entity* entity = mManager.CreateEntity();
    auto* other_first = Add<BufferOtherProbeComponent>(entity, false);
    auto* probe_first = Add<BufferProbeComponent>(entity, false);
    auto* other_second = Add<BufferOtherProbeComponent>(entity, false);
    auto* probe_second = Add<BufferProbeComponent>(entity, false);
    // The ids have to be read while the components exist. If the probe type has the lower id, the
    // removals run probe_first, probe_second, other_first, other_second.
    const bool probe_lower = probe_first->GetTypeId() < other_first->GetTypeId();
    std::vector<SeenEvent> expected = {{6, entity, nullptr}};
    const std::vector<ZEF::Component*> probes = {probe_first, probe_second};
    const std::vector<ZEF::Component*> others = {other_first, other_second};
    for (ZEF::Component* component : probe_lower ? probes : others) {
        expected.push_back({4, entity, component});
    }
    for (ZEF::Component* component : probe_lower ? others : probes) {
        expected.push_back({4, entity, component});
    }
    expected.push_back({2, entity, nullptr});

    mManager.DestroyEntity(entity);
    EXPECT_EQ(mLog.mSeen, expected);
}

TEST_F(BufferEntityEventsTest, SystemHooksRunOnlyForItsOwnType)
{
    RecordingSystem system(&mEvents);
    ZEF::Entity* entity = mManager.CreateEntity();
    auto* mine = Add<BufferProbeComponent>(entity, true);
    auto* other = Add<BufferOtherProbeComponent>(entity, true);
    // The record's id matches but the component itself reports another type: no hook.
    ZEF::EntityEvent forged;
    forged.type = 3;
    forged.entity = entity;
    forged.component = other;
    forged.componentTypeId = mine->GetTypeId();
    EXPECT_FALSE(mEvents.SendEvent(forged));
    mManager.DestroyEntity(entity);

    // The three hooks are the addition of mine, the entity's type 6 event and the removal of mine.
    // The other component's addition and removal reach no hook, nor does the forged record.
    ASSERT_EQ(system.mHooks.size(), 3u);
    EXPECT_EQ(system.mHooks[0].name, "added");
    EXPECT_EQ(system.mHooks[0].component, mine);
    EXPECT_EQ(system.mHooks[1].name, "destroying");
    EXPECT_EQ(system.mHooks[1].entity, entity);
    EXPECT_EQ(system.mHooks[2].name, "removing");
    EXPECT_EQ(system.mHooks[2].component, mine);
    mEvents.RemoveListener(&system, 6);
}

TEST_F(BufferEntityEventsTest, SubtreeSendReachesEachEntityBeforeItsChildrenInChainOrder)
{
    RecordingSystem system(&mEvents);
    ZEF::Entity* root = mManager.CreateEntity();
    ZEF::Entity* first = mManager.CreateEntity();
    ZEF::Entity* first_child = mManager.CreateEntity();
    ZEF::Entity* second = mManager.CreateEntity();
    ZEF::Entity* second_child = mManager.CreateEntity();
    root->AddChild(first);
    first->AddChild(first_child);
    root->AddChild(second);
    second->AddChild(second_child);
    std::vector<std::pair<ZEF::Entity*, ZEF::Component*>> expected;
    // Components are added in exactly the reverse of the expected visiting order, so a send that
    // walked the buffer's slots instead of the tree would fail.
    for (ZEF::Entity* entity : {second_child, second, first_child, first, root}) {
        Add<BufferProbeComponent>(entity, false);
    }
    for (ZEF::Entity* entity : {root, first, first_child, second, second_child}) {
        for (ZEF::Component* component : mManager.GetAllComponents(entity)) {
            expected.emplace_back(entity, component);
        }
    }
    // Nothing here hands the system to the entity manager, so it is given its component buffer
    // directly before the send.
    system.SetComponentBuffer(mManager.GetComponentBuffer(expected.front().second->GetTypeId()));
    Message_Shot shot;
    mManager.SendMessageToEntityAndChildren(root, &shot);
    EXPECT_EQ(system.mHeard, expected);
    mEvents.RemoveListener(&system, 6);
}

TEST_F(BufferEntityEventsTest, KilledEntitiesWithoutComponentsAreSweptAway)
{
    ZEF::Entity* bare = mManager.CreateEntity();
    ZEF::Entity* carrier = mManager.CreateEntity();
    ZEF::Entity* alive = mManager.CreateEntity();
    Add<BufferProbeComponent>(carrier, false);
    bare->Kill();
    carrier->Kill();
    // The id is copied because the sweep destroys the entity it would have to be read from.
    const int32_t bare_id = bare->mId;

    EXPECT_EQ(ZEF::DestroyLeftoverKilledEntities(&mManager), 1);
    EXPECT_EQ(mManager.GetEntity(bare_id), nullptr);
    EXPECT_EQ(mManager.GetEntity(carrier->mId), carrier);
    EXPECT_EQ(mManager.GetEntity(alive->mId), alive);
    // No event 4 stands between 6 and 2, since the entity had no components. The pointer bare
    // serves only as an address here.
    EXPECT_EQ(mLog.mSeen, (std::vector<SeenEvent>{{6, bare, nullptr}, {2, bare, nullptr}}));
    EXPECT_EQ(ZEF::DestroyLeftoverKilledEntities(nullptr), 0);

    // At the session's end the ones with components go too; the living stay.
    const int destroyed_before = BufferProbeComponent::sDestroyed;
    const int32_t carrier_id = carrier->mId;
    // The count is 1 because bare is already gone and alive was not killed, which leaves the
    // carrier.
    EXPECT_EQ(ZEF::DestroyAllKilledEntities(&mManager), 1);
    EXPECT_EQ(mManager.GetEntity(carrier_id), nullptr);
    EXPECT_EQ(mManager.GetEntity(alive->mId), alive);
    // Flushing before the count is read makes the check hold whether the component was deleted at
    // once or put on the deferred list.
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(BufferProbeComponent::sDestroyed, destroyed_before + 1);
}

} // namespace
