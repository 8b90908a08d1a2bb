#pragma once
// ZEF::EntityManager: owns every entity and, per component type, the one component buffer that holds all
// components of that type. It creates, finds, tags, queries and destroys entities, attaches and detaches
// components through the buffers, and gives typed access to an entity's components.
//
// One thread at a time uses it (the main thread, or the world-loading job while the main thread waits):
// it takes no locks. The typed access and message templates (GetFirstComponent<C> and friends) are
// defined in entity_manager_templates.h: include that header where they are used.

#include "component_framework/entity.h"
#include "component_framework/message_sending.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

class JobQueue;

namespace ZEF {

class Component;
class ComponentBufferBase;
class EventManager;

// The iterator over one entity's components of type C, stepped until it returns null.
template <typename C> struct ComponentIterator
{
    ComponentBufferBase* mBuffer = nullptr;
    int32_t mFirstSlot = -1;
    int32_t mCurrentSlot = -1;
    const std::vector<int32_t>* mNextLinks = nullptr;

    // The next component of the walk, enabled or not, or null when it is over.
    C* Next();
    // The next enabled component of the walk, or null when it is over.
    C* NextEnabled();
    // Like NextEnabled, counting only components that carry every bit of mask (0 accepts all).
    C* NextEnabledWithTags(uint64_t mask);
};

// The iterator over all components of type C in their buffer, in slot order.
template <typename C> struct BufferIterator
{
    ComponentBufferBase* mBuffer = nullptr;
    int32_t mNextPosition = 0;
    int32_t mEndPosition = 0;
    // The entity of the component returned by the last step.
    Entity* mCurrentEntity = nullptr;

    C* NextEnabled();
};

class EntityManager : public MessageSender
{
public:
    explicit EntityManager(EventManager* event_manager);
    EntityManager(const EntityManager&) = delete;
    EntityManager& operator=(const EntityManager&) = delete;
    ~EntityManager() override;

    // [SECTION] Entities
    // A new live entity with the next id, entered in the table; no event, not registered.
    Entity* CreateEntity();
    // Any entity in the table, killed ones included; null for 0 or an unknown id.
    Entity* GetEntity(int32_t id) const;
    // The table itself, null entries included.
    const std::vector<Entity*>& GetEntities() const { return mEntities; }
    // Destroys the entity now: kEventEntityAboutToBeDestroyed, components removed
    // (kEventComponentAboutToBeRemoved each), tags unlisted, kEventEntityDestroyed, then its table entry is
    // released and the record freed. Only the systems' passes, DestroyAllEntities and a load that fails
    // before its new entity is filled call it.
    void DestroyEntity(Entity* entity);
    void DestroyAllEntities();
    // A new root entity with the source's name, tags (listed), transform, type id and copies of
    // its components; kEventComponentAdded for each afterwards (entityserializer/entity_loading.cpp).
    Entity* CloneEntity(Entity* source);

    // [SECTION] Components
    // The buffer of the component's type, created (and handed to its systems) when missing; null when
    // the registry does not know the type.
    ComponentBufferBase* InsertComponent(Component* component);
    // The buffer of the type id; null when none exists. Inline: every typed look-up of a component goes
    // through it.
    ComponentBufferBase* GetComponentBuffer(int32_t type_id) const
    {
        const std::size_t at = static_cast<std::size_t>(type_id);
        return type_id >= 0 && at < mComponentBuffers.size() ? mComponentBuffers[at] : nullptr;
    }
    void AddComponent(Entity* entity, Component* component, bool notify);
    // Sends kEventComponentAdded for the pair; the result is SendEvent's.
    bool FireComponentAdded(Entity* entity, Component* component);
    // Event 4 now, deletion once all systems have run their update.
    void RemoveComponent(Entity* entity, Component* component);
    // Every buffer removes all components of the entity: kEventComponentAboutToBeRemoved and immediate
    // deletion for each.
    void RemoveAllComponents(Entity* entity);
    std::vector<Component*> GetAllComponents(Entity* entity) const;
    // Appends all components of the entity, grouped by type in type-id order.
    void CollectComponents(Entity* entity, std::vector<Component*>& components) const;
    void GetEnabledComponentsOfType(Entity* entity, int32_t type_id,
                                    std::vector<Component*>& components) const;
    void ForEachComponent(Entity* entity, std::function<void(Entity*, Component*)> function) const;
    void SetAllComponentsEnabled(Entity* entity, bool enabled);
    void SetComponentsWithTagEnabled(Entity* entity, const std::string& tag, bool enabled);
    void SetComponentsEnabledBy(Entity* entity, const std::function<bool(Entity*, Component*)>& verdict);

    // [SECTION] Typed component access (entity_manager_templates.h)
    // The first enabled component of C on the entity, or null.
    template <typename C> C* GetFirstComponent(Entity* entity) const;
    // The component in the entity's first slot of C, enabled or not, or null.
    template <typename C> C* GetFirstComponentIncludingDisabled(Entity* entity) const;
    // The first enabled component of C that carries the component tag, or null.
    template <typename C> C* GetFirstComponentWithTag(Entity* entity, const std::string& tag) const;
    template <typename C> ComponentIterator<C> GetComponentIterator(Entity* entity) const;
    template <typename C> BufferIterator<C> GetBufferIterator() const;
    // Appends the live entities with a component of C inside the box, once per component.
    template <typename C>
    void GetEntitiesWithComponentInBox(const kuvo::math::CVector2<float>& min,
                                       const kuvo::math::CVector2<float>& max,
                                       std::vector<Entity*>& entities) const;

    // [SECTION] Tags
    // Gives the entity the entity tag and lists it; idempotent.
    void AddTag(Entity* entity, const std::string& tag);
    void RemoveTag(Entity* entity, const std::string& tag);
    // The live list of entities carrying the tag; null for an unknown tag or one without a bit.
    std::vector<Entity*>* GetEntitiesWithTag(const std::string& tag);
    // Changes whenever a tag list changes (a tag added or removed, an entity destroyed): a copy of a list
    // taken at one value holds only entities that still exist while the value is the same.
    uint64_t GetTagListsVersion() const { return mTagListsVersion; }

    // [SECTION] Queries (killed entities never count; boxes include min edges, exclude max edges)
    void GetEntitiesInBox(const kuvo::math::CVector2<float>& min, const kuvo::math::CVector2<float>& max,
                          std::vector<Entity*>& entities) const;
    void GetEntitiesWithTagInBox(const std::string& tag, const kuvo::math::CVector2<float>& min,
                                 const kuvo::math::CVector2<float>& max, std::vector<Entity*>& entities);
    Entity* GetClosestEntity(const kuvo::math::CVector2<float>& point) const;
    Entity* GetClosestWithTag(const kuvo::math::CVector2<float>& point, const std::string& tag,
                              const Entity* exclude);
    Entity* GetClosestWithTagToEntity(Entity* entity, const std::string& tag);
    Entity* GetClosestWithTagInBox(const kuvo::math::CVector2<float>& point, const std::string& tag,
                                   const kuvo::math::CVector2<float>& min,
                                   const kuvo::math::CVector2<float>& max, const Entity* exclude);

    // [SECTION] Messages
    // Sends to the entity, then to every descendant, depth first; the handled flag does not end the walk.
    // Handlers may add or remove children: a child is visited when it was there after its parent's send
    // and still is at its turn.
    template <typename M> void SendMessageToEntityAndChildren(Entity* entity, M* message);

    EventManager* GetEventManager() const { return mEventManager; }

private:
    int32_t mIdCounter = 0;
    std::vector<int32_t> mFreeSlots;
    std::vector<Entity*> mEntities;
    std::vector<std::vector<Entity*>> mEntitiesByTag;
    uint64_t mTagListsVersion = 0;
    std::vector<ComponentBufferBase*> mComponentBuffers;
    EventManager* mEventManager = nullptr;
};

// The closest live candidate to point other than exclude; of equal distances the earlier wins.
Entity* FindClosestEntity(const std::vector<Entity*>& candidates, const kuvo::math::CVector2<float>& point,
                          const Entity* exclude);

} // namespace ZEF

// [SECTION] The entity system: created once at start-up, lives until the program ends.
// Creates the event manager, the entity manager and the two tag managers (first call only); with
// create_systems, has the system manager create every system; computes and logs the schema hash.
void InitEntitySystem(bool create_systems, JobQueue* update_pool = nullptr);
ZEF::EntityManager* GetGlobalEntityManager();
