#pragma once
// ZEF::ComponentBuffer<C>: the storage of every component of one type, behind the non-template interface
// ZEF::ComponentBufferBase through which the entity manager, the message listeners and the iterators reach
// it without knowing C.
//
// Slots and ids are two index spaces:
// - A slot is a position in the per-slot arrays. A component keeps its slot for its whole stay, so its
//   address in mComponents and its slot number stay valid as positions; removal leaves a hole (null in
//   mComponents and mEntities) which the next insertion fills, the slot emptied longest ago first.
// - An id is what a ComponentHandle names: bits 0 to 23 the id index, bits 24 to 31 the index's
//   generation when the handle was issued. Removal moves the index's generation on, so old handles stop
//   matching, and the index waits in a queue until more than 64 others wait behind it. An index whose
//   generation wraps round is retired for good, so a stale handle can never name a later component.
//   Index 0 is reserved: the null handle 0 names nothing and is never valid.
//
// Each entity's components of the type form a chain of slots, oldest first: the head at
// mFirstSlotOfEntity[entity table slot], links in mNextSlot and mPrevSlot, -1 (mNoSlot) at both ends.
//
// A system reads mComponents and mEntities directly in its per-frame pass (slot 0 to the slot count,
// skipping null entries); those two arrays are part of the interface. No operation takes a lock: every
// change runs on the thread that runs the systems one after the other, and reads must not overlap an
// insertion or a removal in the same buffer.

#include "component_framework/component.h"
#include "component_framework/entity.h"
#include "utils/kuvo_assert.h"
#include "utils/math/vector2.h"

#include <algorithm>
#include <cstdint>
#include <deque>
#include <string>
#include <vector>

namespace ZEF {

class EntityManager;
class EventManager;

// [SECTION] Handles

// A component id: passed by value, meaningful only to the buffer that issued it. 0 is the null handle.
struct ComponentHandle
{
    static constexpr uint32_t kIndexBits = 24;
    static constexpr uint32_t kIndexMask = (1u << kIndexBits) - 1;

    ComponentHandle() = default;
    explicit ComponentHandle(uint32_t value) : mValue(value) {}
    static ComponentHandle Make(uint32_t index, uint8_t generation)
    {
        return ComponentHandle((static_cast<uint32_t>(generation) << kIndexBits) | (index & kIndexMask));
    }

    uint32_t Index() const { return mValue & kIndexMask; }
    uint8_t Generation() const { return static_cast<uint8_t>(mValue >> kIndexBits); }
    bool IsNull() const { return mValue == 0; }
    friend bool operator==(ComponentHandle a, ComponentHandle b) = default;

    uint32_t mValue = 0;
};

// [SECTION] Deferred deletion

// Components taken out of their buffer by Remove, each at most once, waiting to be deleted after every
// system has run its update in the frame. Main thread only.
std::vector<Component*>& DeferredComponentDeletes();
// Deletes every listed component in list order (also those listed while it runs) and empties the list.
void FlushDeferredComponentDeletes();

namespace impl {
// Whether the type logs a warning when one entity is given a second component of it.
bool WarnsOnSecondComponentPerEntity(const char* type_name);
void LogSecondComponentWarning(const char* type_name);
void LogRemoveOfComponentNotInSlot(const char* type_name, int32_t slot);
// Sends kEventComponentAboutToBeRemoved through event_manager; null sends nothing.
void SendComponentRemovingEvent(EventManager* event_manager, Entity* entity, Component* component);
} // namespace impl

// [SECTION] Interface

class ComponentBufferBase
{
public:
    ComponentBufferBase() = default;
    ComponentBufferBase(const ComponentBufferBase&) = delete;
    ComponentBufferBase& operator=(const ComponentBufferBase&) = delete;

    // Stores the component for the entity, at the end of the entity's chain. Both non-null; the component
    // is of the buffer's type and in no buffer yet.
    virtual void Add(Entity* entity, Component* component) = 0;
    // Takes the component out of its slot (kEventComponentAboutToBeRemoved first, its auto-deleters die now,
    // the object at the frame's end). The entity argument is not consulted. True when it was its entity's
    // only component of this type; false (and a logged error) for a component that is not in its slot here
    // any more.
    virtual bool Remove(Entity* entity, Component* component) = 0;
    // Removes every component of the entity here, oldest first, deleting each at once.
    virtual void RemoveAllOfEntity(Entity* entity) = 0;
    // Appends the entity's components of this type to out in chain order (oldest first).
    virtual void CollectComponents(Entity* entity, std::vector<Component*>& out) const = 0;
    // Each live (not killed) entity with a component here whose position lies in [min, max), once, in
    // the slot order of its oldest component here.
    virtual std::vector<Entity*> CollectEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                                      const kuvo::math::CVector2<float>& max) const = 0;
    // The component at the head of the entity's chain, enabled or not; null for none.
    virtual Component* FirstComponentOf(const Entity* entity) const = 0;
    // Slot readers: slot in 0 .. SlotCount() - 1; null for an empty slot.
    virtual Component* ComponentAt(int32_t slot) const = 0;
    virtual Entity* EntityAt(int32_t slot) const = 0;
    // The next slot of the same entity, -1 at the chain's end.
    virtual int32_t NextSlot(int32_t slot) const = 0;
    // The head slot of the entity's chain, -1 for none.
    virtual int32_t FirstSlot(const Entity* entity) const = 0;
    // Slots ever opened, live and empty; never decreases.
    virtual int32_t SlotCount() const = 0;
    // Live components.
    virtual int32_t Count() const = 0;
    // The successor array itself (its address is stable; its elements move when the buffer grows).
    virtual const std::vector<int32_t>* NextSlotArray() const = 0;
    // Removals over the buffer's life; only grows.
    virtual int32_t RemovedCount() const = 0;
    // Releases the buffer's storage only: it deletes no component and sends no event, so the owner
    // empties the buffer first.
    virtual ~ComponentBufferBase() = default;
};

// [SECTION] The buffer of one component type

template <typename C> class ComponentBuffer final : public ComponentBufferBase
{
public:
    ComponentBuffer(EventManager* event_manager, EntityManager* entity_manager)
        : mEntityManager(entity_manager), mEventManager(event_manager)
    {
        mGenerations.push_back(0);
        mIdSlots.push_back(mNoSlot);
    }

    void Add(Entity* entity, Component* component) override { Insert(entity, static_cast<C*>(component)); }
    bool Remove(Entity* entity, Component* component) override;
    void RemoveAllOfEntity(Entity* entity) override { RemoveEntitySlots(entity); }
    void CollectComponents(Entity* entity, std::vector<Component*>& out) const override;
    std::vector<Entity*> CollectEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                              const kuvo::math::CVector2<float>& max) const override;
    Component* FirstComponentOf(const Entity* entity) const override;
    Component* ComponentAt(int32_t slot) const override { return mComponents[slot]; }
    Entity* EntityAt(int32_t slot) const override { return mEntities[slot]; }
    int32_t NextSlot(int32_t slot) const override { return mNextSlot[slot]; }
    int32_t FirstSlot(const Entity* entity) const override;
    int32_t SlotCount() const override { return static_cast<int32_t>(mComponents.size()); }
    int32_t Count() const override { return mCount; }
    const std::vector<int32_t>* NextSlotArray() const override { return &mNextSlot; }
    int32_t RemovedCount() const override { return mRemovedCount; }

    // Stores the component in the oldest emptied slot, else a new one, and returns its new handle.
    ComponentHandle Insert(Entity* entity, C* component);
    // Capacity 0 -> 4, then x 3 / 2; new slots empty.
    void Grow();
    // Records slot (or mNoSlot) as the head of the entity's chain, lengthening the head table as needed.
    void SetFirstSlot(const Entity* entity, int32_t slot);
    // Empties one live slot; see Remove. next_slot receives the slot's successor before anything changes.
    bool RemoveSlot(int32_t slot, int32_t* next_slot, bool delete_now);
    void RemoveEntitySlots(Entity* entity);

    // The id pool.
    ComponentHandle AllocateId(int32_t slot);
    void ReleaseId(ComponentHandle handle);
    // Whether the handle names a component held now with the handle's generation.
    bool IsValid(ComponentHandle handle) const;
    // The slot of the handle's index, without a generation test: ask IsValid first.
    int32_t SlotOf(ComponentHandle handle) const;

    const int32_t mNoSlot = -1;
    const int32_t mMinFreeIds = 64;
    std::vector<int32_t> mFirstSlotOfEntity;
    std::vector<Entity*> mEntities;
    std::vector<int32_t> mPrevSlot;
    std::vector<int32_t> mNextSlot;
    std::vector<C*> mComponents;
    std::deque<int32_t> mFreeSlots;
    std::vector<ComponentHandle> mSlotHandles;
    std::vector<uint8_t> mGenerations;
    std::vector<int32_t> mIdSlots;
    std::deque<int32_t> mFreeIds;
    int32_t mCount = 0;
    int32_t mCapacity = 0;
    int32_t mRemovedCount = 0;
    EntityManager* mEntityManager = nullptr;
    EventManager* mEventManager = nullptr;
    std::string mName;

private:
    // Moves the index's generation on and queues it, unless the generation wrapped round (retired).
    void ReleaseIndex(uint32_t index);
    static uint32_t TableSlotOf(const Entity* entity) { return static_cast<uint32_t>(entity->mTableIndex); }
};

// [SECTION] Template bodies

template <typename C> int32_t ComponentBuffer<C>::FirstSlot(const Entity* entity) const
{
    if (!entity || TableSlotOf(entity) >= mFirstSlotOfEntity.size()) {
        return mNoSlot;
    }
    return mFirstSlotOfEntity[TableSlotOf(entity)];
}

template <typename C> Component* ComponentBuffer<C>::FirstComponentOf(const Entity* entity) const
{
    const int32_t head = FirstSlot(entity);
    return head == mNoSlot ? nullptr : mComponents[head];
}

template <typename C>
void ComponentBuffer<C>::CollectComponents(Entity* entity, std::vector<Component*>& out) const
{
    for (int32_t slot = FirstSlot(entity); slot != mNoSlot; slot = mNextSlot[slot]) {
        out.push_back(mComponents[slot]);
    }
}

template <typename C>
std::vector<Entity*> ComponentBuffer<C>::CollectEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                                              const kuvo::math::CVector2<float>& max) const
{
    std::vector<Entity*> result;
    const int32_t slot_count = SlotCount();
    for (int32_t slot = 0; slot < slot_count; ++slot) {
        // A slot with a predecessor is a later component of an entity its chain head already stands for.
        if (mPrevSlot[slot] != mNoSlot) {
            continue;
        }
        Entity* entity = mEntities[slot];
        if (!entity || entity->mKillState > 0) {
            continue;
        }
        const kuvo::math::CVector2<float>& p = entity->GetPosition();
        if (min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y) {
            result.push_back(entity);
        }
    }
    return result;
}

template <typename C> void ComponentBuffer<C>::Grow()
{
    const int32_t capacity = mCapacity == 0 ? 4 : mCapacity * 3 / 2;
    mEntities.resize(capacity, nullptr);
    mPrevSlot.resize(capacity, mNoSlot);
    mNextSlot.resize(capacity, mNoSlot);
    mComponents.reserve(capacity);
    mSlotHandles.resize(capacity, ComponentHandle());
    mCapacity = capacity;
}

template <typename C> void ComponentBuffer<C>::SetFirstSlot(const Entity* entity, int32_t slot)
{
    const uint32_t table_slot = TableSlotOf(entity);
    if (table_slot >= mFirstSlotOfEntity.size()) {
        const std::size_t grown = std::max<std::size_t>(table_slot + 1u, table_slot * 3u / 2u);
        mFirstSlotOfEntity.resize(grown, mNoSlot);
    }
    mFirstSlotOfEntity[table_slot] = slot;
}

template <typename C> ComponentHandle ComponentBuffer<C>::Insert(Entity* entity, C* component)
{
    if (mCount + 1 > mCapacity) {
        Grow();
    }
    int32_t slot = mNoSlot;
    if (!mFreeSlots.empty()) {
        slot = mFreeSlots.front();
        mFreeSlots.pop_front();
        mComponents[slot] = component;
    } else {
        slot = SlotCount();
        mComponents.push_back(component);
    }
    const int32_t head = FirstSlot(entity);
    const ComponentHandle handle = AllocateId(slot);
    if (head == mNoSlot) {
        mPrevSlot[slot] = mNoSlot;
        SetFirstSlot(entity, slot);
    } else {
        if (impl::WarnsOnSecondComponentPerEntity(component->GetTypeName())) {
            impl::LogSecondComponentWarning(component->GetTypeName());
        }
        int32_t tail = head;
        while (mNextSlot[tail] != mNoSlot) {
            tail = mNextSlot[tail];
        }
        mPrevSlot[slot] = tail;
        mNextSlot[tail] = slot;
    }
    mNextSlot[slot] = mNoSlot;
    mEntities[slot] = entity;
    component->mSlotIndex = slot;
    ++mCount;
    // A hit box added, say: the area readers look at the entity again.
    entity->NoteAreaChange();
    return handle;
}

template <typename C> bool ComponentBuffer<C>::Remove(Entity* /*entity*/, Component* component)
{
    const int32_t slot = component->mSlotIndex;
    // A component removed before keeps its old slot number, which may now hold another component.
    if (slot < 0 || slot >= SlotCount() || mComponents[slot] != component) {
        impl::LogRemoveOfComponentNotInSlot(component->GetTypeName(), slot);
        return false;
    }
    int32_t next_slot = mNoSlot;
    return RemoveSlot(slot, &next_slot, false);
}

template <typename C> bool ComponentBuffer<C>::RemoveSlot(int32_t slot, int32_t* next_slot, bool delete_now)
{
    Entity* entity = mEntities[slot];
    C* component = mComponents[slot];
    const ComponentHandle handle = mSlotHandles[slot];
    const int32_t previous = mPrevSlot[slot];
    const int32_t next = mNextSlot[slot];
    const bool is_head = slot == FirstSlot(entity);
    const bool was_only = is_head && next == mNoSlot;
    *next_slot = next;

    impl::SendComponentRemovingEvent(mEventManager, entity, component);
    component->DeleteAutoDeleters();
    entity->NoteAreaChange();

    if (is_head) {
        SetFirstSlot(entity, next);
    }
    if (previous != mNoSlot) {
        mNextSlot[previous] = next;
    }
    if (next != mNoSlot) {
        mPrevSlot[next] = previous;
    }
    mNextSlot[slot] = mNoSlot;
    mPrevSlot[slot] = mNoSlot;
    mEntities[slot] = nullptr;
    mComponents[slot] = nullptr;

    if (delete_now) {
        delete component;
    } else {
        std::vector<Component*>& deferred = DeferredComponentDeletes();
        Component* as_base = component;
        if (std::find(deferred.begin(), deferred.end(), as_base) == deferred.end()) {
            deferred.push_back(as_base);
        }
    }
    ReleaseId(handle);
    mFreeSlots.push_back(slot);
    --mCount;
    ++mRemovedCount;
    return was_only;
}

template <typename C> void ComponentBuffer<C>::RemoveEntitySlots(Entity* entity)
{
    int32_t slot = FirstSlot(entity);
    while (slot != mNoSlot) {
        int32_t next_slot = mNoSlot;
        RemoveSlot(slot, &next_slot, true);
        slot = next_slot;
    }
    SetFirstSlot(entity, mNoSlot);
}

template <typename C> ComponentHandle ComponentBuffer<C>::AllocateId(int32_t slot)
{
    uint32_t index = 0;
    if (static_cast<int32_t>(mFreeIds.size()) > mMinFreeIds) {
        index = static_cast<uint32_t>(mFreeIds.front());
        mFreeIds.pop_front();
        mIdSlots[index] = slot;
    } else {
        index = static_cast<uint32_t>(mGenerations.size());
        // The 24-bit index space holds 16,777,215 ids: more components than any world keeps at once.
        KUVO_ASSERT(index <= ComponentHandle::kIndexMask);
        mGenerations.push_back(0);
        mIdSlots.push_back(slot);
    }
    const ComponentHandle handle = ComponentHandle::Make(index, mGenerations[index]);
    mSlotHandles[slot] = handle;
    return handle;
}

template <typename C> void ComponentBuffer<C>::ReleaseIndex(uint32_t index)
{
    ++mGenerations[index];
    // After 256 releases the generation is back where it began: reusing the index then would let the
    // handles of its first holder name a new component, so it is never handed out again.
    if (mGenerations[index] != 0) {
        mFreeIds.push_back(static_cast<int32_t>(index));
    }
    mSlotHandles[mIdSlots[index]] = ComponentHandle();
    mIdSlots[index] = mNoSlot;
}

template <typename C> void ComponentBuffer<C>::ReleaseId(ComponentHandle handle)
{
    if (IsValid(handle)) {
        ReleaseIndex(handle.Index());
    }
}

template <typename C> bool ComponentBuffer<C>::IsValid(ComponentHandle handle) const
{
    const uint32_t index = handle.Index();
    return index != 0 && index < mGenerations.size() && mGenerations[index] == handle.Generation() &&
           mIdSlots[index] != mNoSlot;
}

template <typename C> int32_t ComponentBuffer<C>::SlotOf(ComponentHandle handle) const
{
    const uint32_t index = handle.Index();
    return index < mIdSlots.size() ? mIdSlots[index] : mNoSlot;
}

} // namespace ZEF
