#pragma once
// The camera-bound system as the area entity files need it (area_entity_files.h): beyond its type
// registry and records, its live entities and the records it builds of them.

#include "grid/files/area_records.h"

#include <cstdint>
#include <vector>

namespace ZEF {
class Entity;
}

class ICameraBoundSystem : public grid::ICameraBoundTypeRegistry
{
public:
    // The live entities of every camera-bound type.
    virtual std::vector<ZEF::Entity*> GetCameraBoundEntities() const = 0;
    // Builds the entity's respawn record into the records of the area number.
    virtual void StoreAreaRecord(int64_t area_number, ZEF::Entity* entity) = 0;
};
