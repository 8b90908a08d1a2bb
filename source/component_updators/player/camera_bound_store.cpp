/*
 * Holds camera-bound entities in two forms, as records waiting in a cell and as live entities
 * listed by type, and moves them from the first form to the second. StoreRecord files a record
 * under its cell's key; RestoreCell hands that cell to SpawnAreaRecords, which loads the wanted
 * records through SpawnEntity and drops them from the list. The live lists filled by
 * AddEntityOfKind feed CountAlive, which limits those spawns. `entities` must be set before
 * anything can load, and a file-wide flag tells other code that a spawn is under way.
 */
#include "component_updators/player/camera_bound_store.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/entity_material_conversion.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

// The material entities turn to while everything is gold: gold dust is a powder, a body keeps its shape.
constexpr char kGoldMaterial[] = "gold_box2d";

// Read through IsRestoring by the camera-bound system, which then skips its own culling of surplus
// entities.
bool gSpawningFromAreaRecords = false;

bool HasKind(uint32_t type_id)
{
    // Guards the indexing of mKinds; a negative index cast to unsigned becomes huge and fails here
    // too.
    return type_id < kCameraBoundKindCount;
}

// Without a world everything counts as loaded.
ChunkBounds LoadedBounds()
{
    const PhysicsContext& context = GetPhysicsContext();
    if (!context.grid_world) {
        return {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::min(),
                std::numeric_limits<int32_t>::max(), std::numeric_limits<int32_t>::max()};
    }
    return context.grid_world->GetChunkMap()->GetLoadedBounds();
}

bool InsideLoaded(const ChunkBounds& loaded, const grid::AreaRecord& record)
{
    // Half-open on both axes: with bounds 0 .. 512, x = 0 is inside and x = 512 is not.
    return record.x >= static_cast<float>(loaded.min_x) && record.x < static_cast<float>(loaded.max_x) &&
           record.y >= static_cast<float>(loaded.min_y) && record.y < static_cast<float>(loaded.max_y);
}

// Sets the spawning flag for one SpawnAreaRecords call.
class SpawningScope
{
public:
    // Scopes must not nest: the inner destructor would lower the flag for the outer one as well.
    SpawningScope() { gSpawningFromAreaRecords = true; }
    ~SpawningScope() { gSpawningFromAreaRecords = false; }
    SpawningScope(const SpawningScope&) = delete;
    SpawningScope& operator=(const SpawningScope&) = delete;
};

} // namespace

kuvo::math::CVector2<int32_t> WorldToCameraBoundCell(float x, float y)
{
    constexpr float kInverse = 1.0f / static_cast<float>(kCameraBoundCellSize);
    // Floor, not a bare cast: x = -1 belongs to cell -1, while truncation would give 0 and merge
    // the cells on both sides of the origin.
    return {static_cast<int32_t>(std::floor(x * kInverse)), static_cast<int32_t>(std::floor(y * kInverse))};
}

int64_t CameraBoundCellKey(int32_t cx, int32_t cy)
{
    // Wrapping like the 32-bit arithmetic the stored keys were made with.
    const auto key = static_cast<uint32_t>(cy) * 2000u + static_cast<uint32_t>(cx);
    // The cast to int32_t brings the sign back before widening: cx = 3, cy = -2 gives -3997, not
    // 4294963299.
    return static_cast<int64_t>(static_cast<int32_t>(key));
}

CameraBoundSettings SettingsOf(const CameraBoundComponent& component)
{
    // Respawning starts nearer than killing: with distance 500 and border 20 an entity dies beyond
    // 500 but returns only within 480 (stored as 230400), so it does not flicker at the edge.
    const float reach = component.distance - component.distance_border;
    return {true, reach * reach, component.max_count};
}

// [SECTION] The area files' view

std::string CameraBoundStore::GetTypeName(int32_t type_index) const
{
    return type_index < 0 ? std::string() : GetEntityFileNameOfTypeId(static_cast<uint32_t>(type_index));
}

int32_t CameraBoundStore::GetTypeIndex(const std::string& name)
{
    return static_cast<int32_t>(GetOrAssignEntityTypeId(name));
}

uint32_t CameraBoundStore::CountAlive(int32_t type_index) const
{
    // A type without a table entry counts as 0 alive, so its records pass any max count above 0.
    if (type_index < 0 || !HasKind(static_cast<uint32_t>(type_index))) {
        return 0;
    }
    return static_cast<uint32_t>(mKinds[static_cast<size_t>(type_index)].live.size());
}

void CameraBoundStore::SpawnEntity(int32_t type_index, float x, float y)
{
    const std::string file = GetTypeName(type_index);
    if (!file.empty()) {
        LoadEntityOrTurnToGold(file, {x, y});
    }
}

// Null has several causes: no entity manager, a failed load, or an entity that was gilded and
// killed. Callers can't tell them apart from the result alone.
ZEF::Entity* CameraBoundStore::LoadEntityOrTurnToGold(const std::string& file,
                                                      const kuvo::math::CVector2<float>& position)
{
    if (!entities) {
        return nullptr;
    }
    ZEF::Entity* entity = LoadEntity(file, entities, position);
    if (!entity || !everything_to_gold || !*everything_to_gold) {
        return entity;
    }
    CellFactory* materials = grid::GetMaterialRegistry();
    ConvertEntityBodiesToMaterial(entities, entity, materials ? materials->GetType(kGoldMaterial) : -1);
    entity->Kill();
    return nullptr;
}

std::vector<ZEF::Entity*> CameraBoundStore::GetCameraBoundEntities() const
{
    // A copy, so callers may destroy entities while walking it. It can include killed entities
    // that have not yet left their lists.
    std::vector<ZEF::Entity*> all;
    for (const Kind& kind : mKinds) {
        all.insert(all.end(), kind.live.begin(), kind.live.end());
    }
    return all;
}

void CameraBoundStore::StoreAreaRecord(int64_t area_number, ZEF::Entity* entity)
{
    const auto* component = entities ? entities->GetFirstComponent<CameraBoundComponent>(entity) : nullptr;
    if (!component) {
        return;
    }
    const CameraBoundSettings settings = SettingsOf(*component);
    const kuvo::math::CVector2<float>& p = entity->GetPosition();
    // Filed under the area number given, not under a key worked out from the position.
    mRecords[area_number].push_back({static_cast<int32_t>(entity->mEntityTypeId), p.x, p.y,
                                     settings.respawn_distance_sq,
                                     static_cast<uint32_t>(settings.max_count)});
}

// [SECTION] Types

size_t CameraBoundStore::AddEntityOfKind(ZEF::Entity* entity)
{
    std::vector<ZEF::Entity*>* list = GetKindList(entity->mEntityTypeId);
    if (!list) {
        return 0;
    }
    // An entity that gains a second camera-bound component is not listed twice, which would
    // inflate CountAlive.
    if (std::find(list->begin(), list->end(), entity) == list->end()) {
        list->push_back(entity);
    }
    const auto* first =
        entities ? entities->GetFirstComponentIncludingDisabled<CameraBoundComponent>(entity) : nullptr;
    // Later entities of the type leave the settings alone, and the settings outlast the list when
    // it empties.
    if (list->size() == 1 && first) {
        mKinds[entity->mEntityTypeId].settings = SettingsOf(*first);
    }
    return list->size();
}

void CameraBoundStore::RemoveEntityOfKind(ZEF::Entity* entity)
{
    std::vector<ZEF::Entity*>* list = GetKindList(entity->mEntityTypeId);
    if (!list) {
        return;
    }
    const auto found = std::find(list->begin(), list->end(), entity);
    // The last entry fills the gap, so the list's order is not kept. An entity already removed is
    // ignored.
    if (found != list->end()) {
        *found = list->back();
        list->pop_back();
    }
}

std::vector<ZEF::Entity*>* CameraBoundStore::GetKindList(uint32_t type_id)
{
    return HasKind(type_id) ? &mKinds[type_id].live : nullptr;
}

CameraBoundSettings CameraBoundStore::GetKindSettings(uint32_t type_id) const
{
    // The default has `known` false, which makes LoadEntityToCameraBound load at once instead of
    // storing.
    return HasKind(type_id) ? mKinds[type_id].settings : CameraBoundSettings();
}

void CameraBoundStore::SetKindSettings(uint32_t type_id, const CameraBoundSettings& settings)
{
    if (HasKind(type_id)) {
        mKinds[type_id].settings = settings;
    }
}

// [SECTION] Records

void CameraBoundStore::StoreEntity(ZEF::Entity* entity, const CameraBoundSettings& settings)
{
    StoreRecord(entity->mEntityTypeId, entity->GetPosition(), settings);
}

void CameraBoundStore::StoreRecord(uint32_t type_id, const kuvo::math::CVector2<float>& position,
                                   const CameraBoundSettings& settings)
{
    // Such a position is dropped silently, so an entity killed after this call does not come back.
    if (std::fabs(position.x) > kCameraBoundMaxStoredCoordinate ||
        std::fabs(position.y) > kCameraBoundMaxStoredCoordinate) {
        return;
    }
    const kuvo::math::CVector2<int32_t> cell = WorldToCameraBoundCell(position.x, position.y);
    // A negative max count is raised to 0 before the cast, since -1 would become 4294967295. A
    // record with 0 never respawns.
    mRecords[CameraBoundCellKey(cell.x, cell.y)].push_back(
        {static_cast<int32_t>(type_id), position.x, position.y, settings.respawn_distance_sq,
         static_cast<uint32_t>(std::max(settings.max_count, 0))});
}

void CameraBoundStore::RestoreCell(const kuvo::math::CVector2<float>& position,
                                   const kuvo::math::CVector2<float>& camera, float view_radius_sq)
{
    // `position` only picks the cell; distances are measured from `camera`.
    const kuvo::math::CVector2<int32_t> cell = WorldToCameraBoundCell(position.x, position.y);
    SpawnAreaRecords(*this, LoadedBounds(), CameraBoundCellKey(cell.x, cell.y), camera.x, camera.y,
                     view_radius_sq);
}

bool CameraBoundStore::IsRestoring()
{
    return IsSpawningFromAreaRecords();
}

void CameraBoundStore::Clear()
{
    // `entities` and `everything_to_gold` stay set, and live entities are not killed, only
    // unlisted.
    mRecords.clear();
    for (Kind& kind : mKinds) {
        kind = Kind();
    }
}

CameraBoundStore& GetCameraBoundStore()
{
    static CameraBoundStore store;
    return store;
}

void SpawnAreaRecords(grid::ICameraBoundTypeRegistry& registry, const ChunkBounds& loaded,
                      int64_t area_number, float px, float py, float minimum)
{
    grid::AreaRecordMap& areas = registry.GetAreaRecords();
    const auto found = areas.find(area_number);
    if (found == areas.end() || found->second.empty()) {
        return;
    }
    const SpawningScope scope;
    // Indexed anew at every step: spawning may store records, also into this list.
    std::vector<grid::AreaRecord>& records = found->second;
    size_t i = 0;
    while (i < records.size()) {
        // A copy, because a push_back during the spawn may move the list's storage.
        const grid::AreaRecord record = records[i];
        const float dx = record.x - px;
        const float dy = record.y - py;
        const float distance = dx * dx + dy * dy;
        // Both distance bounds are strict and squared: with minimum 100 and reach 400, a record 15
        // pixels away (225) spawns, while those at 10 and 20 wait. The living are counted again
        // for each record, so entities registered by earlier spawns in this loop use up the room.
        const bool wanted = registry.CountAlive(record.type_index) < record.max_count &&
                            (minimum <= 0.0f || InsideLoaded(loaded, record)) && record.reach > distance &&
                            minimum < distance;
        if (!wanted) {
            ++i;
            continue;
        }
        registry.SpawnEntity(record.type_index, record.x, record.y);
        // The record goes even if the spawn produced no entity, so a file that fails to load is
        // not tried again every frame. `i` stays put because the record moved into this slot has
        // yet to be looked at.
        if (i < records.size()) {
            records[i] = records.back();
            records.pop_back();
        }
    }
}

bool IsSpawningFromAreaRecords()
{
    return gSpawningFromAreaRecords;
}

void LoadEntityToCameraBound(const std::string& file, const kuvo::math::CVector2<float>& position)
{
    CameraBoundStore& store = GetCameraBoundStore();
    const uint32_t type_id = GetOrAssignEntityTypeId(file);
    const CameraBoundSettings known = store.GetKindSettings(type_id);
    // Nothing is loaded on this path; the entity appears once a later restore finds the record
    // wanted.
    if (known.known) {
        store.StoreRecord(type_id, position, known);
        return;
    }
    if (!store.entities) {
        return;
    }
    ZEF::Entity* entity = store.LoadEntityOrTurnToGold(file, position);
    if (!entity) {
        if (store.everything_to_gold && *store.everything_to_gold) {
            logger_error << "LoadEntityToCameraBound() - couldn't load file: " << file << " at " << position.x
                         << ", " << position.y << "\n";
        }
        return;
    }
    if (const auto* component = store.entities->GetFirstComponent<CameraBoundComponent>(entity)) {
        // From here on, calls for the same file take the storing path above.
        store.SetKindSettings(type_id, SettingsOf(*component));
    }
}
