#pragma once
// Streamed area files: each 512 x 512 chunk has an area number, an area file with the respawn records
// of its camera-bound entities, and an entities file with every other saveable entity standing on it
// (written by the entity side, area_entities.h). Both are payloads of the compressed container of
// chunk_file.h in the big-endian serial stream.
//
// Area file payload: area number (int64), version (int, 1, not checked), record count R (uint), R times
// {type-table index (uint), x, y (float)}, type count T (uint), T times {type name (string), reach
// (float), max count (uint)}. Reach and max count are stored once per type, from the first record of
// the type written.

#include "grid/files/area_records.h"

#include <cstdint>
#include <string>

namespace network_utils {
class ISerializer;
}

namespace zoru {
class FileSystem;
}

namespace grid {

// World cells per side of an area.
constexpr int32_t kAreaSize = 512;
// Areas per row in the area number.
constexpr int64_t kAreaNumberRowLength = 2000;

// cy x 2000 + cx with (cx, cy) the area (floor division by 512) of the world cell (x, y).
int64_t AreaNumber(int32_t x, int32_t y);
// "??SAV/world/area_" + n + ".bin" and "??SAV/world/entities_" + n + ".bin".
std::string AreaFilePath(int64_t area_number);
std::string AreaEntitiesFilePath(int64_t area_number);

// Writes the records of the area (creating its list) and empties the list.
void WriteAreaRecords(ICameraBoundTypeRegistry& registry, int64_t area_number,
                      network_utils::ISerializer& stream);
// Replaces the records of the area number read from the stream. Counts are checked against the bytes
// left before anything is allocated; a record whose type-table index has no entry is dropped (logged).
// A short stream keeps the whole records whose type entry was read. False unless everything was read.
bool ReadAreaRecords(ICameraBoundTypeRegistry& registry, network_utils::ISerializer& stream);

// WriteAreaRecords into the area file of the number; false (logged) when the file was not written.
bool SaveAreaRecordsFile(zoru::FileSystem& file_system, ICameraBoundTypeRegistry& registry,
                         int64_t area_number);
// ReadAreaRecords from the area file of the number. A missing file reads nothing and is no error; a
// damaged one is logged by its path and gives false.
bool LoadAreaRecordsFile(zoru::FileSystem& file_system, ICameraBoundTypeRegistry& registry,
                         int64_t area_number);

} // namespace grid
