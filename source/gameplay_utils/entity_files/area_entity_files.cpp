/*
 * Moves the entities of one rectangular area between the world and two files per area number.
 * Saving first turns camera-bound entities into records and writes the records file, then writes
 * the other saveable entities as one compressed payload. One variant kills what it saves, the
 * other leaves the world as it was. Loading takes the records first, then the entities. The file
 * system, entity manager and camera-bound system in AreaEntityFiles are used without null checks,
 * so all three must be set.
 */
#include "gameplay_utils/entity_files/area_entity_files.h"

#include "component_framework/area_entities.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "grid/files/area_files.h"
#include "grid/files/chunk_file.h"
#include "reflection/serializer.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <string>

namespace {

struct CellRect
{
    float min_x;
    float min_y;
    float max_x;
    float max_y;
};

// The far edges are summed in 64 bits, so a rectangle near the int32 limit cannot overflow: x =
// 2147483000 with width 1000 gives 2147484000 before the conversion to float.
CellRect MakeRect(int32_t x, int32_t y, int32_t width, int32_t height)
{
    return {static_cast<float>(x), static_cast<float>(y), static_cast<float>(int64_t{x} + width),
            static_cast<float>(int64_t{y} + height)};
}

// Half-open test: the left and top edges count, the right and bottom do not, so neighbouring areas
// never both claim an entity. With x = 0 and width 512, an entity at 512.0 belongs to the area
// starting at 512.
bool Inside(const ZEF::Entity* entity, const CellRect& rect)
{
    const kuvo::math::CVector2<float>& position = entity->GetPosition();
    return position.x >= rect.min_x && position.x < rect.max_x && position.y >= rect.min_y &&
           position.y < rect.max_y;
}

// Only fills the records in memory, so SaveAreaRecords must run afterwards. Each entity is killed
// right after its record is built; from then on the record stands for it, even if the file write
// fails.
void StoreCameraBoundEntities(const AreaEntityFiles& area, int64_t area_number, const CellRect& rect)
{
    for (ZEF::Entity* entity : area.camera_bound->GetCameraBoundEntities()) {
        if (!entity || entity->IsKilled() || !Inside(entity, rect) ||
            !HasEnabledCameraBoundComponent(entity, area.entities)) {
            continue;
        }
        area.camera_bound->StoreAreaRecord(area_number, entity);
        entity->Kill();
    }
}

// The records stay in memory when their file could not be written.
void SaveAreaRecords(const AreaEntityFiles& area, int64_t area_number)
{
    grid::AreaRecordMap& areas = area.camera_bound->GetAreaRecords();
    // A copy, not a reference: the save call may change the map's entry, and a failed write puts
    // this copy back. For an area without records, operator[] makes an empty list.
    const std::vector<grid::AreaRecord> records = areas[area_number];
    if (!grid::SaveAreaRecordsFile(*area.files, *area.camera_bound, area_number)) {
        areas[area_number] = records;
    }
}

// With `without_players`, the players stay out: a save that keeps the world writes them on their own.
std::vector<ZEF::Entity*> SaveableEntitiesInside(const AreaEntityFiles& area, const CellRect& rect,
                                                 bool without_players)
{
    std::vector<ZEF::Entity*> inside;
    area.entities->GetEntitiesInBox({rect.min_x, rect.min_y}, {rect.max_x, rect.max_y}, inside);
    std::vector<ZEF::Entity*> saved;
    for (ZEF::Entity* entity : inside) {
        // The box search only narrows the candidates; this test decides which of them are written.
        if (ShouldSaveEntityWithArea(entity, area.entities) &&
            !(without_players && entity->HasTag("player_unit"))) {
            saved.push_back(entity);
        }
    }
    return saved;
}

// An empty list is written as well, so an area whose entities have all gone does not keep an older
// file that would bring them back on load.
bool WriteEntitiesFile(const AreaEntityFiles& area, int64_t area_number,
                       const std::vector<ZEF::Entity*>& saved)
{
    network_utils::CSerialSaver saver;
    WriteAreaEntities(saved, area.entities, saver);
    return grid::WriteCompressedFile(*area.files, grid::AreaEntitiesFilePath(area_number), saver.mBuffer);
}

// The entities are killed only once their file is written.
void SaveEntities(const AreaEntityFiles& area, int64_t area_number, const CellRect& rect)
{
    // The same list is written and then killed, so no entity dies that was not in the payload.
    const std::vector<ZEF::Entity*> saved = SaveableEntitiesInside(area, rect, false);
    if (!WriteEntitiesFile(area, area_number, saved)) {
        return;
    }
    for (ZEF::Entity* entity : saved) {
        entity->Kill();
    }
}

} // namespace

void SaveAreaEntities(const AreaEntityFiles& area, int32_t x, int32_t y, int32_t width, int32_t height)
{
    const int64_t area_number = grid::AreaNumber(x, y);
    const CellRect rect = MakeRect(x, y, width, height);
    StoreCameraBoundEntities(area, area_number, rect);
    SaveAreaRecords(area, area_number);
    SaveEntities(area, area_number, rect);
}

bool WriteAreaEntitiesKeepingThem(const AreaEntityFiles& area, int32_t x, int32_t y, int32_t width,
                                  int32_t height)
{
    const int64_t area_number = grid::AreaNumber(x, y);
    const CellRect rect = MakeRect(x, y, width, height);
    grid::AreaRecordMap& records = area.camera_bound->GetAreaRecords();
    // Taken before the live entities add their records, so that restoring it removes exactly those
    // additions.
    const std::vector<grid::AreaRecord> kept = records[area_number];
    for (ZEF::Entity* entity : area.camera_bound->GetCameraBoundEntities()) {
        if (entity && !entity->IsKilled() && Inside(entity, rect) &&
            HasEnabledCameraBoundComponent(entity, area.entities)) {
            area.camera_bound->StoreAreaRecord(area_number, entity);
        }
    }
    // The result is held rather than returned at once: the records must be restored after a failed
    // write too, and the entities file is still attempted.
    const bool records_written = grid::SaveAreaRecordsFile(*area.files, *area.camera_bound, area_number);
    // The live entities' records go again: the entities themselves are still in the world.
    records[area_number] = kept;
    const bool entities_written =
        WriteEntitiesFile(area, area_number, SaveableEntitiesInside(area, rect, true));
    return records_written && entities_written;
}

std::vector<ZEF::Entity*> LoadAreaEntities(const AreaEntityFiles& area, int32_t x, int32_t y)
{
    const int64_t area_number = grid::AreaNumber(x, y);
    // Comes before the existence check below, so an area with records but no entities file still
    // gets its records.
    grid::LoadAreaRecordsFile(*area.files, *area.camera_bound, area_number);
    std::vector<ZEF::Entity*> entities;
    const std::string path = grid::AreaEntitiesFilePath(area_number);
    if (!area.files->DoesExist(path)) {
        return entities;
    }
    std::string payload;
    if (!grid::ReadCompressedFile(*area.files, path, payload)) {
        return entities;
    }
    network_utils::CSerialLoader loader(payload);
    // On failure the entities already read stay in the list and are returned with the log line.
    if (!ReadAreaEntities(loader, area.entities, entities)) {
        logger_error << "Error! Entities file " << path << " could not be read whole\n";
    }
    return entities;
}
