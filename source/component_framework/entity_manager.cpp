/*
 * Keeps three tables in step: entities by slot, component buffers by type id, and lists of
 * entities by tag bit. CreateEntity fills a slot; DestroyEntity takes the entity out of all three
 * tables between two events and then frees it. Adding or removing a component goes through
 * InsertComponent, which makes a type's buffer on first use and hands it to the SystemManager,
 * while reads walk the buffers that exist. The queries scan the entity table or one tag list and
 * share the same live, box and distance tests. InitEntitySystem has to run before the global
 * getters return anything but null.
 */
#include "component_framework/entity_manager.h"

#include "component_framework/component.h"
#include "component_framework/component_buffer.h"
#include "component_framework/component_registry.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_manager.h"
#include "component_framework/tag_manager.h"
#include "utils/kuvo_assert.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <limits>

namespace {

// Both are null until the first InitEntitySystem call, which sets them together.
ZEF::EventManager* gEventManager = nullptr;
ZEF::EntityManager* gEntityManager = nullptr;

// One list per bit of Entity::mTags. DestroyEntity uses the bit position as the list index, so a
// tag's mask must be 1 shifted by its GetTagIndex.
constexpr std::size_t kTagListCount = 64;

// Half-open boxes that share an edge never both hold a point: with x from 0 to 10 and from 10 to
// 20, x = 10 falls only in the second. A box whose min equals its max on an axis holds nothing.
bool IsInsideBox(const kuvo::math::CVector2<float>& p, const kuvo::math::CVector2<float>& min,
                 const kuvo::math::CVector2<float>& max)
{
    // Comparisons with NaN are false, so a position that is not a number is never inside.
    return min.x <= p.x && p.x < max.x && min.y <= p.y && p.y < max.y;
}

bool IsLive(const ZEF::Entity* entity)
{
    // The null test is needed because the entity table keeps null entries for destroyed entities.
    // Kill states 1 and 2 both fail, so an entity drops out of the queries when it is killed, not
    // when it is destroyed.
    return entity && entity->mKillState == 0;
}

// The closest live candidate that accept() takes, other than exclude; distances compared squared, in
// single precision; of equal distances the earlier wins, and an overflow or NaN is never chosen.
template <typename Accept>
ZEF::Entity* ClosestEntity(const std::vector<ZEF::Entity*>& candidates,
                           const kuvo::math::CVector2<float>& point, const ZEF::Entity* exclude,
                           Accept&& accept)
{
    float best = std::numeric_limits<float>::max();
    ZEF::Entity* result = nullptr;
    for (ZEF::Entity* entity : candidates) {
        // The live test comes first because accept may read the entity's position, which a null
        // table entry does not have.
        if (!IsLive(entity) || entity == exclude || !accept(entity)) {
            continue;
        }
        const float dy = point.y - entity->GetPosition().y;
        const float dx = point.x - entity->GetPosition().x;
        const float distance = dy * dy + dx * dx;
        // Strictly greater keeps the first of equals: two candidates 3 units away both give 9, and
        // 9 > 9 is false for the second.
        if (best > distance) {
            best = distance;
            result = entity;
        }
    }
    return result;
}

} // namespace

namespace ZEF {

EntityManager::EntityManager(EventManager* event_manager)
    : mEntitiesByTag(kTagListCount), mEventManager(event_manager)
{
    AssignComponentTypeIds();
}

// Components of all entities go first, while every entity still exists for whatever a removal
// touches; the buffers go last because the removals run through them. No entity events are sent
// here, and the event manager is left alone because it is only borrowed.
EntityManager::~EntityManager()
{
    for (Entity* entity : mEntities) {
        if (entity) {
            RemoveAllComponents(entity);
        }
    }
    for (Entity* entity : mEntities) {
        delete entity;
    }
    mEntities.clear();
    for (ComponentBufferBase* buffer : mComponentBuffers) {
        delete buffer;
    }
    mComponentBuffers.clear();
}

// [SECTION] Entities

Entity* EntityManager::CreateEntity()
{
    // The counter is raised before use, so the first id is 1 and 0 stays free to mean no entity.
    // Ids are not handed back when an entity is destroyed; only slots are.
    Entity* entity = new Entity(++mIdCounter);
    // While no slot has been reused, id n sits at index n - 1, which is the place GetEntity tries
    // first.
    if (mFreeSlots.empty()) {
        entity->mTableIndex = static_cast<int32_t>(mEntities.size());
        mEntities.push_back(entity);
        return entity;
    }
    // The slot freed last is reused first. With ids 1, 2 and 3 alive, destroying 2 and creating
    // again puts id 4 at index 1, and the next new entity, id 5, is appended at index 3.
    const int32_t index = mFreeSlots.back();
    mFreeSlots.pop_back();
    if (static_cast<std::size_t>(index) >= mEntities.size()) {
        mEntities.resize(static_cast<std::size_t>(index) + 1, nullptr);
    }
    mEntities[static_cast<std::size_t>(index)] = entity;
    entity->mTableIndex = index;
    return entity;
}

// Tries the slot the id would have without reuse, then falls back to a scan. Continuing the
// example in CreateEntity, id 4 looks at index 3, finds id 5 there, and is then found at index 1
// by the scan.
Entity* EntityManager::GetEntity(int32_t id) const
{
    if (id == 0) {
        return nullptr;
    }
    // Widened to 64 bits so that subtracting 1 cannot overflow, even for the smallest 32-bit id.
    const int64_t direct = int64_t{id} - 1;
    if (direct >= 0 && direct < static_cast<int64_t>(mEntities.size())) {
        Entity* entity = mEntities[static_cast<std::size_t>(direct)];
        if (entity && entity->mId == id) {
            return entity;
        }
    }
    // An id that no longer exists costs a pass over the whole table.
    for (Entity* entity : mEntities) {
        if (entity && entity->mId == id) {
            return entity;
        }
    }
    return nullptr;
}

// The entity must still be in the table. Handlers of the first event can find it by id with its
// components attached; at the second event the record is readable and mTags is still set, but the
// table entry, components and list entries are gone. After that, every pointer to it dangles.
void EntityManager::DestroyEntity(Entity* entity)
{
    KUVO_ASSERT(entity && entity->mTableIndex >= 0);
    mEventManager->SendEvent(EntityEvent{kEventEntityAboutToBeDestroyed, entity, nullptr, 0});
    // The entry is cleared now so that the dying entity is no longer found, but the slot is offered for
    // reuse only after the components are gone: the buffers index their per-entity chains by table slot,
    // and an entity created by a removal hook must not inherit the slot while the chains are emptied.
    const std::size_t index = static_cast<std::size_t>(entity->mTableIndex);
    mEntities[index] = nullptr;
    ++mTagListsVersion;
    RemoveAllComponents(entity);
    mFreeSlots.push_back(entity->mTableIndex);
    // Only lists whose bit is set are searched: mTags = 5 visits lists 0 and 2.
    if (entity->mTags != 0) {
        for (std::size_t tag = 0; tag < kTagListCount; ++tag) {
            if ((entity->mTags & (uint64_t{1} << tag)) == 0) {
                continue;
            }
            std::vector<Entity*>& list = mEntitiesByTag[tag];
            // The last element fills the gap, so nothing shifts but the list's order changes. That
            // order also decides which of two equally distant entities a closest query returns.
            auto found = std::find(list.begin(), list.end(), entity);
            if (found != list.end()) {
                *found = list.back();
                list.pop_back();
            }
        }
    }
    mEventManager->SendEvent(EntityEvent{kEventEntityDestroyed, entity, nullptr, 0});
    delete entity;
}

void EntityManager::DestroyAllEntities()
{
    // Handlers may create entities during the loop, so entries are read by index, which survives a
    // reallocation of the table. Such an entity is destroyed here only if it lands in a slot below
    // this count that the loop has not yet passed.
    const std::size_t count = mEntities.size();
    for (std::size_t i = 0; i < count; ++i) {
        if (mEntities[i]) {
            DestroyEntity(mEntities[i]);
        }
    }
}

// [SECTION] Components

ComponentBufferBase* EntityManager::InsertComponent(Component* component)
{
    // Despite the name, the component is not stored here; AddComponent does that with the buffer
    // returned.
    const int32_t type_id = component->GetTypeId();
    if (type_id < 0) {
        return nullptr;
    }
    if (static_cast<std::size_t>(type_id) >= mComponentBuffers.size()) {
        logger << "EntityManager::InsertComponent - had to resize, performance killer?"
               << "\n";
        // Sized from the id counter so that later types rarely need another resize: with mNextId
        // at 40, type id 12 gives 41 entries. The max below covers an id beyond the counter.
        const std::size_t size = static_cast<std::size_t>(ComponentTypeIdTable::Get().mNextId) + 1;
        mComponentBuffers.resize(std::max(size, static_cast<std::size_t>(type_id) + 1), nullptr);
    }
    // A reference into the table, so the assignment below fills the entry; it must be taken after
    // the resize, which may move the storage.
    ComponentBufferBase*& buffer = mComponentBuffers[static_cast<std::size_t>(type_id)];
    if (!buffer) {
        buffer = CreateComponentBufferByName(component->GetTypeName(), mEventManager, this);
        // If no buffer could be made, the entry stays null and the next call for this type tries
        // again.
        if (buffer) {
            SystemManager::Get().SetComponentBufferOfType(type_id, buffer);
        }
    }
    return buffer;
}

void EntityManager::AddComponent(Entity* entity, Component* component, bool notify)
{
    ComponentBufferBase* buffer = InsertComponent(component);
    if (!buffer) {
        return;
    }
    // Stored before the event, so that handlers already find the component on the entity. A caller
    // that passes notify as false can attach several components first and then announce each with
    // FireComponentAdded.
    buffer->Add(entity, component);
    if (notify) {
        FireComponentAdded(entity, component);
    }
}

bool EntityManager::FireComponentAdded(Entity* entity, Component* component)
{
    return mEventManager->SendEvent(
        EntityEvent{kEventComponentAdded, entity, component, component->GetTypeId()});
}

void EntityManager::RemoveComponent(Entity* entity, Component* component)
{
    ComponentBufferBase* buffer = InsertComponent(component);
    if (buffer) {
        buffer->Remove(entity, component);
    }
}

void EntityManager::RemoveAllComponents(Entity* entity)
{
    // A null entry is a type id for which no buffer has been made yet.
    for (ComponentBufferBase* buffer : mComponentBuffers) {
        if (buffer) {
            buffer->RemoveAllOfEntity(entity);
        }
    }
}

std::vector<Component*> EntityManager::GetAllComponents(Entity* entity) const
{
    std::vector<Component*> components;
    CollectComponents(entity, components);
    return components;
}

void EntityManager::CollectComponents(Entity* entity, std::vector<Component*>& components) const
{
    for (ComponentBufferBase* buffer : mComponentBuffers) {
        if (buffer) {
            buffer->CollectComponents(entity, components);
        }
    }
}

void EntityManager::GetEnabledComponentsOfType(Entity* entity, int32_t type_id,
                                               std::vector<Component*>& components) const
{
    const ComponentBufferBase* buffer = GetComponentBuffer(type_id);
    if (!buffer) {
        return;
    }
    // An entity's components of one type form a chain of slots that ends at -1. Matches are
    // appended, so what the caller's vector already holds stays.
    for (int32_t slot = buffer->FirstSlot(entity); slot != -1; slot = buffer->NextSlot(slot)) {
        Component* component = buffer->ComponentAt(slot);
        if (component && component->mIsEnabled) {
            components.push_back(component);
        }
    }
}

void EntityManager::ForEachComponent(Entity* entity, std::function<void(Entity*, Component*)> function) const
{
    for (ComponentBufferBase* buffer : mComponentBuffers) {
        if (!buffer) {
            continue;
        }
        int32_t slot = buffer->FirstSlot(entity);
        while (slot >= 0) {
            Component* component = buffer->ComponentAt(slot);
            // The next slot is read before the call, so the walk does not depend on what the
            // callback does to this component's link.
            const int32_t next = buffer->NextSlot(slot);
            if (component) {
                function(entity, component);
            }
            slot = next;
        }
    }
}

void EntityManager::SetAllComponentsEnabled(Entity* entity, bool enabled)
{
    // The walk includes disabled components; otherwise they could not be switched on again.
    ForEachComponent(
        entity, [enabled](Entity* owner, Component* component) { component->SetEnabled(owner, enabled); });
}

void EntityManager::SetComponentsWithTagEnabled(Entity* entity, const std::string& tag, bool enabled)
{
    ForEachComponent(entity, [&tag, enabled](Entity* owner, Component* component) {
        if (component->HasTag(tag)) {
            component->SetEnabled(owner, enabled);
        }
    });
}

void EntityManager::SetComponentsEnabledBy(Entity* entity,
                                           const std::function<bool(Entity*, Component*)>& verdict)
{
    // Every component is set to its verdict, so false disables it. SetComponentsWithTagEnabled
    // differs: it leaves components without the tag as they were.
    ForEachComponent(entity, [&verdict](Entity* owner, Component* component) {
        component->SetEnabled(owner, verdict(owner, component));
    });
}

// [SECTION] Tags

void EntityManager::AddTag(Entity* entity, const std::string& tag)
{
    if (!entity) {
        return;
    }
    const uint64_t mask = GetEntityTagManager()->GetTag(tag);
    // Returning when the bit is already set keeps each entity at most once in a list. The removals
    // rely on this, since they erase a single occurrence.
    if (mask == 0 || entity->HasAnyTag(mask)) {
        return;
    }
    entity->mTags |= mask;
    ++mTagListsVersion;
    mEntitiesByTag[static_cast<std::size_t>(GetEntityTagManager()->GetTagIndex(tag))].push_back(entity);
}

void EntityManager::RemoveTag(Entity* entity, const std::string& tag)
{
    if (!entity) {
        return;
    }
    const uint64_t mask = GetEntityTagManager()->FindTag(tag);
    if (mask == 0 || !entity->HasAnyTag(mask)) {
        return;
    }
    entity->mTags &= ~mask;
    ++mTagListsVersion;
    std::vector<Entity*>& list =
        mEntitiesByTag[static_cast<std::size_t>(GetEntityTagManager()->GetTagIndex(tag))];
    // Removal moves the last element into the gap, as in DestroyEntity. A loop over the live list
    // that removes the tag from its current entity must look at the same index again, or it skips
    // the one moved in.
    auto found = std::find(list.begin(), list.end(), entity);
    if (found != list.end()) {
        *found = list.back();
        list.pop_back();
    }
}

std::vector<Entity*>* EntityManager::GetEntitiesWithTag(const std::string& tag)
{
    const int32_t index = GetEntityTagManager()->GetTagIndex(tag);
    if (index < 0 || static_cast<std::size_t>(index) >= mEntitiesByTag.size()) {
        return nullptr;
    }
    // The outer vector keeps its size from construction, so this pointer holds for the manager's
    // lifetime. Iterators into the list itself do not survive a tag being added or removed.
    return &mEntitiesByTag[static_cast<std::size_t>(index)];
}

// [SECTION] Queries

void EntityManager::GetEntitiesInBox(const kuvo::math::CVector2<float>& min,
                                     const kuvo::math::CVector2<float>& max,
                                     std::vector<Entity*>& entities) const
{
    for (Entity* entity : mEntities) {
        if (IsLive(entity) && IsInsideBox(entity->GetPosition(), min, max)) {
            entities.push_back(entity);
        }
    }
}

void EntityManager::GetEntitiesWithTagInBox(const std::string& tag, const kuvo::math::CVector2<float>& min,
                                            const kuvo::math::CVector2<float>& max,
                                            std::vector<Entity*>& entities)
{
    const std::vector<Entity*>* list = GetEntitiesWithTag(tag);
    if (!list) {
        return;
    }
    for (Entity* entity : *list) {
        // Killed entities stay listed under their tags until they are destroyed, so the live test
        // is needed here too.
        if (IsLive(entity) && IsInsideBox(entity->GetPosition(), min, max)) {
            entities.push_back(entity);
        }
    }
}

Entity* EntityManager::GetClosestEntity(const kuvo::math::CVector2<float>& point) const
{
    return FindClosestEntity(mEntities, point, nullptr);
}

Entity* EntityManager::GetClosestWithTag(const kuvo::math::CVector2<float>& point, const std::string& tag,
                                         const Entity* exclude)
{
    const std::vector<Entity*>* list = GetEntitiesWithTag(tag);
    if (!list || list->empty()) {
        return nullptr;
    }
    return FindClosestEntity(*list, point, exclude);
}

Entity* EntityManager::GetClosestWithTagToEntity(Entity* entity, const std::string& tag)
{
    if (!entity) {
        return nullptr;
    }
    // The entity is excluded because, if it carries the tag itself, it would win at distance 0.
    return GetClosestWithTag(entity->GetPosition(), tag, entity);
}

Entity* EntityManager::GetClosestWithTagInBox(const kuvo::math::CVector2<float>& point,
                                              const std::string& tag, const kuvo::math::CVector2<float>& min,
                                              const kuvo::math::CVector2<float>& max, const Entity* exclude)
{
    const std::vector<Entity*>* list = GetEntitiesWithTag(tag);
    if (!list || list->empty()) {
        return nullptr;
    }
    // The box limits the candidates while the distance is measured from point, which may lie
    // outside it. From (0, 0) with a box from (5, -5) to (10, 5), an entity at (1, 0) is passed
    // over for one at (6, 0).
    return ClosestEntity(*list, point, exclude,
                         [&](const Entity* entity) { return IsInsideBox(entity->GetPosition(), min, max); });
}

Entity* FindClosestEntity(const std::vector<Entity*>& candidates, const kuvo::math::CVector2<float>& point,
                          const Entity* exclude)
{
    return ClosestEntity(candidates, point, exclude, [](const Entity*) { return true; });
}

} // namespace ZEF

// [SECTION] The entity system

void InitEntitySystem(bool create_systems, JobQueue* update_pool)
{
    // Both globals are set in this one block, so testing one is enough. The event manager is made
    // first because the entity manager keeps a pointer to it.
    if (!gEventManager) {
        gEventManager = new ZEF::EventManager();
        gEntityManager = new ZEF::EntityManager(gEventManager);
        GetComponentTagManager();
        GetEntityTagManager();
    }
    // Outside the first-call block, so a program can set up the managers first and ask for the
    // systems in a later call. Each call with create_systems set reaches CreateSystems.
    if (create_systems) {
        ZEF::SystemManager::Get().CreateSystems(gEventManager, gEntityManager, update_pool);
    }
    ComputeComponentSchemaHash(false);
}

ZEF::EventManager* GetGlobalEventManager()
{
    return gEventManager;
}

ZEF::EntityManager* GetGlobalEntityManager()
{
    return gEntityManager;
}
