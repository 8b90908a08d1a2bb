#pragma once
// Saving and loading the entities of a streamed area with its chunk: camera-bound entities become
// respawn records in the area file (grid/files/area_files.h), every other saveable entity goes whole to
// the entities file (component_framework/area_entities.h). Main thread only: saving runs inside the
// chunk unloading step, loading inside chunk finishing.

#include "gameplay_utils/entity_files/icamera_bound_system.h"

#include <cstdint>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

namespace zoru {
class FileSystem;
}

// What saving and loading an area works on; none is owned.
struct AreaEntityFiles
{
    zoru::FileSystem* files = nullptr;
    ZEF::EntityManager* entities = nullptr;
    ICameraBoundSystem* camera_bound = nullptr;
};

// Stores the camera-bound entities inside the rectangle (world cells, top-left x, y) as records and
// writes the area file, then writes the saveable entities inside it to the entities file. Entities and
// records leave memory only once their file is written: after a failed write (logged) they stay.
void SaveAreaEntities(const AreaEntityFiles& area, int32_t x, int32_t y, int32_t width, int32_t height);

// Writes the area file and the entities file of the rectangle as SaveAreaEntities does, but every
// entity stays in the world and the records in memory stay as they were. False when a file could not be
// written.
bool WriteAreaEntitiesKeepingThem(const AreaEntityFiles& area, int32_t x, int32_t y, int32_t width,
                                  int32_t height);

// Reads the area file and the entities file of the area whose chunk has its top-left cell at (x, y),
// each when it exists; returns the entities made. A damaged file is logged by its path and gives what
// could be read whole.
std::vector<ZEF::Entity*> LoadAreaEntities(const AreaEntityFiles& area, int32_t x, int32_t y);
