#pragma once
// ZEF::SystemManager: the one record that knows every system. Each system class registers an auto-creator
// during static initialisation (system_auto_creator.h); every world load runs CreateSystems, which makes
// each system once (in the fixed creation order), names it, sorts all of them by update order (ties by
// name, byte-wise) and initialises them. UpdateSystems runs every system's pass in that order once a frame.
//
// Systems are function-local statics of their auto-creators and live until the process ends; the manager
// owns the auto-creators it made (RegisterSystem, so the process-wide manager frees them at exit) but
// neither the systems nor auto-creators handed to AddAutoCreator. Nothing here takes a lock: creation runs on
// the world-loading thread while no system updates, the frame's update on the main thread.

#include "component_framework/component_updator.h"
#include "component_framework/object_random_stream.h"
#include "utils/logger/logger.h"

#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace ZEF {

class Component;
class EntityManager;
class EventManager;

class SystemManager
{
public:
    // Makes one system on request.
    class ISystemAutoCreator
    {
    public:
        virtual ~ISystemAutoCreator() = default;
        virtual const std::string& GetName() const { return mName; }
        // The system, constructed from the two managers on the first request; the same object afterwards.
        virtual SystemUpdatorBase* GetOrCreateSystem() = 0;

        EventManager* mEventManager = nullptr;
        EntityManager* mEntityManager = nullptr;
        std::string mName = "UNKNOWN";
    };

    template <typename S> class TSystemAutoCreator final : public ISystemAutoCreator
    {
    public:
        TSystemAutoCreator() { mName = ClassNameWithPrefix<S>(); }
        SystemUpdatorBase* GetOrCreateSystem() override;
    };

    // The process-wide manager.
    static SystemManager& Get();

    SystemManager() = default;
    SystemManager(const SystemManager&) = delete;
    SystemManager& operator=(const SystemManager&) = delete;

    // Appends a new auto-creator of S, owned by the manager, at S's place in the fixed creation order.
    template <typename S> void RegisterSystem()
    {
        mOwnedAutoCreators.push_back(std::make_unique<TSystemAutoCreator<S>>());
        AddAutoCreator(mOwnedAutoCreators.back().get());
    }
    // Puts the auto-creator at its name's place in the creation order; names outside it go last, in
    // registration order. The manager never deletes it.
    void AddAutoCreator(ISystemAutoCreator* creator);

    // Makes (first run only), names, sorts and initialises every system with the two managers; the
    // systems' parallel walks run on update_pool (null: on the calling thread).
    void CreateSystems(EventManager* event_manager, EntityManager* entity_manager,
                       JobQueue* update_pool = nullptr);
    // The system of class S, created when missing; null (and a log line) when S has no auto-creator.
    template <typename S> S* GetSystem();
    // Orders components by the update order of their types' systems; types without a system rank as
    // described in component_type_ranks below.
    void SortComponentsByUpdateOrder(std::vector<Component*>& components);
    // Every system's pass in order, then the end-of-frame clean-up: killed entities no pass reached are
    // destroyed and the components removed during the frame are deleted.
    void UpdateSystems(float dt);
    // Hands a newly created buffer of the type id to the systems of that type (the entity manager calls it
    // when it creates a buffer).
    void SetComponentBufferOfType(int32_t type_id, ComponentBufferBase* buffer);

    const std::vector<ISystemAutoCreator*>& GetAutoCreators() const { return mAutoCreators; }
    const std::vector<SystemUpdatorBase*>& GetSystems() const { return mSystems; }

    // Whether a comes before b: smaller update order first, equal orders by name, byte-wise.
    static bool UpdatesBefore(const SystemUpdatorBase* a, const SystemUpdatorBase* b);
    // The place of a system name ("class " and the class name) in the fixed creation order; -1 when the
    // name is not in it.
    static int32_t CreationRank(const std::string& name);
    // The fixed creation order of the game's systems.
    static const std::vector<std::string>& CreationOrder();

    EntityManager* mEntityManager = nullptr;
    EventManager* mEventManager = nullptr;

private:
    std::vector<ISystemAutoCreator*> mAutoCreators;
    std::vector<std::unique_ptr<ISystemAutoCreator>> mOwnedAutoCreators;
    std::vector<SystemUpdatorBase*> mSystems;
    // Each system's own random stream, in mSystems' order: its passes draw only from it.
    std::vector<kuvo::RandomStream*> mSystemStreams;
    // Entry t: the position in update order of the system of type id t (0 for ids without a system).
    // Built by the first SortComponentsByUpdateOrder and kept.
    std::vector<int32_t> mComponentTypeRanks;
};

template <typename S> SystemUpdatorBase* SystemManager::TSystemAutoCreator<S>::GetOrCreateSystem()
{
    // Built on the first request, from the managers written just before it; destroyed at exit.
    static S system(mEventManager, mEntityManager);
    return &system;
}

template <typename S> S* SystemManager::GetSystem()
{
    const std::string name = ClassNameWithPrefix<S>();
    for (ISystemAutoCreator* creator : mAutoCreators) {
        if (creator->GetName() == name) {
            return dynamic_cast<S*>(creator->GetOrCreateSystem());
        }
    }
    logger << "CRASH, couldn't find system: " << name << "\n";
    return nullptr;
}

} // namespace ZEF
