/*
 * Writes an entity tree to a binary stream and reads it back. Each entity is a header, a component
 * count, the components, a child count and then the children in the same form, so reader and
 * writer must go through the fields in the same order. LoadEntityFromBinary compares the stored
 * schema hash with the current one: equal hashes let each component read itself, while a different
 * hash leads to a read member by member, guided by the stored schema. Nothing in the stream marks
 * where a component ends, so data that cannot be measured ends the whole read. The loader's failed
 * state is the stop signal that the loops share.
 */
#include "component_framework/entityserializer/entity_binary.h"

#include "component_framework/component.h"
#include "component_framework/component_registry.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entityserializer/component_schema.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/entityserializer/file_access.h"
#include "component_framework/tag_manager.h"
#include "reflection/serializer.h"
#include "utils/any/value_type_info.h"
#include "utils/logger/logger.h"

#include <cmath>
#include <vector>

namespace {

constexpr int32_t kEntityFileVersion = 1;

// Only the angle of the ex axis is stored, and loading rebuilds both axes from it. An angle of
// pi/2 gives ex = (0, 1) and ey = (-1, 0), up to rounding. The five values must keep their order,
// since the same calls do the saving and the loading.
void SerializeTransform(kuvo::math::CXForm<float>& transform, network_utils::ISerializer& stream)
{
    float angle = std::atan2(transform.rotation.ex.y, transform.rotation.ex.x);
    stream.IO(transform.position.x);
    stream.IO(transform.position.y);
    stream.IO(transform.scale.x);
    stream.IO(transform.scale.y);
    stream.IO(angle);
    if (stream.IsLoading()) {
        transform.rotation.ex = {std::cos(angle), std::sin(angle)};
        transform.rotation.ey = {-std::sin(angle), std::cos(angle)};
    }
}

// Name, file name, tags and transform, both ways.
void SerializeEntityHeader(ZEF::Entity* entity, ZEF::EntityManager* manager,
                           network_utils::ISerializer& stream)
{
    stream.IO(entity->mName);
    // The file name is stored instead of the numeric type id, and the tags go as names instead of
    // mask bits. Loading maps both back to the ids and bits of the running program.
    std::string file_name =
        stream.IsSaving() ? GetEntityFileNameOfTypeId(entity->mEntityTypeId) : std::string();
    stream.IO(file_name);
    std::string tags = stream.IsSaving() ? GetEntityTagManager()->MaskToString(entity->mTags) : std::string();
    stream.IO(tags);
    // When loading, this copy is only a starting value: every part of it is overwritten by the
    // read before it goes back to the entity.
    kuvo::math::CXForm<float> transform = entity->GetTransform();
    SerializeTransform(transform, stream);
    if (stream.IsLoading()) {
        entity->SetTransform(transform);
        entity->mEntityTypeId = GetOrAssignEntityTypeId(file_name);
        ForEachTagName(tags, [&](const std::string& tag) { manager->AddTag(entity, tag); });
    }
}

// Reads `size` bytes past a member the running program cannot take.
void SkipBytes(network_utils::ISerializer& loader, int32_t size)
{
    // A size of zero or less reads nothing. The failure test keeps a large size from a schema file
    // from looping on after the data has run out.
    for (int32_t i = 0; i < size && !loader.HasFailed(); ++i) {
        char ignored = 0;
        loader.IO(ignored);
    }
}

const std::string& StringTypeName()
{
    static const std::string name = kuvo::ReadableTypeName<std::string>();
    return name;
}

// Containers and records of the standard library are stored with counts, not by their size, so no
// schema size tells how far they reach.
bool HasStoredLength(const VarSchema& var)
{
    // The string is left out because it can be skipped by reading it into a spare string. Other
    // types whose name begins with "class std::" count as having no known extent.
    return var.mType != StringTypeName() && var.mType.rfind("class std::", 0) == 0;
}

// Reads to the end, which fails the loader, so every reader after this one stops.
void ConsumeRest(network_utils::ISerializer& loader)
{
    // Relies on a read past the end setting the failed state, which is what ends this loop.
    while (!loader.HasFailed()) {
        char ignored = 0;
        loader.IO(ignored);
    }
}

// Stops the whole stream: what follows a member of unknown length would be read from the wrong place.
void EndStream(network_utils::ISerializer& loader, const VarSchema& var)
{
    logger_error
        << "Error - loading an old entity - can't skip variable: " << var.mName << " ( " << var.mType
        << " ), the rest of the stream is dropped: this entity's later parts and every entity after it\n";
    ConsumeRest(loader);
}

// A stored component carries no length, so data that no reader and no schema entry describes cannot be
// stepped over: the stream stops there rather than reading the next component from inside it.
void EndStreamAtComponent(network_utils::ISerializer& loader, const std::string& type_name)
{
    logger_error
        << "Error - loading an entity - no way to read component: " << type_name
        << ", the rest of the stream is dropped: this entity's later parts and every entity after it\n";
    ConsumeRest(loader);
}

// Reads past one stored member: a string by its stored length, a fixed-size value by its size.
void SkipVar(network_utils::ISerializer& loader, const VarSchema& var)
{
    // The schema size of a string is that of the string object, not of the stored text, so the
    // string has to be read to get past it. A float of size 4, by contrast, is passed by four
    // one-byte reads.
    if (var.mType == StringTypeName()) {
        std::string ignored;
        loader.IO(ignored);
        return;
    }
    if (HasStoredLength(var)) {
        EndStream(loader, var);
        return;
    }
    SkipBytes(loader, var.mSize);
}

// The common block (format byte, enabled flag, tag names), then every stored member.
void SkipVars(network_utils::ISerializer& loader, const ComponentSchema& component_schema)
{
    char format = 0;
    bool enabled = false;
    std::string tags;
    loader.IO(format);
    loader.IO(enabled);
    loader.IO(tags);
    for (const VarSchema& var : component_schema.mVars) {
        SkipVar(loader, var);
    }
}

void ReadComponentOldSchema(ZEF::Component* component, const ComponentSchema& component_schema,
                            network_utils::ISerializer& loader)
{
    // The qualified call runs the base class version alone, which reads the common block. A
    // derived override would go on to read the members in today's layout, while the stream holds
    // the old one.
    component->ZEF::Component::Serialize(&loader);
    for (const VarSchema& var : component_schema.mVars) {
        const kuvo::CAnyValue value = component->GetValue(var.mName);
        // A member is read directly only if its name, type name and size all still match. One
        // stored as a 4-byte int that is now a float fails on the type name: its 4 bytes are
        // skipped and the member keeps the value it had. The emptiness test comes first, so
        // GetVoidPtr is not asked for a name that gave no value.
        const bool same = !value.IsEmpty() && value.GetTypeName() == var.mType &&
                          static_cast<int32_t>(component->GetVoidPtr(var.mName).mSize) == var.mSize;
        if (!same || !component->SerializeField(&loader, var.mName)) {
            logger_error << "Error - loading an old entity - couldn't find variable: " << var.mName << "\n";
            // Skips the whole stored member, so a SerializeField that returns false must not have
            // read any of it.
            SkipVar(loader, var);
        }
    }
}

// Announces the components just read, then reads the entity's children, each with read_child.
template <typename ReadChild>
void AnnounceAndReadChildren(ZEF::Entity* entity, ZEF::EntityManager* manager,
                             network_utils::ISerializer& loader, const std::vector<ZEF::Component*>& added,
                             ReadChild read_child)
{
    // Announced only after the last component is attached, so a listener can find the others on
    // the entity. The children do not exist yet at this point.
    for (ZEF::Component* component : added) {
        manager->FireComponentAdded(entity, component);
    }
    int32_t children = 0;
    loader.IO(children);
    // If the stream was ended among the components, the loader has already failed and no child is
    // created. Components read before that point are still announced.
    for (int32_t i = 0; i < children && !loader.HasFailed(); ++i) {
        ZEF::Entity* child = manager->CreateEntity();
        // The child is attached before it is read, so its transform is set with the parent already
        // in place.
        entity->AddChild(child);
        read_child(child);
    }
}

} // namespace

// Recurses depth first, so a child's whole subtree lies in the stream before its next sibling.
void SerializeEntity(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& saver)
{
    SerializeEntityHeader(entity, manager, saver);
    std::vector<ZEF::Component*> components = manager->GetAllComponents(entity);
    int32_t count = static_cast<int32_t>(components.size());
    saver.IO(count);
    for (ZEF::Component* component : components) {
        // The name precedes the component's data because the reader must create the object before
        // it can read into it.
        std::string type_name = component->GetTypeName();
        saver.IO(type_name);
        component->Serialize(&saver);
    }
    int32_t children = entity->GetChildCount();
    saver.IO(children);
    for (int32_t i = 0; i < children; ++i) {
        SerializeEntity((*entity->mChildren)[static_cast<std::size_t>(i)], manager, saver);
    }
}

void DeserializeEntity(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& loader,
                       std::optional<kuvo::math::CVector2<float>> position)
{
    SerializeEntityHeader(entity, manager, loader);
    // Replaces the position from the file for this entity only; the recursive call for the
    // children does not pass it on.
    if (position) {
        entity->SetPosition(*position);
    }
    // Counts come from the file: a read past the end fails the loader, and every loop stops there
    // instead of running on zeros for a count the data cannot hold.
    int32_t count = 0;
    loader.IO(count);
    std::vector<ZEF::Component*> added;
    for (int32_t i = 0; i < count && !loader.HasFailed(); ++i) {
        std::string type_name;
        loader.IO(type_name);
        ZEF::Component* component = CreateComponentByName(type_name);
        if (!component) {
            EndStreamAtComponent(loader, type_name);
            break;
        }
        // The component is read before it is added, so its Serialize runs while it does not yet
        // belong to the entity.
        component->Serialize(&loader);
        manager->AddComponent(entity, component, false);
        added.push_back(component);
    }
    AnnounceAndReadChildren(entity, manager, loader, added,
                            [&](ZEF::Entity* child) { DeserializeEntity(child, manager, loader); });
}

void DeserializeEntityOldSchema(ZEF::Entity* entity, ZEF::EntityManager* manager,
                                network_utils::ISerializer& loader, int32_t version, const Schema& schema)
{
    SerializeEntityHeader(entity, manager, loader);
    int32_t count = 0;
    loader.IO(count);
    std::vector<ZEF::Component*> added;
    for (int32_t i = 0; i < count && !loader.HasFailed(); ++i) {
        std::string type_name;
        loader.IO(type_name);
        const ComponentSchema* component_schema = schema.FindComponent(type_name);
        ZEF::Component* component = CreateComponentByName(type_name);
        if (!component) {
            logger_error << "Error - loading an old entity file - component: " << type_name
                         << " doesn't exist anymore\n";
            // With a schema entry a removed component can be stepped over and the loop goes on
            // with the next one. Without an entry its extent is unknown and the stream ends.
            if (!component_schema) {
                EndStreamAtComponent(loader, type_name);
                break;
            }
            SkipVars(loader, *component_schema);
            continue;
        }
        if (!component_schema) {
            logger_error << "Error - couldn't find schema for component: " << type_name << "\n";
            // The component has not been handed to the manager yet, so it is still this function's
            // to delete.
            delete component;
            EndStreamAtComponent(loader, type_name);
            break;
        }
        ReadComponentOldSchema(component, *component_schema, loader);
        manager->AddComponent(entity, component, false);
        added.push_back(component);
    }
    AnnounceAndReadChildren(entity, manager, loader, added, [&](ZEF::Entity* child) {
        DeserializeEntityOldSchema(child, manager, loader, version, schema);
    });
}

// The hash is the current one, so ComputeComponentSchemaHash must have run before a file is saved.
// LoadEntityFromBinary reads the version and the hash in this order ahead of the entity.
void SerializeEntityFile(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& saver)
{
    int32_t version = kEntityFileVersion;
    std::string hash = ComponentSchemaHash();
    saver.IO(version);
    saver.IO(hash);
    SerializeEntity(entity, manager, saver);
}

namespace {

EntityBinaryFileReader gEntityBinaryFileReader;

} // namespace

// Replaces the source of the bytes for LoadEntityFromBinary. While no reader is set, the bytes
// come from EntityFiles().
void SetEntityBinaryFileReader(EntityBinaryFileReader reader)
{
    gEntityBinaryFileReader = std::move(reader);
}

ZEF::Entity* LoadEntityFromBinary(const std::string& file_name)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!manager) {
        return nullptr;
    }
    std::string bytes;
    if (gEntityBinaryFileReader) {
        // A reader that returns false ends the load before an entity is created.
        if (!gEntityBinaryFileReader(file_name, bytes)) {
            return nullptr;
        }
    } else {
        ZEF::impl::EntityFiles().ReadWholeFileAsString(file_name, bytes);
    }
    ZEF::Entity* entity = manager->CreateEntity();
    network_utils::CSerialLoader loader(bytes);
    int32_t version = 0;
    std::string hash;
    loader.IO(version);
    loader.IO(hash);
    // Equal hashes mean that the member names, types and sizes match those of the running program,
    // so the components can read themselves without a schema.
    if (hash == ComponentSchemaHash()) {
        DeserializeEntity(entity, manager, loader);
        return entity;
    }
    logger_error << "Warning - LoadEntityFromBinary() - loading a file with older schema"
                 << "\n";
    // The hash comes from the file, and GetSchemaByHash gives null both for text that is not a
    // hash and for a hash without a schema file.
    const Schema* schema = GetSchemaByHash(hash);
    if (!schema) {
        logger_error
            << "Error - LoadEntityFromBinary() - trying to load an old version, but can't find schema for "
               "hash: "
            << hash << "\n";
        return nullptr;
    }
    DeserializeEntityOldSchema(entity, manager, loader, version, *schema);
    return entity;
}
