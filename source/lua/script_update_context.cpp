/*
 * Tracks which script component is running and maps components to numeric ids that scripts can
 * hold in place of pointers. An id is written into the component and into a map of raw, non-owning
 * pointers; a listener on the global event manager erases the map entry when removal is announced,
 * so a lookup does not return a dangling pointer.
 */
#include "lua/script_update_context.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/update_loop.h"
#include "components/scripting/lua_component.h"
#include "components/world_props/world_state_component.h"

namespace {

uint32_t gNextComponentId = 1;
std::map<uint32_t, ZEF::Component*> gComponentsById;
uint32_t gUpdatedComponentId = 0;
ScriptValueStore* gUpdatedValues = nullptr;

// Forgets removed components, so that their ids no longer resolve.
class ComponentIdForgetter : public ZEF::IEventListener
{
public:
    bool HandleEvent(const ZEF::EntityEvent& event) override
    {
        // Id 0 means that no id was ever requested, so the map has no entry to erase.
        if (event.component && event.component->mComponentId != 0) {
            gComponentsById.erase(static_cast<uint32_t>(event.component->mComponentId));
        }
        return false;
    }
};

void ListenForRemovals()
{
    static ZEF::EventManager* listened = nullptr;
    static ComponentIdForgetter forgetter;
    ZEF::EventManager* events = GetGlobalEventManager();
    // Registers once per event manager, and again if the global one has been replaced. While there
    // is none, nothing is remembered, so the next new id tries again.
    if (events && events != listened) {
        events->AddListener(&forgetter, ZEF::kEventComponentAboutToBeRemoved);
        listened = events;
    }
}

} // namespace

uint32_t GetComponentId(ZEF::Component* component)
{
    if (!component) {
        return 0;
    }
    if (component->mComponentId == 0) {
        // Listening starts before the pointer enters the map, so its removal can be heard.
        ListenForRemovals();
        const uint32_t id = gNextComponentId++;
        component->mComponentId = static_cast<int32_t>(id);
        gComponentsById[id] = component;
    }
    return static_cast<uint32_t>(component->mComponentId);
}

ZEF::Component* FindComponentById(uint32_t id)
{
    const auto found = gComponentsById.find(id);
    return found == gComponentsById.end() ? nullptr : found->second;
}

void SetUpdatedComponent(LuaComponent* component)
{
    gUpdatedComponentId = component ? GetComponentId(component) : 0;
    // Points into the component itself, so it must be cleared with null or replaced before that
    // component is destroyed.
    gUpdatedValues = component ? &component->mPersistentValues : nullptr;
}

uint32_t GetUpdatedComponentId()
{
    return gUpdatedComponentId;
}

ScriptValueStore* GetUpdatedValueStore()
{
    return gUpdatedValues;
}

WorldStateComponent* GetWorldStateComponent()
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (!entities) {
        return nullptr;
    }
    std::vector<ZEF::Entity*>* tagged = entities->GetEntitiesWithTag("world_state");
    if (!tagged || tagged->empty()) {
        return nullptr;
    }
    return entities->GetFirstComponent<WorldStateComponent>(tagged->front());
}

// Scopes nest: with entity 5 current, a scope for 9 sets 9 and puts 5 back when it ends.
UpdatedEntityScope::UpdatedEntityScope(int32_t entity_id) : mSaved(gUpdatedEntityID)
{
    gUpdatedEntityID = entity_id;
}

UpdatedEntityScope::~UpdatedEntityScope()
{
    gUpdatedEntityID = mSaved;
}
