#pragma once
// The respawn records of camera-bound entities by area number, and the camera-bound system's side of
// them: the area files (area_files.h) read and write the records through it, and the camera-bound store
// that implements it respawns from them.

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace grid {

// A camera-bound entity stored for respawning.
struct AreaRecord
{
    int32_t type_index = 0; // in the camera-bound type registry
    float x = 0.0f;
    float y = 0.0f;
    float reach = 0.0f;     // compared with squared distances
    uint32_t max_count = 0; // no spawn while this many of the type are alive
};

using AreaRecordMap = std::map<int64_t, std::vector<AreaRecord>>;

// The camera-bound system as its area records need it: its type registry, its area records and the
// spawning of its entities.
class ICameraBoundTypeRegistry
{
public:
    virtual ~ICameraBoundTypeRegistry() = default;
    virtual std::string GetTypeName(int32_t type_index) const = 0;
    // The type index of the name, registering a name it does not know.
    virtual int32_t GetTypeIndex(const std::string& name) = 0;
    virtual AreaRecordMap& GetAreaRecords() = 0;
    virtual uint32_t CountAlive(int32_t type_index) const = 0;
    virtual void SpawnEntity(int32_t type_index, float x, float y) = 0;
};

} // namespace grid
