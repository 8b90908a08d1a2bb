#pragma once
// The binary entity form of saves and streamed areas: name, file name, tags, transform, components
// (type name, then the component's own Serialize) and children, big-endian, with no names or lengths
// per member. Files carry the component schema hash; a file written under another hash is read member
// by member through the schema file of that hash.

#include "component_framework/entity.h"

#include <functional>
#include <optional>
#include <string>

namespace network_utils {
class ISerializer;
}

namespace ZEF {
class EntityManager;
}

struct Schema;

// Writes the entity record, children included.
void SerializeEntity(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& saver);
// Reads one entity record into a new, empty entity; a given position replaces the one read.
void DeserializeEntity(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& loader,
                       std::optional<kuvo::math::CVector2<float>> position = std::nullopt);
// Reads one entity record written under another component schema.
void DeserializeEntityOldSchema(ZEF::Entity* entity, ZEF::EntityManager* manager,
                                network_utils::ISerializer& loader, int32_t version, const Schema& schema);
// The header of a single entity file (version 1, the current hash) followed by the entity record.
void SerializeEntityFile(ZEF::Entity* entity, ZEF::EntityManager* manager, network_utils::ISerializer& saver);
// Reads a single entity file into a new entity of the global entity manager; null when the file cannot
// be read or its schema cannot be found.
ZEF::Entity* LoadEntityFromBinary(const std::string& file_name);

// How LoadEntityFromBinary gets a file's bytes: the layer that owns the file container installs its
// reader (false: no file, or a damaged one). Unset: the file's bytes as they are.
using EntityBinaryFileReader = std::function<bool(const std::string& file_name, std::string& bytes)>;
void SetEntityBinaryFileReader(EntityBinaryFileReader reader);
