// The per-frame pass of one system: hooks in order, kill collection and deferred destruction, deferred
// calls, the periodic pass, and the routing of entity events to the typed hooks.

#include "component_framework/update_loop.h"
#include "system_probe_types.h"
#include "zoru/frame_profiler.h"

using ZEF::Entity;

namespace {

// Reads the entity, so tests that destroy one during a pass save its id beforehand.
std::string Id(const Entity* entity)
{
    return std::to_string(entity->mId);
}

} // namespace

using SystemUpdateTest = SystemFixture;

TEST_F(SystemUpdateTest, WithoutBufferOnlyAsksUpdateWhenEmpty)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    int deferred_runs = 0;
    AddDeferredCall([&deferred_runs] { ++deferred_runs; });

    system.Update(0.5f);
    EXPECT_TRUE(log.empty());
    // Still the initial value: without a buffer and with mUpdateWhenEmpty off, Update returns
    // before it stores its argument.
    EXPECT_FLOAT_EQ(system.mDeltaTime, 1.0f / 60.0f);

    system.mUpdateWhenEmpty = true;
    system.Update(0.5f);
    // No "preloop" here, since there is no buffer to walk. A buffer without slots does get that
    // step.
    EXPECT_EQ(log, (CallLog{"pre", "post"}));
    EXPECT_FLOAT_EQ(system.mDeltaTime, 0.5f);
    // The short pass runs no deferred calls: they wait for a full pass.
    EXPECT_EQ(deferred_runs, 0);
    // Also empties the queue before the test ends; the queued call holds a reference to a local
    // variable.
    RunDeferredCalls();
    EXPECT_EQ(deferred_runs, 1);
}

TEST_F(SystemUpdateTest, PassCallsHooksInOrderAndSkipsDisabledComponents)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    std::vector<Entity*> entities = Populate<SystemProbeComponent>(system, 3);
    SystemProbeComponent* disabled =
        mManager->GetFirstComponentIncludingDisabled<SystemProbeComponent>(entities[1]);
    disabled->SetEnabledRaw(false);
    system.mOnUpdate = [&log](Entity*, SystemProbeComponent*) {
        // UpdateComponent logs before it calls this hook, so the size is 3 ("pre", "preloop",
        // first update) for the first entity and 4 for the third. The call is therefore queued
        // once, and it runs after the last update but before "post".
        if (log.size() == 3) {
            AddDeferredCall([&log] { log.push_back("deferred"); });
        }
    };

    system.Update(0.25f);

    EXPECT_EQ(log, (CallLog{"pre", "preloop", "update " + Id(entities[0]), "update " + Id(entities[2]),
                            "deferred", "post"}));
    EXPECT_EQ(gUpdatedEntityID, -1);
    EXPECT_FLOAT_EQ(system.mDeltaTime, 0.25f);
}

TEST_F(SystemUpdateTest, OnlyABufferWithNoSlotsAtAllCountsAsEmpty)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    // Never held a component, unlike the buffer further down, whose slot was used and then freed.
    // The pass tells the two apart by slots, not by live components.
    ZEF::ComponentBuffer<SystemProbeComponent> no_slots(mEvents, mManager.get());
    system.SetComponentBuffer(&no_slots);
    system.Update(0.1f);
    EXPECT_TRUE(log.empty());
    system.mUpdateWhenEmpty = true;
    system.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"pre", "preloop", "post"}));

    // A buffer whose only slot was freed gets the full pass, without any update.
    log.clear();
    system.mUpdateWhenEmpty = false;
    Entity* entity = mManager->CreateEntity();
    SystemProbeComponent* component = Add<SystemProbeComponent>(entity);
    system.SetComponentBuffer(mManager->GetComponentBuffer(component->GetTypeId()));
    mManager->RemoveComponent(entity, component);
    ZEF::FlushDeferredComponentDeletes();
    // Drops the "removing" entry that RemoveComponent logged, so that the comparison covers the
    // pass alone.
    log.clear();
    system.Update(0.1f);
    EXPECT_EQ(log, (CallLog{"pre", "preloop", "post"}));
}

TEST_F(SystemUpdateTest, EntityKilledDuringUpdateIsDestroyedAfterThisSystemsLoop)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    std::vector<Entity*> entities = Populate<SystemProbeComponent>(system, 3);
    // The second entity also carries a later component of the same type.
    Entity* victim = entities[1];
    // This component sits behind that of the third entity, so the walk meets the victim again
    // after it was killed. Kill is then called a second time, which must not lead to a second
    // destruction.
    Add<SystemProbeComponent>(victim);
    const int victim_id = victim->mId;
    system.mOnUpdate = [victim](Entity* entity, SystemProbeComponent*) {
        if (entity == victim) {
            entity->Kill();
        }
    };

    system.Update(0.1f);

    // Both of its components were updated, the entity destroyed once after the loop, before PostUpdate.
    const std::string v = std::to_string(victim_id);
    EXPECT_EQ(
        log, (CallLog{"pre", "preloop", "update " + Id(entities[0]), "update " + v,
                      "update " + Id(entities[2]), "update " + v, "removing " + v, "removing " + v, "post"}));
    EXPECT_EQ(mManager->GetEntity(victim_id), nullptr);
    EXPECT_NE(mManager->GetEntity(entities[0]->mId), nullptr);
}

TEST_F(SystemUpdateTest, EntityKilledOutsideThePassIsCollectedThroughADisabledComponent)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    std::vector<Entity*> entities = Populate<SystemProbeComponent>(system, 2);
    const int killed_id = entities[0]->mId;
    // A disabled component gets no update, but the walk must still look at its entity's kill
    // state. If it skipped disabled slots altogether, an entity whose components are all disabled
    // would never be collected here.
    mManager->GetFirstComponentIncludingDisabled<SystemProbeComponent>(entities[0])->SetEnabledRaw(false);
    entities[0]->Kill();

    system.Update(0.1f);

    EXPECT_EQ(log, (CallLog{"pre", "preloop", "update " + Id(entities[1]),
                            "removing " + std::to_string(killed_id), "post"}));
    EXPECT_EQ(mManager->GetEntity(killed_id), nullptr);
}

TEST_F(SystemUpdateTest, ComponentRemovedByItsOwnUpdateStaysValidUntilTheFlush)
{
    CallLog log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    system.InitSelf();
    std::vector<Entity*> entities = Populate<SystemProbeComponent>(system, 2);
    system.mOnUpdate = [this, first = entities[0]](Entity* entity, SystemProbeComponent* component) {
        if (entity == first) {
            mManager->RemoveComponent(entity, component);
        }
    };
    // The counter is static and shared by the tests in this program, so only the difference from
    // this value means anything.
    const int destroyed_before = SystemProbeComponent::sDestroyed;

    system.Update(0.1f);

    EXPECT_EQ(log, (CallLog{"pre", "preloop", "update " + Id(entities[0]), "removing " + Id(entities[0]),
                            "update " + Id(entities[1]), "post"}));
    // The "removing" hook ran at once, in the middle of the update, but the destructor has not.
    // The component therefore stays readable for the code that runs after mOnUpdate returns.
    EXPECT_EQ(SystemProbeComponent::sDestroyed, destroyed_before);
    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(SystemProbeComponent::sDestroyed, destroyed_before + 1);
}

TEST_F(SystemUpdateTest, PeriodicPassRunsOnFramesThatAreMultiplesOf64BeforeTheWalk)
{
    struct Case
    {
        int frame;
        bool periodic;
    };
    for (const Case& c :
         {Case{128, true}, Case{0, true}, Case{127, false}, Case{129, false}, Case{65, false}}) {
        SCOPED_TRACE(c.frame);
        CallLog log;
        PeriodicProbeSystem system(mEvents, mManager.get(), &log);
        system.InitSelf();
        std::vector<Entity*> entities = Populate<SystemPeriodicProbeComponent>(system, 2);
        mManager->GetFirstComponentIncludingDisabled<SystemPeriodicProbeComponent>(entities[1])
            ->SetEnabledRaw(false);
        mPlatform.mFrame = c.frame;

        system.Update(0.1f);

        const std::string a = Id(entities[0]);
        // The disabled second component is missing from both the periodic step and the walk.
        CallLog expected = c.periodic ? CallLog{"pre", "periodic " + a, "preloop", "update " + a, "post"}
                                      : CallLog{"pre", "preloop", "update " + a, "post"};
        EXPECT_EQ(log, expected);
        // The cases share one entity manager; entities left over would add their own entries to
        // the next case's log.
        for (Entity* entity : entities) {
            mManager->DestroyEntity(entity);
        }
    }
}

TEST_F(SystemUpdateTest, DeferredCallsQueuedByCallsRunInTheSameRun)
{
    std::vector<std::string> order;
    AddDeferredCall([&order] { order.push_back("A"); });
    AddDeferredCall([&order] {
        order.push_back("B");
        // Enough calls to move the queue's storage while B runs.
        for (int i = 0; i < 64; ++i) {
            AddDeferredCall([] {});
        }
        // Reads B's own capture after the queue may have moved its storage. The run has to keep
        // the callable alive outside that storage, or this reference would be gone.
        AddDeferredCall([&order] { order.push_back("D"); });
    });
    AddDeferredCall([&order] { order.push_back("C"); });

    RunDeferredCalls();
    // C was queued before B ran, so it comes ahead of D, which B appended.
    EXPECT_EQ(order, (std::vector<std::string>{"A", "B", "C", "D"}));
    EXPECT_TRUE(gDeferredCalls.empty());
    RunDeferredCalls();
    // The second run found nothing to do: calls are dropped once they have run.
    EXPECT_EQ(order.size(), 4u);
}

TEST_F(SystemUpdateTest, ProfilerScopeCoversThePassUnderTheComponentName)
{
    MarkMainThread();
    SimpleProfilerGlobal::TProfilerData& data = SimpleProfilerGlobal::GetData("class SystemProbeComponent");
    // The data is looked up by name and may hold passes from earlier tests, so the checks compare
    // against this count.
    const uint32_t count_before = data.GetCount();
    {
        ProbeSystem system(mEvents, mManager.get(), nullptr);
        system.InitSelf();
        Populate<SystemProbeComponent>(system, 1);
        // The fake clock moves only here. With one component it advances once, by 0.0025 seconds,
        // which is the 2.5 milliseconds expected below.
        system.mOnUpdate = [this](Entity*, SystemProbeComponent*) { mPlatform.mTime += 0.0025; };
        system.Update(0.1f);
        EXPECT_EQ(data.GetCount(), count_before + 1);
        EXPECT_NEAR(data.GetLast(), 2.5, 1e-9); // milliseconds
    }
    // Its scope goes with it and reports nothing more.
    EXPECT_EQ(data.GetCount(), count_before + 1);
}

// [SECTION] Event routing

using ComponentUpdatorTest = SystemFixture;

TEST_F(ComponentUpdatorTest, NewUpdatorHasEqualTypeIdsAndNoBufferOrSelf)
{
    ProbeSystem system(mEvents, mManager.get(), nullptr);
    EXPECT_TRUE(system.GetName().empty());
    EXPECT_FLOAT_EQ(system.mDeltaTime, 0.016666668f);
    EXPECT_EQ(system.GetComponentBuffer(), nullptr);
    EXPECT_EQ(system.mSystem, nullptr);
    EXPECT_GE(system.GetComponentTypeId(), 1);
    EXPECT_EQ(system.GetComponentTypeId(),
              ComponentTypeIdTable::Get().LookUpComponentTypeId<SystemProbeComponent>());
    EXPECT_STREQ(system.mComponentTypeName, "class SystemProbeComponent");
    system.Init();
    // Init sets this pointer, not the constructor; it was null a few lines up.
    EXPECT_EQ(system.mSystem, &system);
    // The box is wide enough that position can't be the reason for an empty result. It is empty
    // because there is no buffer, a case the query has to accept.
    EXPECT_TRUE(system.GetEntitiesInBox({-1e9f, -1e9f}, {1e9f, 1e9f}).empty());
}

TEST_F(ComponentUpdatorTest, SetComponentBufferKeepsOnlyItsOwnType)
{
    ProbeSystem system(mEvents, mManager.get(), nullptr);
    Entity* entity = mManager->CreateEntity();
    SystemOtherProbeComponent* other = Add<SystemOtherProbeComponent>(entity);
    SystemProbeComponent* own = Add<SystemProbeComponent>(entity);
    // A buffer of another component type is ignored, leaving the pointer null, instead of being
    // cast to the wrong type.
    system.SetComponentBuffer(mManager->GetComponentBuffer(other->GetTypeId()));
    EXPECT_EQ(system.GetComponentBuffer(), nullptr);
    system.SetComponentBuffer(mManager->GetComponentBuffer(own->GetTypeId()));
    EXPECT_EQ(system.GetComponentBuffer(), mManager->GetComponentBuffer(own->GetTypeId()));
}

TEST_F(ComponentUpdatorTest, LifecycleEventsReachOnlyTheSystemOfTheirType)
{
    CallLog log;
    CallLog other_log;
    ProbeSystem system(mEvents, mManager.get(), &log);
    OtherProbeSystem other(mEvents, mManager.get(), &other_log);
    Entity* entity = mManager->CreateEntity();
    const std::string id = Id(entity);

    // Passing true for notify is what produces "added". Populate leaves it false, which is why the
    // pass logs contain no such entry.
    SystemProbeComponent* component = Add<SystemProbeComponent>(entity, true);
    component->SetEnabled(entity, false);
    // Already disabled, so nothing changes and no event follows: three SetEnabled calls give two
    // log entries.
    component->SetEnabled(entity, false);
    component->SetEnabled(entity, true);
    mManager->RemoveComponent(entity, component);
    // Event 6 reaches only systems that registered for it themselves.
    mManager->DestroyEntity(entity);

    EXPECT_EQ(log, (CallLog{"added " + id, "disabled " + id, "enabled " + id, "removing " + id}));
    EXPECT_TRUE(other_log.empty());
}

TEST_F(ComponentUpdatorTest, SystemListeningForEntityAboutToBeDestroyedHearsBeforeItsComponentsGo)
{
    CallLog log;
    {
        ProbeSystem system(mEvents, mManager.get(), &log);
        // Systems don't hear event 6 by default, so this one signs up by hand and signs off again
        // below, before it is destroyed.
        mEvents->AddListener(&system, 6);
        Entity* entity = mManager->CreateEntity();
        const std::string id = Id(entity);
        Add<SystemProbeComponent>(entity);
        mManager->DestroyEntity(entity);
        EXPECT_EQ(log, (CallLog{"destroying " + id, "removing " + id}));
        mEvents->RemoveListener(&system, 6);
    }
    // Destroyed systems are out of the event lists.
    log.clear();
    Entity* entity = mManager->CreateEntity();
    // With notify on, a system still registered would log "added" here and "removing" on the next
    // line. The log outlives the system so that it can show this.
    Add<SystemProbeComponent>(entity, true);
    mManager->DestroyEntity(entity);
    EXPECT_TRUE(log.empty());
}
