#pragma once
// The camera-bound entities' shared state, one store for the program (main thread only):
// - the stored entities by 512-pixel cell: a record {entity type id, position, respawn reach squared,
//   max count} waits in its cell until the camera comes near; the area files read and write the same
//   map when their area streams out and in (grid/files/area_files.h), and the store respawns from it;
// - per entity type id (the entity file's id, below kCameraBoundKindCount): the live entities that
//   carry a camera-bound component, and the settings the type takes from its first one, which
//   entities of the type spawned straight into the store use.
// Type ids from kCameraBoundKindCount on have no table entry: they are never counted and never stored
// by type settings (LoadEntityToCameraBound loads them at once).

#include "components/player/camera_bound_component.h"
#include "gameplay_utils/entity_files/icamera_bound_system.h"
#include "utils/math/vector2.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

struct ChunkBounds;

// World pixels per side of a camera-bound cell.
constexpr int32_t kCameraBoundCellSize = 512;
// Entries of the per-type table (entity type ids 0 .. 2047).
constexpr uint32_t kCameraBoundKindCount = 2048;
// Positions farther than this (pixels, on either axis) are never stored.
constexpr float kCameraBoundMaxStoredCoordinate = 1024000.0f;

// (floor(x / 512), floor(y / 512)).
kuvo::math::CVector2<int32_t> WorldToCameraBoundCell(float x, float y);
// cy x 2000 + cx in 32-bit arithmetic, widened: unique while cx stays within -1000 .. 999.
int64_t CameraBoundCellKey(int32_t cx, int32_t cy);

// What a stored record takes from a camera-bound component.
struct CameraBoundSettings
{
    bool known = false;
    float respawn_distance_sq = 0.0f; // (distance - distance_border) squared
    int32_t max_count = 0;
};
CameraBoundSettings SettingsOf(const CameraBoundComponent& component);

class CameraBoundStore : public ICameraBoundSystem
{
public:
    // The area files' view: type names are entity file names, type indices entity type ids.
    std::string GetTypeName(int32_t type_index) const override;
    int32_t GetTypeIndex(const std::string& name) override;
    grid::AreaRecordMap& GetAreaRecords() override { return mRecords; }
    uint32_t CountAlive(int32_t type_index) const override;
    // Loads the type's entity file at (x, y) (turned to gold and killed while everything is gold).
    void SpawnEntity(int32_t type_index, float x, float y) override;
    std::vector<ZEF::Entity*> GetCameraBoundEntities() const override;
    void StoreAreaRecord(int64_t area_number, ZEF::Entity* entity) override;

    // Registers the entity in its type's list (once); the type's settings come from the entity's first
    // camera-bound component, enabled or not, when the list goes from empty to this entity. Returns the
    // list's size; 0 for a type without a table entry.
    size_t AddEntityOfKind(ZEF::Entity* entity);
    void RemoveEntityOfKind(ZEF::Entity* entity);
    // The live list of the type; null without a table entry.
    std::vector<ZEF::Entity*>* GetKindList(uint32_t type_id);
    CameraBoundSettings GetKindSettings(uint32_t type_id) const;
    void SetKindSettings(uint32_t type_id, const CameraBoundSettings& settings);

    // Appends a record for the entity under its cell with the settings given; nothing beyond
    // kCameraBoundMaxStoredCoordinate.
    void StoreEntity(ZEF::Entity* entity, const CameraBoundSettings& settings);
    void StoreRecord(uint32_t type_id, const kuvo::math::CVector2<float>& position,
                     const CameraBoundSettings& settings);
    // Respawns the records of the cell holding `position` whose type has room, that lie farther than
    // the view radius from the camera and within their reach and, with a view radius above 0, inside
    // the loaded world.
    void RestoreCell(const kuvo::math::CVector2<float>& position, const kuvo::math::CVector2<float>& camera,
                     float view_radius_sq);
    // Whether RestoreCell is spawning right now.
    static bool IsRestoring();

    // Loads the file at the position and returns the entity; while everything turns to gold, the entity's
    // bodies turn to gold, it dies and the result is null.
    ZEF::Entity* LoadEntityOrTurnToGold(const std::string& file, const kuvo::math::CVector2<float>& position);

    // Forgets every record, list and setting (a new game, tests).
    void Clear();

    ZEF::EntityManager* entities = nullptr;
    // While set and true, loaded and respawned entities turn to gold and die.
    const bool* everything_to_gold = nullptr;

private:
    struct Kind
    {
        std::vector<ZEF::Entity*> live;
        CameraBoundSettings settings;
    };
    grid::AreaRecordMap mRecords;
    std::array<Kind, kCameraBoundKindCount> mKinds;
};

CameraBoundStore& GetCameraBoundStore();

// Respawns the records of the area whose type has fewer alive than its max count, that lie within
// reach of (px, py) and farther than `minimum` (both squared distances), and, with minimum > 0, inside
// `loaded`. A spawned record leaves the list (the last one takes its place).
void SpawnAreaRecords(grid::ICameraBoundTypeRegistry& registry, const ChunkBounds& loaded,
                      int64_t area_number, float px, float py, float minimum);
// Whether SpawnAreaRecords is spawning right now (the camera-bound system asks while it spawns).
bool IsSpawningFromAreaRecords();

// A camera-bound entity placed by a script: a type whose settings are known is stored at the position
// (made when the camera comes near); any other is loaded now and, when it has an enabled camera-bound
// component, gives its type the settings. Type ids without a table entry always load now. While
// everything turns to gold the loaded entity is gilded and dies, and the line "couldn't load file" says
// so, as for a file that fails to load.
void LoadEntityToCameraBound(const std::string& file, const kuvo::math::CVector2<float>& position);
