#pragma once
// The component type registry: creates any component type, and the buffer that stores it, from the
// type's name alone; and the component type-id table, which gives every type a small positive id (the
// index of its buffer in the entity manager). Every component type registers itself during static
// initialisation, with one line beside its declaration (component_registration.h):
//
//     ZEF_REGISTER_COMPONENT(SpriteComponent);
//
// After start-up the registry never changes, so look-ups from any thread need no lock. Names are the
// bare class names; the registry's order (byte order of the names) is the order of the type ids.

#include <atomic>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ZEF {
class Component;
class ComponentBufferBase;
class EntityManager;
class EventManager;
} // namespace ZEF

// [SECTION] Names

// The registered name of component type C: the class's own name constant (ZEF_COMPONENT declares it).
template <typename C> std::string GetComponentName()
{
    return C::kClassName;
}

// [SECTION] Registry

struct ComponentTypeEntry
{
    // A new heap component with its default values; the caller owns it.
    ZEF::Component* (*createComponent)() = nullptr;
    // A new empty buffer for the type; the caller owns it.
    ZEF::ComponentBufferBase* (*createBuffer)(ZEF::EventManager*, ZEF::EntityManager*) = nullptr;
};

class ComponentTypeRegistry
{
public:
    using Map = std::map<std::string, ComponentTypeEntry>;

    // The one registry, created empty on first use (normally by the first registration).
    static ComponentTypeRegistry& Get();

    // Inserts the entry unless the name is present already (the first entry stays).
    void Insert(const std::string& name, const ComponentTypeEntry& entry) { mEntries.emplace(name, entry); }
    // The entry of the exact name, or null.
    const ComponentTypeEntry* Find(const std::string& name) const;
    // Iteration from the first key to the last.
    Map::const_iterator begin() const { return mEntries.begin(); }
    Map::const_iterator end() const { return mEntries.end(); }
    std::size_t size() const { return mEntries.size(); }

private:
    Map mEntries;
};

// A new component of the named type, or null (nothing logged) when no type has that name.
ZEF::Component* CreateComponentByName(const std::string& name);
// A new buffer for the named type, or null when no type has that name.
ZEF::ComponentBufferBase* CreateComponentBufferByName(const std::string& name,
                                                      ZEF::EventManager* event_manager,
                                                      ZEF::EntityManager* entity_manager);

// [SECTION] Type ids

class ComponentTypeIdTable
{
public:
    // The one table, created on first use.
    static ComponentTypeIdTable& Get();

    // The name's id; a name without one receives mNextId.
    int32_t GetOrAddTypeId(const std::string& name);
    // The name's id, 0 when it has none; adds nothing.
    int32_t FindTypeId(const std::string& name) const;
    // Appends every name in byte order; does not clear names first.
    void GetTypeNames(std::vector<std::string>& names) const;
    // C's id, 0 when its name has none; adds and caches nothing.
    template <typename C> int32_t LookUpComponentTypeId() const { return FindTypeId(GetComponentName<C>()); }

    // The id the next new name receives.
    int32_t mNextId = 1;

private:
    std::map<std::string, int32_t> mTypeIds;
};

// Gives every registered type an id in registry order; names that have one keep it. Idempotent.
void AssignComponentTypeIds();

namespace ZEF::impl {
// Per-type cache word of GetComponentTypeId<C>: 0 until filled; every thread that fills it writes the
// same value, so it is atomic only to keep concurrent first calls well defined.
template <typename C> inline std::atomic<int32_t> gComponentTypeIdCache{0};
} // namespace ZEF::impl

// C's id, adding C's name to the table on the first call when it has none.
template <typename C> int32_t GetComponentTypeId()
{
    const int32_t cached = ZEF::impl::gComponentTypeIdCache<C>.load(std::memory_order_relaxed);
    if (cached != 0) {
        return cached;
    }
    const int32_t id = ComponentTypeIdTable::Get().GetOrAddTypeId(GetComponentName<C>());
    ZEF::impl::gComponentTypeIdCache<C>.store(id, std::memory_order_relaxed);
    return id;
}
