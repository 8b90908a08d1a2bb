#pragma once
// Component and system types of the system tests: systems that record what the framework calls on them.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "component_framework/component_updator.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/update_loop.h"
#include "zoru/iplatform.h"

#include <atomic>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

#define SYSTEM_PROBE_COMPONENT_MEMBERS(X) X(int, value, 0, kuvo::meta::Plain(), "")

class SystemProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(SystemProbeComponent, SYSTEM_PROBE_COMPONENT_MEMBERS)
    ~SystemProbeComponent() override { ++sDestroyed; }
    static inline int sDestroyed = 0;
};
ZEF_REGISTER_COMPONENT(SystemProbeComponent);

class SystemOtherProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(SystemOtherProbeComponent, SYSTEM_PROBE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SystemOtherProbeComponent);

class SystemPeriodicProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(SystemPeriodicProbeComponent, SYSTEM_PROBE_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SystemPeriodicProbeComponent);

// Every call the framework makes on a recording system, as text ("update 3", "removing 3", ...).
using CallLog = std::vector<std::string>;

// Records its hooks and pass steps; per-component behaviour is set by each test.
template <typename C, typename S, int N> class RecordingSystemBase : public ZEF::ComponentUpdator<C, S, N>
{
public:
    RecordingSystemBase(ZEF::EventManager* events, ZEF::EntityManager* entities, CallLog* log = nullptr)
        : ZEF::ComponentUpdator<C, S, N>(events, entities), mLog(log)
    {
    }

    void PreUpdate() override
    {
        Record("pre");
        ZEF::ComponentUpdator<C, S, N>::PreUpdate();
    }
    void PostUpdate() override
    {
        Record("post");
        ZEF::ComponentUpdator<C, S, N>::PostUpdate();
    }
    bool UpdateWhenEmpty() override { return mUpdateWhenEmpty; }
    void PreLoop(ZEF::ComponentBuffer<C>* /*buffer*/) override { Record("preloop"); }
    bool UseParallelUpdate(int32_t /*slot_count*/) override { return mParallel; }
    int32_t GetUpdateOrder() const override { return mOrder; }
    void InitSelf() override
    {
        ++mInitSelfCalls;
        ZEF::ComponentUpdator<C, S, N>::InitSelf();
    }
    void Init() override
    {
        ++mInitCalls;
        ZEF::ComponentUpdator<C, S, N>::Init();
    }
    void OnComponentAddedToEntity(ZEF::Entity* entity, C* /*component*/) override { Record("added", entity); }
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, C* /*component*/) override
    {
        Record("removing", entity);
    }
    void OnEnabledChanged(ZEF::Entity* entity, C* component) override
    {
        Record(component->IsEnabled() ? "enabled" : "disabled", entity);
    }
    void OnEntityDestroying(ZEF::Entity* entity) override { Record("destroying", entity); }

    void Record(const std::string& what, const ZEF::Entity* entity = nullptr)
    {
        if (mLog) {
            mLog->push_back(entity ? what + " " + std::to_string(entity->mId) : what);
        }
    }

    CallLog* mLog;
    bool mUpdateWhenEmpty = false;
    bool mParallel = false;
    int32_t mOrder = 100;
    int mInitSelfCalls = 0;
    int mInitCalls = 0;
};

// Serial updates are logged; parallel ones only count (the log has no lock).
class ProbeSystem : public RecordingSystemBase<SystemProbeComponent, ProbeSystem, 0>
{
public:
    using RecordingSystemBase::RecordingSystemBase;

    void UpdateComponent(ZEF::Entity* entity, SystemProbeComponent* component)
    {
        component->value += 1;
        mUpdateCalls.fetch_add(1);
        if (!mParallel) {
            Record("update", entity);
        }
        if (mOnUpdate) {
            mOnUpdate(entity, component);
        }
    }

    std::atomic<int> mUpdateCalls{0};
    std::function<void(ZEF::Entity*, SystemProbeComponent*)> mOnUpdate;
};

class OtherProbeSystem : public RecordingSystemBase<SystemOtherProbeComponent, OtherProbeSystem, 0>
{
public:
    using RecordingSystemBase::RecordingSystemBase;

    void UpdateComponent(ZEF::Entity* entity, SystemOtherProbeComponent* /*component*/)
    {
        Record("other", entity);
    }
};

// N = 1: the periodic pass.
class PeriodicProbeSystem : public RecordingSystemBase<SystemPeriodicProbeComponent, PeriodicProbeSystem, 1>
{
public:
    using RecordingSystemBase::RecordingSystemBase;

    void UpdateComponent(ZEF::Entity* entity, SystemPeriodicProbeComponent* /*component*/)
    {
        Record("update", entity);
    }
    void PeriodicUpdateComponent(ZEF::Entity* entity, SystemPeriodicProbeComponent* /*component*/)
    {
        Record("periodic", entity);
    }
};

// A platform with a settable frame number and a steady clock, installed for the life of the object.
class FramePlatform final : public zoru::IPlatform
{
public:
    FramePlatform() : mPrevious(zoru::IPlatform::SetInstance(this)) {}
    ~FramePlatform() override { zoru::IPlatform::SetInstance(mPrevious); }
    void StartMainLoop() override {}
    zoru::IGraphics* GetGraphics() override { return nullptr; }
    void* GetAuxiliaryDevice() override { return nullptr; }
    zoru::FileSystem* GetFileSystem() override { return nullptr; }
    zoru::Mouse* GetMouse() override { return nullptr; }
    std::string GetKeyName(int /*keycode*/) override { return ""; }
    int GetFrameNum() override { return mFrame; }
    double GetTime() override { return mTime; }

    int mFrame = 1;
    double mTime = 0.0;

private:
    zoru::IPlatform* mPrevious;
};

// The global event manager (component enabling reports there) and an entity manager of the test's own.
class SystemFixture : public ::testing::Test
{
protected:
    SystemFixture()
    {
        InitEntitySystem(false);
        // Removals and calls left queued by earlier tests belong to no pass of this one.
        ZEF::FlushDeferredComponentDeletes();
        RunDeferredCalls();
        mEvents = GetGlobalEventManager();
        mManager = std::make_unique<ZEF::EntityManager>(mEvents);
    }

    // Nor do this test's removals belong to the next one.
    ~SystemFixture() override { ZEF::FlushDeferredComponentDeletes(); }

    template <typename C> C* Add(ZEF::Entity* entity, bool notify = false)
    {
        C* component = new C();
        mManager->AddComponent(entity, component, notify);
        return component;
    }

    // Entities each carrying one component of C, the system bound to the buffer.
    template <typename C, typename S> std::vector<ZEF::Entity*> Populate(S& system, int count)
    {
        std::vector<ZEF::Entity*> entities;
        for (int i = 0; i < count; ++i) {
            entities.push_back(mManager->CreateEntity());
            Add<C>(entities.back());
        }
        system.SetComponentBuffer(mManager->GetComponentBuffer(GetComponentTypeId<C>()));
        return entities;
    }

    FramePlatform mPlatform;
    ZEF::EventManager* mEvents = nullptr;
    std::unique_ptr<ZEF::EntityManager> mManager;
};
