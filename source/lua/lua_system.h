#pragma once
// LuaSystem: the system of LuaComponent. It runs a component's main script on its schedule (on add,
// every n frames, a number of times, on the entity's destruction) in one of three kinds of state,
// keeps the run bookkeeping and removes components whose runs are used up, resumes waiting coroutines
// every frame, and calls the component's callback scripts when fifteen kinds of message reach its
// entity.
//
// States by vm_type: SHARED_BY_MANY_COMPONENTS, one state per script file shared by every component and
// callback naming it (the system owns them); CREATE_NEW_EVERY_EXECUTION, a fresh state per run;
// ONE_PER_COMPONENT_INSTANCE, a state per component that dies with the component. Callbacks always run
// in the shared state of their file.
//
// Every run and callback is protected: errors are logged, the updated entity and component are
// restored and the Lua stack is left as found. Script paths must lie under "data/" (they come from
// entity files and saves). Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_framework/message_types_world.h"
#include "components/scripting/lua_component.h"
#include "zoru/fileio/hot_reloader.h"

#include <map>
#include <memory>
#include <set>
#include <string>

class LuaManager;
struct lua_State;

class LuaSystem : public ZEF::ComponentUpdator<LuaComponent, LuaSystem, 0>,
                  public MessageListener<LuaComponent, Message_DamageReceived>,
                  public MessageListener<LuaComponent, Message_ItemPickUp>,
                  public MessageListener<LuaComponent, Message_Shot>,
                  public MessageListener<LuaComponent, Message_CollisionTriggerHit>,
                  public MessageListener<LuaComponent, Message_CollisionTriggerTimerFinished>,
                  public MessageListener<LuaComponent, Message_PhysicsBodyModified>,
                  public MessageListener<LuaComponent, Message_PhysicsBodyDestroyed>,
                  public MessageListener<LuaComponent, Message_PressurePlateChange>,
                  public MessageListener<LuaComponent, Message_InhaledMaterial>,
                  public MessageListener<LuaComponent, Message_IngestedMaterial>,
                  public MessageListener<LuaComponent, Message_Death>,
                  public MessageListener<LuaComponent, Message_ThrowItem>,
                  public MessageListener<LuaComponent, Message_MaterialAreaCheckerFailed>,
                  public MessageListener<LuaComponent, Message_MaterialAreaCheckerSuccess>,
                  public MessageListener<LuaComponent, Message_ElectricityReceiverSwitched>,
                  public kuvo::IHotloaderListener
{
public:
    static constexpr int32_t kNeverFrame = 2147483647; // a schedule that is never reached
    static constexpr int32_t kLongestSchedule = 10000; // frames; longer ones never run on schedule
    // Runs of one script file past their time or memory limit before the file is disabled (until it is
    // edited): a stuck script would otherwise stall every frame it runs.
    static constexpr int kOverrunsBeforeDisabled = 2;

    LuaSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);
    ~LuaSystem() override;

    int32_t GetUpdateOrder() const override { return 120; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, LuaComponent* component) override;
    void OnEntityDestroying(ZEF::Entity* entity) override;
    void UpdateComponent(ZEF::Entity* entity, LuaComponent* component);
    // After every pass the watcher's clock moves a frame on; once a second it checks the shared
    // scripts' files.
    void PostUpdate() override;

    // Runs the component's main script once, now, and does the bookkeeping of a run.
    void Execute(ZEF::Entity* entity, LuaComponent* component, ZEF::EntityManager* entities);
    // The bookkeeping after every run and callback: the frame of the run, the count, and the removal of
    // a component whose runs are used up.
    void AfterExecute(ZEF::Entity* entity, LuaComponent* component, ZEF::EntityManager* entities);
    // The shared state of a file, made on first use; the first use fixes whether the file's chunk is
    // kept to be called (cache mode) or the file is run once for its functions.
    LuaManager* GetCachedScript(const std::string& file, bool cache_mode);
    // A changed script file: its shared state starts afresh and loads the file again. The files of
    // shared states are watched, so that an edited script takes effect while the game runs.
    void OnScriptFileChanged(const std::string& file);
    void OnFileChanged(const std::string& name) override { OnScriptFileChanged(name); }

    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_DamageReceived* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_ItemPickUp* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_Shot* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_CollisionTriggerHit* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_CollisionTriggerTimerFinished* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_PhysicsBodyModified* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_PhysicsBodyDestroyed* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_PressurePlateChange* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_InhaledMaterial* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_IngestedMaterial* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component, Message_ThrowItem* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_MaterialAreaCheckerFailed* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_MaterialAreaCheckerSuccess* message) override;
    void OnMessage(ZEF::Entity* entity, LuaComponent* component,
                   Message_ElectricityReceiverSwitched* message) override;

private:
    struct SharedScript
    {
        std::unique_ptr<LuaManager> host;
        bool cache_mode = false;
    };

    void LoadCachedScript(LuaManager* host, const std::string& file, bool cache_mode);
    // True when the run went past its limits.
    bool RunMainScript(LuaComponent* component);
    LuaManager* GetOwnState(LuaComponent* component);
    void WakeUpWaitingThreads(LuaComponent* component);
    // Calls `function` of the callback file with the arguments `push` pushes (`count` of them), then
    // counts the callback as a run.
    template <typename Push>
    void RunCallback(ZEF::Entity* entity, LuaComponent* component, const std::string& file,
                     const char* function, int count, Push push);
    // Refused paths are reported once each.
    bool IsPathAllowed(const std::string& file);
    // An allowed path whose script is not disabled.
    bool MayRun(const std::string& file);
    // Counts a run past the limits; the file is disabled (logged once) at kOverrunsBeforeDisabled.
    void NoteRun(const std::string& file, bool ran_past_limits);

    FileHotReloader mWatcher;
    std::map<std::string, SharedScript> mSharedScripts;
    std::set<std::string> mRefusedPaths;
    std::map<std::string, int> mOverruns;
    std::set<std::string> mDisabledScripts;
};

// Keeps LuaSystem's registration in the program: the system manager creates it with the others.
void RegisterScriptSystems();

// Calls the global function at the top of the stack with `argument_count` arguments below it,
// protected; on an error writes `report_head` + the file + "': " + the error + " - trying to call function
// " + the function to the error logger. The stack goes back to `top`.
void CallScriptFunction(lua_State* state, int top, int argument_count, const char* report_head,
                        const std::string& file, const std::string& function);
