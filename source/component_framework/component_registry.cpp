/*
 * Finds component types by exact name and numbers them. Creation by name calls the factory
 * pointers in the registry entry, and an unknown name yields null. Ids live in a separate table,
 * which AssignComponentTypeIds fills from the registry, so it covers only the types registered
 * before it runs.
 */
#include "component_framework/component_registry.h"

ComponentTypeRegistry& ComponentTypeRegistry::Get()
{
    static ComponentTypeRegistry registry;
    return registry;
}

const ComponentTypeEntry* ComponentTypeRegistry::Find(const std::string& name) const
{
    const auto found = mEntries.find(name);
    return found == mEntries.end() ? nullptr : &found->second;
}

ZEF::Component* CreateComponentByName(const std::string& name)
{
    const ComponentTypeEntry* entry = ComponentTypeRegistry::Get().Find(name);
    return entry ? entry->createComponent() : nullptr;
}

ZEF::ComponentBufferBase* CreateComponentBufferByName(const std::string& name,
                                                      ZEF::EventManager* event_manager,
                                                      ZEF::EntityManager* entity_manager)
{
    const ComponentTypeEntry* entry = ComponentTypeRegistry::Get().Find(name);
    return entry ? entry->createBuffer(event_manager, entity_manager) : nullptr;
}

ComponentTypeIdTable& ComponentTypeIdTable::Get()
{
    static ComponentTypeIdTable table;
    return table;
}

int32_t ComponentTypeIdTable::GetOrAddTypeId(const std::string& name)
{
    // emplace leaves a present name untouched, so an id is used up only for a new one: on an empty
    // table "A" gets 1, "A" again returns 1, and "B" gets 2.
    const auto [entry, added] = mTypeIds.emplace(name, mNextId);
    if (added) {
        ++mNextId;
    }
    return entry->second;
}

int32_t ComponentTypeIdTable::FindTypeId(const std::string& name) const
{
    const auto found = mTypeIds.find(name);
    return found == mTypeIds.end() ? 0 : found->second;
}

void ComponentTypeIdTable::GetTypeNames(std::vector<std::string>& names) const
{
    for (const auto& [name, id] : mTypeIds) {
        names.push_back(name);
    }
}

void AssignComponentTypeIds()
{
    ComponentTypeIdTable& table = ComponentTypeIdTable::Get();
    // Ids follow name order only among the names first added here, as GetComponentTypeId may have
    // numbered others earlier.
    for (const auto& [name, entry] : ComponentTypeRegistry::Get()) {
        table.GetOrAddTypeId(name);
    }
}
