/*
 * Decides when a LuaComponent's main script runs, runs it and books the outcome. Adding a
 * component, the per-frame update and the entity's destruction lead to Execute, which asks MayRun,
 * lets RunMainScript pick the state for the vm_type, and hands the overrun flag it returns to
 * NoteRun before AfterExecute counts the run. States that keep a compiled chunk hold it under one
 * global name, so StoreLoadedChunk has to come before CallCachedChunk can call anything. Overruns
 * and disabled files are kept by file name, so a stuck script is stopped for the other components
 * that name it too.
 */
#include "lua/lua_system.h"

#include "component_framework/system_auto_creator.h"
#include "lua/lua_binding.h"
#include "lua/lua_manager.h"
#include "lua/lua_script_loading.h"
#include "lua/script_sandbox.h"
#include "lua/script_services.h"
#include "lua/script_update_context.h"
#include "utils/logger/logger.h"

#include <lua.hpp>
#include <vector>

ZEF_REGISTER_SYSTEM(LuaSystem);

// The body can stay empty: a call to it from elsewhere makes the linker keep this object file, and
// the static registration above comes along with it.
void RegisterScriptSystems() {}

namespace {

constexpr const char* kCachedFunction = "____cached_func";
// The watcher's clock runs a frame per pass, whatever the pass's dt.
constexpr float kFrameSeconds = 1.0f / 60.0f;

// Calls the cached chunk of a state when there is one; a missing chunk (a failed load, or a file first
// loaded for its callbacks) calls nothing.
// True when the call ran past its limits.
bool CallCachedChunk(LuaManager* host, const std::string& file)
{
    lua_State* state = host->GetState();
    const int top = lua_gettop(state);
    LuaCheckStackFailed(state, 1);
    lua_getfield(state, LUA_GLOBALSINDEX, kCachedFunction);
    if (!lua_isfunction(state, -1)) {
        // A missing global arrives as nil, which still takes a stack slot that has to be dropped.
        lua_settop(state, top);
        return false;
    }
    CallScriptFunction(state, top, 0, "Lua (LuaComponent) error at '", file, kCachedFunction);
    return ScriptCallRanPastItsLimits(state);
}

// Keeps the compiled chunk LoadFile left on top of the stack as the global the runs call.
void StoreLoadedChunk(LuaManager* host)
{
    lua_setfield(host->GetState(), LUA_GLOBALSINDEX, kCachedFunction);
}

} // namespace

void CallScriptFunction(lua_State* state, int top, int argument_count, const char* report_head,
                        const std::string& file, const std::string& function)
{
    if (ScriptProtectedCall(state, argument_count, 0) != 0) {
        logger_error << report_head << file << "': " << LuaErrorText(state) << " - trying to call function "
                     << function << "\n";
    }
    // A failed protected call leaves its error value on the stack, so the stack is cut back only
    // after LuaErrorText has read it.
    lua_settop(state, top);
}

LuaSystem::LuaSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities)
{
    if (mEventManager) {
        mEventManager->AddListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

LuaSystem::~LuaSystem()
{
    // A system that goes must not be told of later destructions.
    if (mEventManager) {
        mEventManager->RemoveListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

bool LuaSystem::IsPathAllowed(const std::string& file)
{
    // A path refused once is answered from the set; accepted paths are checked again on each call.
    if (mRefusedPaths.count(file) != 0) {
        return false;
    }
    if (IsScriptPathUnderDataRoot(file)) {
        return true;
    }
    mRefusedPaths.insert(file);
    return false;
}

bool LuaSystem::MayRun(const std::string& file)
{
    return mDisabledScripts.count(file) == 0 && IsPathAllowed(file);
}

void LuaSystem::NoteRun(const std::string& file, bool ran_past_limits)
{
    if (!ran_past_limits) {
        return;
    }
    // A total, not a streak: a run within the limits does not lower it. With the limit at 2, the
    // first overrun counts 1 and returns, the second counts 2 and disables the file.
    const int overruns = ++mOverruns[file];
    if (overruns < kOverrunsBeforeDisabled) {
        return;
    }
    mDisabledScripts.insert(file);
    logger_error << "Error - Lua - script '" << file << "' ran past its time or memory limit " << overruns
                 << " times: disabled for every component running it\n";
}

// [SECTION] Shared states

LuaManager* LuaSystem::GetCachedScript(const std::string& file, bool cache_mode)
{
    auto found = mSharedScripts.find(file);
    if (found == mSharedScripts.end()) {
        SharedScript shared;
        shared.host = std::make_unique<LuaManager>("LuaSystem - CachedScript - " + file);
        shared.cache_mode = cache_mode;
        // A host whose load failed is stored all the same, so later uses do not load the file
        // again and have to look at GetLastLoadOk.
        LoadCachedScript(shared.host.get(), file, cache_mode);
        found = mSharedScripts.emplace(file, std::move(shared)).first;
        mWatcher.AddFileListener(file, this);
    }
    if (ScriptDebugLua()) {
        logger << "Lua doing file: " << file << "\n";
    }
    return found->second.host.get();
}

void LuaSystem::LoadCachedScript(LuaManager* host, const std::string& file, bool cache_mode)
{
    if (ScriptDebugLua()) {
        logger << "Lua doing file: " << file << "\n";
    }
    if (!cache_mode) {
        // Runs the file at once, so that the functions it defines become globals RunCallback can
        // look up by name.
        host->DoFile(file);
        return;
    }
    if (host->LoadFile(file)) {
        StoreLoadedChunk(host);
    }
}

void LuaSystem::PostUpdate()
{
    // Sixty passes add up to about one second on the watcher's clock. Reloads triggered from here
    // come after the pass, not between two components of it.
    mWatcher.Update(kFrameSeconds);
    // Named with its base class, because a plain PostUpdate() would call this override again
    // without end.
    ZEF::ComponentUpdator<LuaComponent, LuaSystem, 0>::PostUpdate();
}

void LuaSystem::OnScriptFileChanged(const std::string& file)
{
    const auto found = mSharedScripts.find(file);
    if (found == mSharedScripts.end()) {
        return;
    }
    // An edited script gets a fresh start.
    mOverruns.erase(file);
    mDisabledScripts.erase(file);
    // The host object stays the same and only its contents start over, so the map entry and the
    // file listener need no renewal. States owned by single components are not in this map and
    // keep the chunk they loaded.
    found->second.host->Reset();
    LoadCachedScript(found->second.host.get(), file, found->second.cache_mode);
}

// [SECTION] Runs

LuaManager* LuaSystem::GetOwnState(LuaComponent* component)
{
    if (!component->mLuaManager) {
        auto* host = new LuaManager("LuaSystem::Execute - reuse per component");
        // Tried once per component: after a failed load the host is kept without a chunk, and
        // later runs call nothing.
        if (host->LoadFile(component->script_source_file)) {
            StoreLoadedChunk(host);
        }
        component->mLuaManager = host;
        component->AddAutoDeleter(component->mLuaManager);
    }
    return component->mLuaManager;
}

bool LuaSystem::RunMainScript(LuaComponent* component)
{
    const std::string& file = component->script_source_file;
    switch (component->vm_type) {
    case LUA_VM_TYPE::SHARED_BY_MANY_COMPONENTS: {
        LuaManager* host = GetCachedScript(file, true);
        // False here means "no overrun", so a failed load is not counted against the file.
        return host->GetLastLoadOk() && CallCachedChunk(host, file);
    }
    case LUA_VM_TYPE::CREATE_NEW_EVERY_EXECUTION: {
        LuaManager fresh("LuaSystem::Execute");
        fresh.DoFile(file);
        // Has to be asked before the block ends, because the state goes away with `fresh`.
        return ScriptCallRanPastItsLimits(fresh.GetState());
    }
    case LUA_VM_TYPE::ONE_PER_COMPONENT_INSTANCE:
        return CallCachedChunk(GetOwnState(component), file);
    default:
        return false;
    }
}

void LuaSystem::Execute(ZEF::Entity* entity, LuaComponent* component, ZEF::EntityManager* entities)
{
    // The interval counts from this run: at frame 100 with an interval of 30 the next run is due
    // at 130. It moves on even when the file may not run.
    component->mNextExecutionTime = ScriptFrameNumber() + component->execute_every_n_frame;
    const std::string& file = component->script_source_file;
    if (!file.empty() && MayRun(file)) {
        const UpdatedEntityScope scope(entity->mId);
        SetUpdatedComponent(component);
        NoteRun(file, RunMainScript(component));
        SetUpdatedComponent(nullptr);
    }
    AfterExecute(entity, component, entities);
}

void LuaSystem::AfterExecute(ZEF::Entity* entity, LuaComponent* component, ZEF::EntityManager* entities)
{
    component->mLastExecutionFrame = ScriptFrameNumber();
    // Return at once after the removal, since the component must not be touched any more.
    if (component->remove_after_executed) {
        entities->RemoveComponent(entity, component);
        return;
    }
    ++component->mTimesExecuted;
    // With execute_times 3, the first two runs leave the component and the third removes it; 0 or
    // less sets no limit. Callbacks count as well. A component with coroutines stays, because its
    // update is what wakes them.
    if (component->execute_times > 0 && component->mTimesExecuted == component->execute_times &&
        !component->enable_coroutines) {
        entities->RemoveComponent(entity, component);
    }
}

// [SECTION] Schedule

void LuaSystem::OnComponentAddedToEntity(ZEF::Entity* entity, LuaComponent* component)
{
    if (component->enable_coroutines && component->vm_type == LUA_VM_TYPE::CREATE_NEW_EVERY_EXECUTION) {
        logger_warning
            << "LuaComponent - 'enable_coroutines=1' while 'vm_type=CREATE_NEW_EVERY_EXECUTION' makes "
               "no sense because we never get to resume the coroutines.\n";
    }
    const int32_t every = component->execute_every_n_frame;
    component->mNextExecutionTime = ScriptFrameNumber() + every;
    // A negative interval would otherwise give a frame already past: at frame 100, -1 gives 99.
    if (every > kLongestSchedule || every < 0) {
        component->mNextExecutionTime = kNeverFrame;
    }
    if (component->execute_on_added && component->IsEnabled()) {
        Execute(entity, component, mEntityManager);
    }
}

void LuaSystem::UpdateComponent(ZEF::Entity* entity, LuaComponent* component)
{
    if (component->script_source_file.empty()) {
        return;
    }
    // The second test is needed because Execute rewrites the next frame without the check for
    // negative intervals, which leaves a frame in the past.
    if (ScriptFrameNumber() >= component->mNextExecutionTime && component->execute_every_n_frame >= 0) {
        Execute(entity, component, mEntityManager);
    }
    if (!component->enable_coroutines) {
        return;
    }
    // Catches up on a run at adding that did not happen, for instance because the component was
    // disabled then. The zero count keeps it from repeating each frame.
    if (!component->mLuaManager && component->execute_every_n_frame < 0 && component->execute_on_added &&
        component->mTimesExecuted == 0) {
        Execute(entity, component, mEntityManager);
    }
    WakeUpWaitingThreads(component);
}

void LuaSystem::WakeUpWaitingThreads(LuaComponent* component)
{
    LuaManager* host = nullptr;
    if (component->vm_type == LUA_VM_TYPE::SHARED_BY_MANY_COMPONENTS) {
        host = MayRun(component->script_source_file) ? GetCachedScript(component->script_source_file, true)
                                                     : nullptr;
    } else if (component->vm_type == LUA_VM_TYPE::ONE_PER_COMPONENT_INSTANCE &&
               MayRun(component->script_source_file)) {
        // Still null before the first run of the component, and then there is nothing to wake.
        host = component->mLuaManager;
    }
    if (!host) {
        return;
    }
    lua_State* state = host->GetState();
    const int top = lua_gettop(state);
    LuaCheckStackFailed(state, 2);
    lua_getfield(state, LUA_GLOBALSINDEX, "wake_up_waiting_threads");
    // The argument is 1 for each update.
    lua_pushnumber(state, 1);
    if (ScriptProtectedCall(state, 1, 0) != 0) {
        logger_error << "Lua error: " << LuaErrorText(state) << "\n";
    }
    lua_settop(state, top);
    NoteRun(component->script_source_file, ScriptCallRanPastItsLimits(state));
}

void LuaSystem::OnEntityDestroying(ZEF::Entity* entity)
{
    const UpdatedEntityScope scope(entity->mId);
    // Collected first, because Execute may remove a component from the entity while its component
    // list is still being walked.
    std::vector<LuaComponent*> scripts;
    for (ZEF::Component* component : mEntityManager->GetAllComponents(entity)) {
        if (auto* script = dynamic_cast<LuaComponent*>(component)) {
            scripts.push_back(script);
        }
    }
    for (LuaComponent* script : scripts) {
        if (script->IsEnabled() && script->execute_on_removed) {
            Execute(entity, script, mEntityManager);
        }
    }
}
