#pragma once
// ComponentUpdator<C, S, N>: the base every system S derives from (as its first base), binding S to its
// component type C. It keeps the system's buffer, routes C's lifecycle events to S's typed hooks, times
// the system's pass, and walks the buffer once per frame calling S's own non-virtual
// UpdateComponent(Entity*, C*) on every enabled component (an empty one is inherited when S has none).
//
// N = 1 adds a periodic pass on frames whose platform frame number is a multiple of 64, before the
// regular walk, calling S::PeriodicUpdateComponent(Entity*, C*) on every enabled component.
//
// A system with a WalkBuffer(ComponentBuffer<C>*) of its own walks the buffer itself instead, visiting a
// slot as the serial walk does through VisitSlot (which collects a killed entity into mEntitiesToDestroy).
//
// Killing an entity only marks it. The serial walk collects the marked entities of the slots it visits
// and destroys them once the walk is over; the parallel walk collects nothing.
//
// ZEF::SystemUpdatorBase is what the system manager creates, names, sorts and updates.

#include "component_framework/component_updator_base.h"
#include "component_framework/entity_manager.h"
#include "component_framework/parallel_for.h"
#include "component_framework/update_loop.h"
#include "zoru/iplatform.h"
#include "zoru/profiler_scope.h"

#include <cstdint>
#include <string>
#include <typeinfo>
#include <vector>

namespace ZEF {

class SystemUpdatorBase
{
public:
    // After every system exists and the list is sorted, at every world load.
    virtual void Init() {}
    // Right after the system was created and named.
    virtual void InitSelf() {}
    // The system's per-frame pass.
    virtual void Update(float dt) = 0;
    // Systems update in ascending order; equal orders by name.
    virtual int32_t GetUpdateOrder() const { return 100; }
    virtual void SetName(const std::string& name) { mName = name; }
    virtual const std::string& GetName() const { return mName; }
    virtual std::vector<Entity*> GetEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                                  const kuvo::math::CVector2<float>& max) const = 0;
    virtual void SetComponentBuffer(ComponentBufferBase* buffer) = 0;
    virtual ComponentBufferBase* GetComponentBuffer() const = 0;

    int32_t GetComponentTypeId() const { return mComponentTypeId; }

    // The pool the system's parallel walks run on, given where the system is made (the system manager's
    // creation, or whoever builds a system by hand); null: they run on the calling thread.
    JobQueue* mUpdateJobPool = nullptr;

protected:
    // Systems are never deleted through this part.
    ~SystemUpdatorBase() = default;

    // "class " followed by the system's class name, set by the system manager.
    std::string mName;
    // The id of the system's component type; set once at construction.
    int32_t mComponentTypeId = 0;
};

// The readable class name of a platform type name (typeid(T).name()); the name as it is when it cannot
// be read back.
std::string DemangledClassName(const char* type_name);

// "class " followed by the class name of T; the text lives as long as the program. A component has the
// text as its own constant; a system declares no name, so its class name is read back from the
// platform's type name.
template <typename T> const char* ClassNameWithPrefix()
{
    if constexpr (requires { T::kComponentClassName; }) {
        return T::kComponentClassName;
    } else {
        static const std::string name = "class " + DemangledClassName(typeid(T).name());
        return name.c_str();
    }
}

template <typename C, typename S, int N>
class ComponentUpdator : public ComponentEventRouting<C>, public SystemUpdatorBase
{
public:
    ComponentUpdator(EventManager* event_manager, EntityManager* entity_manager)
        : ComponentEventRouting<C>(event_manager), mEntityManager(entity_manager)
    {
        mComponentTypeId = this->mRegisteredTypeId;
        mProfilerScope.mName = mComponentTypeName;
    }

    void Init() override { InitSelf(); }
    void InitSelf() override { mSystem = static_cast<S*>(this); }
    void Update(float dt) override;

    std::vector<Entity*> GetEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                          const kuvo::math::CVector2<float>& max) const override
    {
        return ComponentUpdatorBase::GetEntitiesInBox(min, max);
    }
    void SetComponentBuffer(ComponentBufferBase* buffer) override
    {
        ComponentEventRouting<C>::SetComponentBuffer(buffer);
    }
    ComponentBuffer<C>* GetComponentBuffer() const override { return this->mComponentBuffer; }

    // Hooks of the pass.
    virtual void PreUpdate() { mProfilerScope.Begin(); }
    virtual void PostUpdate() { mProfilerScope.End(); }
    // Whether the pass runs without a buffer or with a buffer of no slots.
    virtual bool UpdateWhenEmpty() { return false; }
    // Before the serial walk, with the system's buffer.
    virtual void PreLoop(ComponentBuffer<C>* /*buffer*/) {}
    // Whether this frame's walk runs as a parallel batch; slot_count includes free slots.
    virtual bool UseParallelUpdate(int32_t /*slot_count*/) { return false; }

    // The per-component work; a system defines its own (not virtual) to replace it.
    void UpdateComponent(Entity* /*entity*/, C* /*component*/) {}

    // One slot holding a component, as the serial walk visits it: visit(entity, component) when the
    // component is enabled, then the entity collected when it was killed.
    template <typename Visit> void VisitSlot(ComponentBuffer<C>* buffer, size_t slot, Visit visit);
    // The system's UpdateComponent, as the serial walk calls it.
    void UpdateSlot(ComponentBuffer<C>* buffer, size_t slot) { VisitSlot(buffer, slot, UpdateVisit()); }
    // A killed entity (kill state 1) is collected once, to be destroyed after the walk.
    void CollectIfKilled(Entity* entity)
    {
        if (entity->mKillState == 1) {
            entity->mKillState = 2;
            mEntitiesToDestroy.push_back(entity);
        }
    }

    float mDeltaTime = 1.0f / 60.0f;
    std::vector<Entity*> mEntitiesToDestroy;
    const char* mComponentTypeName = ClassNameWithPrefix<C>();
    SimpleProfilerScope mProfilerScope;
    EntityManager* mEntityManager = nullptr;
    S* mSystem = nullptr;

private:
    // Visits slots 0 .. slot count (read afresh each step: a call may add slots), collecting killed entities.
    template <typename Visit> void WalkSlots(ComponentBuffer<C>* buffer, Visit visit);
    auto UpdateVisit()
    {
        return [this](Entity* entity, C* component) { mSystem->UpdateComponent(entity, component); };
    }
    void RunParallelWalk(ComponentBuffer<C>* buffer);
};

template <typename C, typename S, int N> void ComponentUpdator<C, S, N>::Update(float dt)
{
    ComponentBuffer<C>* buffer = this->mComponentBuffer;
    const bool when_empty = UpdateWhenEmpty();
    if (!buffer) {
        if (!when_empty) {
            return;
        }
        mDeltaTime = dt;
        PreUpdate();
        PostUpdate();
        return;
    }
    if (!when_empty && buffer->SlotCount() == 0) {
        return;
    }
    mDeltaTime = dt;
    PreUpdate();
    mEntitiesToDestroy.clear();
    if constexpr (N == 1) {
        if (buffer->SlotCount() > 0 && (zoru::IPlatform::Instance()->GetFrameNum() & 63) == 0) {
            WalkSlots(buffer, [this](Entity* entity, C* component) {
                mSystem->PeriodicUpdateComponent(entity, component);
            });
        }
    }
    if (UseParallelUpdate(buffer->SlotCount())) {
        RunParallelWalk(buffer);
    } else {
        PreLoop(buffer);
        if constexpr (requires(S& system) { system.WalkBuffer(buffer); }) {
            mSystem->WalkBuffer(buffer);
        } else {
            WalkSlots(buffer, UpdateVisit());
        }
    }
    gUpdatedEntityID = -1;
    const size_t kill_count = mEntitiesToDestroy.size();
    for (size_t i = 0; i < kill_count; ++i) {
        mEntityManager->DestroyEntity(mEntitiesToDestroy[i]);
    }
    RunDeferredCalls();
    PostUpdate();
}

template <typename C, typename S, int N>
template <typename Visit>
void ComponentUpdator<C, S, N>::WalkSlots(ComponentBuffer<C>* buffer, Visit visit)
{
    for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
        if (buffer->mComponents[slot]) {
            VisitSlot(buffer, slot, visit);
        }
    }
}

template <typename C, typename S, int N>
template <typename Visit>
inline void ComponentUpdator<C, S, N>::VisitSlot(ComponentBuffer<C>* buffer, size_t slot, Visit visit)
{
    C* component = buffer->mComponents[slot];
    Entity* entity = buffer->mEntities[slot];
    gUpdatedEntityID = entity->mId;
    if (component->IsEnabled()) {
        visit(entity, component);
    }
    CollectIfKilled(entity);
}

template <typename C, typename S, int N>
void ComponentUpdator<C, S, N>::RunParallelWalk(ComponentBuffer<C>* buffer)
{
    S* system = mSystem;
    ParallelItemOperation<C> operation = [buffer, system](C* component, uint32_t slot) {
        if (component && component->IsEnabled()) {
            system->UpdateComponent(buffer->mEntities[slot], component);
        }
    };
    JobQueue* pool = mUpdateJobPool;
    if (!pool) {
        for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
            operation(buffer->mComponents[slot], static_cast<uint32_t>(slot));
        }
        return;
    }
    ParallelForAndWait<C>(*pool, buffer->mComponents, operation, mComponentTypeName, 0);
}

} // namespace ZEF
