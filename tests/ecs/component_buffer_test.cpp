/*
 * Exercises one component buffer directly, without an entity manager, and also a buffer made by
 * name through the registry. An insertion takes a slot and an id, returns a handle and links the
 * slot to the tail of its entity's chain; a removal announces event 4, then frees both. The slot
 * arrays, the free queues and the head table indexed by the entity's table index are read directly
 * to check each step. Single removals leave the component on a global deferred list, so the tests
 * flush that list wherever destruction counts or memory matter.
 */
#include "buffer_probe_components.h"
#include "component_framework/component_buffer.h"
#include "component_framework/event_manager.h"

#include <algorithm>
#include <cmath>
#include <deque>
#include <gtest/gtest.h>
#include <limits>
#include <memory>
#include <vector>

namespace {

using ZEF::ComponentHandle;
using Buffer = ZEF::ComponentBuffer<BufferProbeComponent>;
using Vec = kuvo::math::CVector2<float>;

// Records event 4 with what the buffer looks like while the listener runs.
class RemovalRecorder : public ZEF::IEventListener
{
public:
    // A snapshot taken inside the event, because afterwards the slot, the handle and the count
    // have all changed.
    struct Seen
    {
        ZEF::Component* component;
        bool inSlot;
        bool handleValid;
        int32_t count;
        int destroyedSoFar;
    };

    // The slot comes from the component itself, so this works only while the component still knows
    // a slot within the arrays. The fixture must have set mBuffer before the first removal.
    bool HandleEvent(const ZEF::EntityEvent& event) override
    {
        const int32_t slot = event.component->mSlotIndex;
        const bool in_slot =
            mBuffer->ComponentAt(slot) == event.component && mBuffer->EntityAt(slot) == event.entity;
        mSeen.push_back({event.component, in_slot, mBuffer->IsValid(mBuffer->mSlotHandles[slot]),
                         mBuffer->Count(), BufferProbeComponent::sDestroyed});
        return false;
    }

    Buffer* mBuffer = nullptr;
    std::vector<Seen> mSeen;
};

class ComponentBufferTest : public ::testing::Test
{
protected:
    ComponentBufferTest()
    {
        mEvents.AddListener(&mRecorder, 4);
        mRecorder.mBuffer = &mBuffer;
    }
    // The buffer does not delete the components it still lists, so the fixture does. Empty slots
    // hold null, which delete ignores. Removed components are no longer in the slots but on the
    // deferred list, so the two steps do not free anything twice.
    ~ComponentBufferTest() override
    {
        for (BufferProbeComponent* component : mBuffer.mComponents) {
            delete component;
        }
        ZEF::FlushDeferredComponentDeletes();
    }

    // The table slot picks the entity's entry in the buffer's head table, so entities of one test
    // need different values or they would share a chain. The unique_ptr keeps each entity's
    // address fixed while the vector grows.
    ZEF::Entity* MakeEntity(int32_t table_slot)
    {
        mEntities.push_back(std::make_unique<ZEF::Entity>(static_cast<int32_t>(mEntities.size()) + 1));
        mEntities.back()->mTableIndex = table_slot;
        return mEntities.back().get();
    }

    BufferProbeComponent* Add(ZEF::Entity* entity, ComponentHandle* handle = nullptr)
    {
        auto* component = new BufferProbeComponent();
        const ComponentHandle issued = mBuffer.Insert(entity, component);
        if (handle) {
            *handle = issued;
        }
        return component;
    }

    std::vector<ZEF::Component*> Collect(ZEF::Entity* entity) const
    {
        std::vector<ZEF::Component*> out;
        mBuffer.CollectComponents(entity, out);
        return out;
    }

    ZEF::EventManager mEvents;
    RemovalRecorder mRecorder;
    Buffer mBuffer{&mEvents, nullptr};
    std::vector<std::unique_ptr<ZEF::Entity>> mEntities;
};

TEST_F(ComponentBufferTest, FreshBufferIsEmptyAndReservesIdZero)
{
    ZEF::Entity* entity = MakeEntity(3);
    EXPECT_EQ(mBuffer.SlotCount(), 0);
    EXPECT_EQ(mBuffer.Count(), 0);
    EXPECT_EQ(mBuffer.RemovedCount(), 0);
    EXPECT_EQ(mBuffer.mCapacity, 0);
    EXPECT_EQ(mBuffer.FirstSlot(entity), -1);
    EXPECT_EQ(mBuffer.FirstSlot(nullptr), -1);
    EXPECT_EQ(mBuffer.FirstComponentOf(entity), nullptr);
    EXPECT_TRUE(Collect(entity).empty());
    EXPECT_TRUE(mBuffer.CollectEntitiesInBox(Vec(-1e9f, -1e9f), Vec(1e9f, 1e9f)).empty());
    // Index 0 is taken from the start and has no slot, so the first real handle has the value 1
    // and a zero handle can stand for none.
    EXPECT_EQ(mBuffer.mGenerations, std::vector<uint8_t>{0});
    EXPECT_EQ(mBuffer.mIdSlots, std::vector<int32_t>{-1});
    EXPECT_EQ(mBuffer.mEventManager, &mEvents);
    // The null handle names nothing, even though index 0 keeps generation 0.
    EXPECT_FALSE(mBuffer.IsValid(ComponentHandle()));
    EXPECT_EQ(mBuffer.SlotOf(ComponentHandle()), -1);
}

TEST_F(ComponentBufferTest, InsertHandsOutSlotsAndHandlesInOrderAndGrowsByHalf)
{
    ZEF::Entity* entity = MakeEntity(0);
    // The capacity starts at 4 and then grows by its half, rounded down: 4 + 2 = 6, 6 + 3 = 9, 9 +
    // 4 = 13, 13 + 6 = 19. Growth happens only when an insertion finds no room, as at the 5th,
    // 7th, 10th and 14th.
    const std::vector<int32_t> capacity_after = {4, 4, 4, 4, 6, 6, 9, 9, 9, 13, 13, 13, 13, 19};
    for (std::size_t i = 0; i < capacity_after.size(); ++i) {
        ComponentHandle handle;
        BufferProbeComponent* component = Add(entity, &handle);
        // Slots count from 0 but ids from 1, so slot 0 belongs to handle 1. The generation is
        // still 0 and adds nothing to the value.
        EXPECT_EQ(handle.mValue, i + 1) << i;
        EXPECT_EQ(component->mSlotIndex, static_cast<int32_t>(i));
        EXPECT_EQ(mBuffer.mCapacity, capacity_after[i]) << i;
        EXPECT_EQ(mBuffer.SlotOf(handle), static_cast<int32_t>(i));
        EXPECT_EQ(mBuffer.mSlotHandles[i], handle);
        EXPECT_TRUE(mBuffer.IsValid(handle));
    }
    EXPECT_EQ(mBuffer.Count(), 14);
    EXPECT_EQ(mBuffer.SlotCount(), 14);
    // The slots that growth opened but no insertion took yet are empty.
    for (int32_t slot = 14; slot < 19; ++slot) {
        EXPECT_EQ(mBuffer.mEntities[slot], nullptr);
        EXPECT_EQ(mBuffer.mPrevSlot[slot], -1);
        EXPECT_EQ(mBuffer.mNextSlot[slot], -1);
        EXPECT_EQ(mBuffer.mSlotHandles[slot], ComponentHandle());
    }
}

TEST_F(ComponentBufferTest, FreedSlotsAreReusedOldestFirstWithFreshIds)
{
    ZEF::Entity* entity = MakeEntity(0);
    std::vector<BufferProbeComponent*> components;
    for (int i = 0; i < 6; ++i) {
        components.push_back(Add(entity));
    }
    // Remove returns true only if the component was the entity's last one here. Others remain in
    // both calls, so false means success.
    ASSERT_FALSE(mBuffer.Remove(entity, components[5]));
    ASSERT_FALSE(mBuffer.Remove(entity, components[2]));
    EXPECT_EQ(mBuffer.mFreeSlots, (std::deque<int32_t>{5, 2}));
    // Removal leaves the slot range at 6 and opens holes in it. Code that walks the slots has to
    // expect null entries, as slot 2 shows below.
    EXPECT_EQ(mBuffer.SlotCount(), 6);
    EXPECT_EQ(mBuffer.Count(), 4);
    EXPECT_EQ(mBuffer.RemovedCount(), 2);
    EXPECT_EQ(mBuffer.ComponentAt(2), nullptr);
    EXPECT_EQ(mBuffer.EntityAt(2), nullptr);
    EXPECT_EQ(mBuffer.NextSlot(2), -1);
    // The removed component keeps its old slot number, so that number alone does not prove that it
    // still sits there.
    EXPECT_EQ(components[2]->mSlotIndex, 2);

    ComponentHandle first;
    ComponentHandle second;
    // Slots are reused first in, first out: 5 was freed before 2 and is therefore taken first,
    // although 2 is lower.
    EXPECT_EQ(Add(entity, &first)->mSlotIndex, 5);
    EXPECT_EQ(Add(entity, &second)->mSlotIndex, 2);
    // Fewer than 65 ids wait, so new ids are made.
    EXPECT_EQ(first.mValue, 7u);
    EXPECT_EQ(second.mValue, 8u);
    EXPECT_EQ(mBuffer.SlotCount(), 6);
    EXPECT_EQ(mBuffer.mCapacity, 6);
    // This is a running total of removals. Reusing the slots does not lower it.
    EXPECT_EQ(mBuffer.RemovedCount(), 2);
}

TEST_F(ComponentBufferTest, ReleasedIdsWaitUntilMoreThan64Queue)
{
    ZEF::Entity* entity = MakeEntity(0);
    std::vector<BufferProbeComponent*> components;
    for (int i = 0; i < 65; ++i) {
        components.push_back(Add(entity));
    }
    // All 65 ids go into the queue, one more than must stay waiting, so exactly one of them may be
    // reused.
    for (BufferProbeComponent* component : components) {
        mBuffer.Remove(entity, component);
    }
    ComponentHandle reused;
    ComponentHandle fresh;
    Add(entity, &reused);
    Add(entity, &fresh);
    // The index takes the low 24 bits and the generation the bits above: 1 * 16777216 + 1 =
    // 16777217. The raised generation is what keeps the old handle 1 from matching.
    EXPECT_EQ(reused.mValue, 16777217u); // index 1, generation 1
    EXPECT_EQ(fresh.mValue, 66u);        // 64 wait: a new index
}

// Churns one buffer until index 1 has been released 256 times; the first handle of index 1 must never
// name a component again.
TEST_F(ComponentBufferTest, StaleHandleNeverNamesALaterComponent)
{
    ZEF::Entity* entity = MakeEntity(0);
    ComponentHandle first;
    std::deque<BufferProbeComponent*> live;
    live.push_back(Add(entity, &first));
    // With 70 live components and 64 waiting ids, 134 indices circulate and each comes round about
    // every 134 steps. The 256th release of index 1 thus falls near step 34,000, well within the
    // 60,000.
    for (int i = 0; i < 69; ++i) {
        live.push_back(Add(entity));
    }
    int releases_of_first_index = 0;
    for (int step = 0; step < 60000; ++step) {
        BufferProbeComponent* oldest = live.front();
        live.pop_front();
        // This has to be read before the removal, which clears the handle stored in the slot.
        const bool held_first_index = mBuffer.mSlotHandles[oldest->mSlotIndex].Index() == first.Index();
        mBuffer.Remove(entity, oldest);
        releases_of_first_index += held_first_index ? 1 : 0;
        ComponentHandle handle;
        live.push_back(Add(entity, &handle));
        ASSERT_FALSE(mBuffer.IsValid(first)) << step;
        ASSERT_NE(handle, first) << step;
        // Without a flush in each step, the deferred list would grow to 60,000 components.
        ZEF::FlushDeferredComponentDeletes();
    }
    // The 256th release brought the generation back to 0, and the index was retired then.
    EXPECT_EQ(releases_of_first_index, 256);
    // The generation is a single byte, so after 256 releases it equals that of the first handle
    // again. If the index went back into the queue, the next component to get it would be
    // reachable through the stale handle, so it must be retired for good.
    EXPECT_EQ(mBuffer.mGenerations[first.Index()], 0);
    EXPECT_EQ(mBuffer.SlotOf(first), -1);
    for (int32_t index : mBuffer.mFreeIds) {
        EXPECT_NE(static_cast<uint32_t>(index), first.Index());
    }
}

TEST_F(ComponentBufferTest, ChainsKeepAdditionOrderWhateverTheSlots)
{
    ZEF::Entity* owner = MakeEntity(2);
    ZEF::Entity* other = MakeEntity(0);
    // The filler takes slot 0 and pushes a to slot 1. Once it is removed, b gets slot 0, so slot
    // order and order of addition disagree and only the links can give a, b, c.
    BufferProbeComponent* filler = Add(other);
    BufferProbeComponent* a = Add(owner);
    mBuffer.Remove(other, filler);
    BufferProbeComponent* b = Add(owner); // takes slot 0, below a's slot
    BufferProbeComponent* c = Add(owner);
    ASSERT_LT(b->mSlotIndex, a->mSlotIndex);

    EXPECT_EQ(Collect(owner), (std::vector<ZEF::Component*>{a, b, c}));
    EXPECT_EQ(mBuffer.FirstComponentOf(owner), a);
    EXPECT_EQ(mBuffer.NextSlot(c->mSlotIndex), -1);
    const int32_t b_slot = b->mSlotIndex;
    mBuffer.Remove(owner, b);
    EXPECT_EQ(Collect(owner), (std::vector<ZEF::Component*>{a, c}));
    // The freed slot must not keep its old link to c, or a walk standing on it would run on into
    // the chain.
    EXPECT_EQ(mBuffer.NextSlot(b_slot), -1);
    mBuffer.Remove(owner, a);
    EXPECT_EQ(mBuffer.FirstSlot(owner), c->mSlotIndex);
    EXPECT_EQ(mBuffer.FirstComponentOf(owner), c);
    // The new head must lose its link to the removed predecessor as well as being entered in the
    // head table.
    EXPECT_EQ(mBuffer.mPrevSlot[c->mSlotIndex], -1);
    // A later addition still goes to the tail.
    BufferProbeComponent* d = Add(owner);
    EXPECT_EQ(Collect(owner), (std::vector<ZEF::Component*>{c, d}));
    // Collecting appends and never clears.
    std::vector<ZEF::Component*> twice;
    mBuffer.CollectComponents(owner, twice);
    mBuffer.CollectComponents(owner, twice);
    EXPECT_EQ(twice.size(), 4u);
}

// Covers each position a link can have in a chain, since the head, the middle and the tail need
// different neighbours updated.
TEST_F(ComponentBufferTest, RemoveSlotUnlinksAndReportsTheOnlyComponent)
{
    struct Case
    {
        const char* name;
        int chain_length;
        int removed;
        bool only;
        int next; // index in the chain of the reported successor, -1 for none
    };
    const Case cases[] = {
        {"only", 1, 0, true, -1},
        {"head of three", 3, 0, false, 1},
        {"middle of three", 3, 1, false, 2},
        {"tail of two", 2, 1, false, -1},
    };
    int32_t table_slot = 0;
    for (const Case& test : cases) {
        // All cases share one buffer but have their own entities. Later cases reuse slots freed by
        // earlier ones, so the expected successor is read from the component and not written as a
        // fixed number.
        ZEF::Entity* entity = MakeEntity(table_slot++);
        std::vector<BufferProbeComponent*> chain;
        for (int i = 0; i < test.chain_length; ++i) {
            chain.push_back(Add(entity));
        }
        // The value 99 is no possible answer here, so a call that leaves the output unwritten
        // fails even where -1 is expected.
        int32_t next_slot = 99;
        const bool only = mBuffer.RemoveSlot(chain[test.removed]->mSlotIndex, &next_slot, false);
        EXPECT_EQ(only, test.only) << test.name;
        EXPECT_EQ(next_slot, test.next < 0 ? -1 : chain[test.next]->mSlotIndex) << test.name;
        std::vector<ZEF::Component*> expected(chain.begin(), chain.end());
        expected.erase(expected.begin() + test.removed);
        EXPECT_EQ(Collect(entity), expected) << test.name;
        if (!expected.empty()) {
            EXPECT_EQ(mBuffer.mPrevSlot[mBuffer.FirstSlot(entity)], -1) << test.name;
        } else {
            EXPECT_EQ(mBuffer.FirstSlot(entity), -1) << test.name;
        }
    }
}

// The removed component still carries slot 0, which now belongs to another entity's component.
// Remove must compare the occupant with its argument before it touches the slot, or it would take
// out the wrong one.
TEST_F(ComponentBufferTest, RemovingTheSameComponentTwiceLeavesTheSlotsNewOccupant)
{
    ZEF::Entity* first_owner = MakeEntity(0);
    ZEF::Entity* second_owner = MakeEntity(1);
    BufferProbeComponent* removed = Add(first_owner);
    EXPECT_TRUE(mBuffer.Remove(first_owner, removed));
    ComponentHandle handle;
    BufferProbeComponent* occupant = Add(second_owner, &handle);
    // The rest proves something only if the slot really was reused, so the test stops here
    // otherwise.
    ASSERT_EQ(occupant->mSlotIndex, removed->mSlotIndex);

    testing::internal::CaptureStdout();
    EXPECT_FALSE(mBuffer.Remove(first_owner, removed));
    const std::string log = testing::internal::GetCapturedStdout();
    EXPECT_NE(log.find("is not in its slot"), std::string::npos);
    EXPECT_EQ(mBuffer.ComponentAt(occupant->mSlotIndex), occupant);
    EXPECT_TRUE(mBuffer.IsValid(handle));
    EXPECT_EQ(mBuffer.Count(), 1);
    EXPECT_EQ(mBuffer.RemovedCount(), 1);
    EXPECT_EQ(mRecorder.mSeen.size(), 1u);
    // A second entry in the list would make the flush delete the same component twice.
    EXPECT_EQ(
        std::count(ZEF::DeferredComponentDeletes().begin(), ZEF::DeferredComponentDeletes().end(), removed),
        1);
}

TEST_F(ComponentBufferTest, RemoveAnnouncesFirstThenDefersTheDeletion)
{
    ZEF::Entity* entity = MakeEntity(0);
    ComponentHandle handle;
    BufferProbeComponent* component = Add(entity, &handle);
    int deleters_deleted = 0;
    // A null among the deleters must be skipped, while both real ones are deleted.
    component->mAutoDeleters = {new CountingAutoDeleter(&deleters_deleted), nullptr,
                                new CountingAutoDeleter(&deleters_deleted)};
    // The counter is static and shared by all tests of the process, so only differences from a
    // starting value are meaningful.
    const int destroyed_before = BufferProbeComponent::sDestroyed;

    mBuffer.Remove(entity, component);
    ASSERT_EQ(mRecorder.mSeen.size(), 1u);
    // During the event the component is still fully in place: in its slot, reachable by its handle
    // and counted. Listeners can therefore look it up, which would fail if unlinking came first.
    EXPECT_TRUE(mRecorder.mSeen[0].inSlot);
    EXPECT_TRUE(mRecorder.mSeen[0].handleValid);
    EXPECT_EQ(mRecorder.mSeen[0].count, 1);
    EXPECT_EQ(deleters_deleted, 2);
    EXPECT_TRUE(component->mAutoDeleters.empty());
    EXPECT_FALSE(mBuffer.IsValid(handle));
    EXPECT_EQ(mBuffer.SlotOf(handle), -1);
    EXPECT_EQ(mBuffer.mSlotHandles[0], ComponentHandle());
    // After Remove the handle is dead but the object is not. Pointers still in use stay readable
    // until the flush.
    EXPECT_EQ(BufferProbeComponent::sDestroyed, destroyed_before);
    EXPECT_EQ(
        std::count(ZEF::DeferredComponentDeletes().begin(), ZEF::DeferredComponentDeletes().end(), component),
        1);

    ZEF::FlushDeferredComponentDeletes();
    EXPECT_EQ(BufferProbeComponent::sDestroyed, destroyed_before + 1);
    EXPECT_TRUE(ZEF::DeferredComponentDeletes().empty());
}

TEST_F(ComponentBufferTest, RemoveAllOfEntityDeletesEachInChainOrderBeforeTheNextEvent)
{
    ZEF::Entity* entity = MakeEntity(1);
    ZEF::Entity* bystander = MakeEntity(0);
    BufferProbeComponent* kept = Add(bystander);
    BufferProbeComponent* a = Add(entity);
    BufferProbeComponent* b = Add(entity);
    BufferProbeComponent* c = Add(entity);
    // The slots are noted beforehand because the three components no longer exist after the call.
    const std::deque<int32_t> expected_free = {a->mSlotIndex, b->mSlotIndex, c->mSlotIndex};
    const int destroyed_before = BufferProbeComponent::sDestroyed;

    mBuffer.RemoveAllOfEntity(entity);
    ASSERT_EQ(mRecorder.mSeen.size(), 3u);
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(mRecorder.mSeen[i].component, (std::vector<ZEF::Component*>{a, b, c}[i]));
        // Unlike the single Remove, this deletes each component at once: the three events see 0, 1
        // and 2 destroyed so far. A listener must not touch a component announced earlier in the
        // same call, and the deferred list stays empty.
        EXPECT_EQ(mRecorder.mSeen[i].destroyedSoFar, destroyed_before + i);
    }
    EXPECT_EQ(BufferProbeComponent::sDestroyed, destroyed_before + 3);
    EXPECT_EQ(mBuffer.mFreeSlots, expected_free);
    EXPECT_EQ(mBuffer.Count(), 1);
    EXPECT_EQ(mBuffer.RemovedCount(), 3);
    EXPECT_TRUE(ZEF::DeferredComponentDeletes().empty());
    EXPECT_EQ(Collect(bystander), (std::vector<ZEF::Component*>{kept}));

    // An entity without components here: no event, no count change, and the head table reaches it.
    ZEF::Entity* stranger = MakeEntity(10);
    // Even with nothing to remove, the call writes the entity's entry in the head table, so the
    // table grows to 15 entries to cover index 10.
    mBuffer.RemoveAllOfEntity(stranger);
    EXPECT_EQ(mRecorder.mSeen.size(), 3u);
    EXPECT_EQ(mBuffer.RemovedCount(), 3);
    EXPECT_EQ(mBuffer.FirstSlot(stranger), -1);
    EXPECT_EQ(mBuffer.mFirstSlotOfEntity.size(), 15u);
}

TEST_F(ComponentBufferTest, HeadTableGrowsOnlyWhenWrittenBeyondItsEnd)
{
    ZEF::Entity* far = MakeEntity(10);
    Add(far);
    EXPECT_EQ(mBuffer.mFirstSlotOfEntity.size(), 15u);
    for (std::size_t t = 0; t < 15; ++t) {
        // The only component sits in slot 0, so entry 10 holds 0. The entries opened by growth
        // must be -1, because 0 would name a real slot.
        EXPECT_EQ(mBuffer.mFirstSlotOfEntity[t], t == 10 ? 0 : -1);
    }
    ZEF::Entity* beyond = MakeEntity(40);
    // Lookups past the end of the table answer -1 without growing it, in contrast to a write.
    EXPECT_EQ(mBuffer.FirstSlot(beyond), -1);
    EXPECT_EQ(mBuffer.FirstComponentOf(beyond), nullptr);
    EXPECT_EQ(mBuffer.mFirstSlotOfEntity.size(), 15u);
}

TEST_F(ComponentBufferTest, NextSlotArrayKeepsItsAddressAcrossGrowth)
{
    ZEF::Entity* entity = MakeEntity(0);
    Add(entity);
    // The pointer is to the vector object, not to its elements. Growth moves the elements, so a
    // caller may keep this pointer but not one taken from data().
    const std::vector<int32_t>* before = mBuffer.NextSlotArray();
    for (int i = 0; i < 10; ++i) {
        Add(entity);
    }
    EXPECT_EQ(mBuffer.NextSlotArray(), before);
    EXPECT_EQ(before->size(), static_cast<std::size_t>(mBuffer.mCapacity));
    // Eleven insertions give a capacity of 13, so the last entry belongs to an unused slot and has
    // to be -1.
    EXPECT_EQ(before->back(), -1);
}

TEST_F(ComponentBufferTest, EntitiesInBoxAreListedOnceInsideTheHalfOpenBox)
{
    // Every comparison with NaN is false. The check must therefore demand that the position is
    // inside; one that only rejects x < min or x >= max would let NaN through.
    const float nan = std::numeric_limits<float>::quiet_NaN();
    struct Case
    {
        const char* name;
        Vec position;
        int32_t kill_state;
        bool inside;
    };
    const Case cases[] = {
        {"inside", Vec(5, 5), 0, true},         {"at min corner", Vec(0, 0), 0, true},
        {"at max x", Vec(10, 5), 0, false},     {"at max y", Vec(5, 10), 0, false},
        {"below min", Vec(-0.5f, 5), 0, false}, {"nan x", Vec(nan, 5), 0, false},
        {"nan y", Vec(5, nan), 0, false},       {"killed", Vec(5, 5), 1, false},
        {"collected", Vec(5, 5), 2, false},
    };
    std::vector<ZEF::Entity*> expected;
    int32_t table_slot = 0;
    for (const Case& test : cases) {
        ZEF::Entity* entity = MakeEntity(table_slot++);
        entity->SetPosition(test.position);
        entity->mKillState = test.kill_state;
        Add(entity);
        // The second component, disabled as well, must not make the entity appear twice.
        Add(entity)->SetEnabledRaw(false);
        if (test.inside) {
            expected.push_back(entity);
        }
    }
    EXPECT_EQ(mBuffer.CollectEntitiesInBox(Vec(0, 0), Vec(10, 10)), expected);
    // A box with its corners swapped in x contains nothing and is not turned round.
    EXPECT_TRUE(mBuffer.CollectEntitiesInBox(Vec(10, 0), Vec(0, 10)).empty());
    EXPECT_TRUE(mBuffer.CollectEntitiesInBox(Vec(nan, 0), Vec(10, 10)).empty());
}

// An entity is listed at the slot of its chain's head. Early holds slots 0 and 2, late holds slot
// 1; with slot 0 removed, early moves to slot 2 and so behind late.
TEST_F(ComponentBufferTest, EntityIsListedAtItsOldestRemainingComponent)
{
    ZEF::Entity* early = MakeEntity(0);
    ZEF::Entity* late = MakeEntity(1);
    for (ZEF::Entity* entity : {early, late}) {
        entity->SetPosition(Vec(1, 1));
    }
    BufferProbeComponent* early_head = Add(early);
    Add(late);
    Add(early);
    const Vec min(0, 0);
    const Vec max(2, 2);
    EXPECT_EQ(mBuffer.CollectEntitiesInBox(min, max), (std::vector<ZEF::Entity*>{early, late}));
    mBuffer.Remove(early, early_head);
    EXPECT_EQ(mBuffer.CollectEntitiesInBox(min, max), (std::vector<ZEF::Entity*>{late, early}));
}

TEST_F(ComponentBufferTest, OnlyCollisionTypesWarnAboutASecondComponentPerEntity)
{
    ZEF::Entity* entity = MakeEntity(0);
    ZEF::Entity* other = MakeEntity(1);
    auto add_named = [&](ZEF::Entity* owner, const char* type_name) {
        auto* component = new BufferProbeComponent();
        // The type name is overwritten so that one C++ class can stand in for several component
        // types, as the warning goes by this name.
        component->mTypeName = type_name;
        mBuffer.Insert(owner, component);
    };
    testing::internal::CaptureStdout();
    add_named(entity, "CharacterCollisionComponent");
    add_named(other, "CharacterCollisionComponent");
    add_named(entity, "CharacterCollisionComponent");
    add_named(entity, "PlayerCollisionComponent");
    add_named(entity, "AIComponent");
    const std::string log = testing::internal::GetCapturedStdout();
    const std::string line =
        "Adding multiple components of type 'CharacterCollisionComponent' to an entity is not "
        "allowed. Please don't do that, it might break things!\n";
    EXPECT_NE(log.find(line), std::string::npos);
    EXPECT_NE(log.find("'PlayerCollisionComponent'"), std::string::npos);
    EXPECT_EQ(log.find("'AIComponent'"), std::string::npos);
    // The warning does not refuse the insertion: all four components are in the chain.
    EXPECT_EQ(Collect(entity).size(), 4u);
}

TEST(ComponentBufferFactory, BufferMadeThroughTheRegistryIsEmptyAndDeletesNothing)
{
    ZEF::EventManager events;
    std::unique_ptr<ZEF::ComponentBufferBase> buffer(
        CreateComponentBufferByName("BufferProbeComponent", &events, nullptr));
    ASSERT_NE(buffer, nullptr);
    // The factory returns the base type, so the cast confirms that the buffer made for this name
    // is the one for this component class.
    auto* typed = dynamic_cast<Buffer*>(buffer.get());
    ASSERT_NE(typed, nullptr);
    EXPECT_EQ(typed->mEventManager, &events);
    EXPECT_EQ(CreateComponentBufferByName("NoSuchComponent", &events, nullptr), nullptr);

    // Destroying a buffer that still lists a component neither deletes nor announces it.
    ZEF::Entity entity(1);
    // An entity made without a manager needs its table index set by hand, since the buffer uses it
    // to find the head entry.
    entity.mTableIndex = 0;
    // The test keeps ownership in a unique_ptr. If the buffer deleted what it lists, the component
    // would be freed twice.
    auto component = std::make_unique<BufferProbeComponent>();
    const int destroyed_before = BufferProbeComponent::sDestroyed;
    buffer->Add(&entity, component.get());
    buffer.reset();
    EXPECT_EQ(BufferProbeComponent::sDestroyed, destroyed_before);
}

} // namespace
