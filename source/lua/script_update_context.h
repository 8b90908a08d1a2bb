#pragma once
// What the game functions know about the script being run: the script component whose main script or
// callback runs (its id and its persistent values), and the script ids of components.
//
// A component gets its script id the first time one is asked for: the next value of a counter that
// starts at 1, so ids are never reused. The id map forgets a component when it is removed from its
// entity (or destroyed with it), so a script that kept the id finds nothing afterwards.
//
// Plain process-wide values without a lock: scripts run on the main thread only, one at a time.

#include "components/common/lua_value_union.h"

#include <cstdint>
#include <map>
#include <string>

namespace ZEF {
class Component;
class EntityManager;
} // namespace ZEF
class LuaComponent;

using ScriptValueStore = std::map<std::string, lua::ValueUnion>;

// The component's script id, handed out on first request.
uint32_t GetComponentId(ZEF::Component* component);
// The component of that id; null for 0, for an id never handed out and for a removed component.
ZEF::Component* FindComponentById(uint32_t id);

// Sets (or, with null, clears) the script component being run: its id and its value store.
void SetUpdatedComponent(LuaComponent* component);
uint32_t GetUpdatedComponentId();
// The value store of the component being run; null outside a script component.
ScriptValueStore* GetUpdatedValueStore();

// The world-state component of the first entity tagged "world_state" in the global entity manager, or
// null.
class WorldStateComponent;
WorldStateComponent* GetWorldStateComponent();

// Saves gUpdatedEntityID, sets it to `entity_id` and restores it when the scope ends, on every exit.
class UpdatedEntityScope
{
public:
    explicit UpdatedEntityScope(int32_t entity_id);
    ~UpdatedEntityScope();
    UpdatedEntityScope(const UpdatedEntityScope&) = delete;
    UpdatedEntityScope& operator=(const UpdatedEntityScope&) = delete;

private:
    int32_t mSaved;
};
