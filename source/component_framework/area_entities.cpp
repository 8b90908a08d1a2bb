/*
 * Saves an area's entities to a stream and loads them back. Writing filters the given entities
 * first, then puts out a version, the component schema hash, a count and the entities; reading
 * takes the same fields in the same order, so the two must change together. The hash picks the
 * decoder: a match with the current schema reads directly, while another hash needs its old schema
 * to be found. Both ways share one loop that creates the entities and stops at the first failure.
 */
#include "component_framework/area_entities.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_binary.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"

#include <string>

namespace {

constexpr int kAreaEntitiesVersion = 1;
// The fewest bytes of one entity: three empty strings, five transform floats, component and child counts.
constexpr uint32_t kMinEntityBytes = 40;

// The decoder is passed in so that both schema paths get the same checks. On failure the entities
// finished earlier stay in the caller's list and alive; only the one being read is killed.
template <typename ReadOne>
bool ReadEntities(network_utils::ISerializer& stream, ZEF::EntityManager* manager,
                  std::vector<ZEF::Entity*>& entities, ReadOne read_one)
{
    int count = 0;
    stream.IO(count);
    if (stream.HasFailed()) {
        return false;
    }
    // Has to precede the cast to unsigned below, which would turn -1 into 4294967295.
    if (count < 0) {
        logger_error << "Error - LoadEntities() - entity count " << count << " is negative\n";
        return false;
    }
    // Checks the count against the stream before any entity is created, so that a corrupt count
    // does not start a huge loop.
    if (!stream.CanHold(static_cast<uint32_t>(count), kMinEntityBytes)) {
        return false;
    }
    for (int i = 0; i < count; ++i) {
        ZEF::Entity* entity = manager->CreateEntity();
        read_one(entity);
        if (stream.HasFailed()) {
            // Half an entity is no entity: it and the children read so far go.
            entity->Kill();
            return false;
        }
        entities.push_back(entity);
    }
    return true;
}

} // namespace

bool HasEnabledCameraBoundComponent(ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    const int32_t type_id = ComponentTypeIdTable::Get().FindTypeId("CameraBoundComponent");
    // An id of 0 is taken as an unregistered type, which no entity can have.
    if (type_id == 0) {
        return false;
    }
    std::vector<ZEF::Component*> components;
    manager->GetEnabledComponentsOfType(entity, type_id, components);
    return !components.empty();
}

bool ShouldSaveEntityWithArea(ZEF::Entity* entity, ZEF::EntityManager* manager)
{
    // The null test must stay first, as the rest dereference the entity. Entities with a parent
    // are refused, so the saved list holds only roots.
    if (!entity || entity->IsKilled() || entity->mParent || entity->mEntityTypeId == 0 ||
        !entity->mSerialize) {
        return false;
    }
    const kuvo::math::CVector2<float>& position = entity->GetPosition();
    // Only the exact origin is refused; an entity at (0, 5) is still saved.
    if (position.x == 0.0f && position.y == 0.0f) {
        return false;
    }
    if (HasEnabledCameraBoundComponent(entity, manager)) {
        return false;
    }
    // An entity with neither children nor components has nothing worth saving.
    return entity->GetChildCount() > 0 || !manager->GetAllComponents(entity).empty();
}

void WriteAreaEntities(const std::vector<ZEF::Entity*>& entities, ZEF::EntityManager* manager,
                       network_utils::ISerializer& stream)
{
    // Filtered up front because the count goes out before the first entity and must match the
    // number that follows.
    std::vector<ZEF::Entity*> saved;
    for (ZEF::Entity* entity : entities) {
        if (ShouldSaveEntityWithArea(entity, manager)) {
            saved.push_back(entity);
        }
    }
    // IO serves reading as well and works on variables, hence the local copies.
    int version = kAreaEntitiesVersion;
    std::string hash = ComponentSchemaHash();
    int count = static_cast<int>(saved.size());
    stream.IO(version);
    stream.IO(hash);
    stream.IO(count);
    for (ZEF::Entity* entity : saved) {
        SerializeEntity(entity, manager, stream);
    }
}

bool ReadAreaEntities(network_utils::ISerializer& stream, ZEF::EntityManager* manager,
                      std::vector<ZEF::Entity*>& entities)
{
    int version = 0;
    stream.IO(version);
    // A failed read ends here, but a zero that was really in the stream is only logged and reading
    // goes on.
    if (version == 0) {
        logger_error << "Camerebound - Failed to load entities \n";
        if (stream.HasFailed()) {
            return false;
        }
    }
    std::string hash;
    stream.IO(hash);
    if (stream.HasFailed()) {
        return false;
    }
    // Equal hashes mean the stream was written with the component layout now in use, so no
    // translation is needed.
    if (hash == ComponentSchemaHash()) {
        return ReadEntities(stream, manager, entities,
                            [&](ZEF::Entity* entity) { DeserializeEntity(entity, manager, stream); });
    }
    logger_warning << "Warning - loading entities from an old entity file - might cause weird issues\n";
    const Schema* schema = GetSchemaByHash(hash);
    // Without the old schema the entity data cannot be interpreted, so nothing is created.
    if (!schema) {
        logger_error
            << "Error - LoadEntities() - trying to load an old version, but can't find schema for hash: "
            << hash << "\n";
        return false;
    }
    return ReadEntities(stream, manager, entities, [&](ZEF::Entity* entity) {
        DeserializeEntityOldSchema(entity, manager, stream, version, *schema);
    });
}
