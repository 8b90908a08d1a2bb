/*
 * Links teleport ends in pairs through records kept in the world state, and carries a player from
 * one end to the other. A fresh end writes two records, one for itself and one for its partner,
 * and PreUpdate builds an entity for a record that has no living one. UpdateComponent only notes a
 * trip in the system's members; later PreUpdate calls carry it out, once no record lacks its
 * entity and the ground around the target is loaded. Placement may shift an end, so the trip finds
 * its arrival end by id, not by position. One trip at a time can be under way.
 */
#include "component_updators/status/consumable_teleport_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/sprites/sprite_component.h"
#include "components/world_props/world_state_component.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/sprite_world_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/generation/biome.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"
#include "utils/math/distance.h"
#include "utils/math/world_reach.h"

#include <algorithm>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr const char* kOtherEndFile = "data/entities/buildings/teleport_other_end.xml";
constexpr int32_t kRestFrames = 90;      // an arrival end cannot start a trip for this long
constexpr float kEndSpacing = 64.0f;     // ends keep this far apart; a rejected spot moves this far right
constexpr int32_t kPlacementTries = 100; // after this many rejections the end is made anyway
constexpr int32_t kChunkProbe = 32;      // the corners probed around a spot for loaded chunks
constexpr float kRoomHalfSide = 16.0f;   // the square that must be free of cells
constexpr int32_t kArrivalProbe = 128;   // the corners probed around the target for loaded chunks
constexpr float kSearchStep = 512.0f;    // how far right the search goes when the other end is missing

bool IsInWorld(const Vec2f& at)
{
    return kuvo::math::IsWithinWorldReach(at.x, at.y);
}

// A target whose far end the room search could carry past the world's edge is refused with it.
bool IsTargetInWorld(const Vec2f& target)
{
    // The search moves only to the right, by at most 64 * 100 = 6400, so a target at x 1000 also
    // needs x 7400 to be inside the world.
    return IsInWorld(target) && IsInWorld(Vec2f(target.x + kEndSpacing * kPlacementTries, target.y));
}

WorldStateComponent* PortalState(ZEF::EntityManager& manager)
{
    ZEF::Entity* entity = GetWorldStateEntity(&manager);
    return entity ? manager.GetFirstComponent<WorldStateComponent>(entity) : nullptr;
}

ZEF::Entity* LivePortalEntity(ZEF::EntityManager& manager, uint32_t id)
{
    // Id 0 stands for no entity. A killed entity that the manager still returns counts as gone
    // too.
    ZEF::Entity* entity = id ? manager.GetEntity(static_cast<int32_t>(id)) : nullptr;
    return entity && !entity->IsKilled() ? entity : nullptr;
}

GridChunkMap* ChunkMap()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return world ? world->GetChunkMap() : nullptr;
}

void MoveCameraTo(const Vec2f& at)
{
    if (GetStatusContext().set_camera) {
        GetStatusContext().set_camera(at);
    }
}

bool PortalAreaLoaded(GridChunkMap& map, int32_t x, int32_t y)
{
    // The probed corners lie 32 out, beyond the 16 that HasRoomForEnd examines, so the room test
    // is not run before the chunks at these points exist.
    return map.HasChunk(x, y) && map.HasChunk(x - kChunkProbe, y - kChunkProbe) &&
           map.HasChunk(x + kChunkProbe, y - kChunkProbe) && map.HasChunk(x + kChunkProbe, y + kChunkProbe) &&
           map.HasChunk(x - kChunkProbe, y + kChunkProbe);
}

bool HasRoomForEnd(ZEF::EntityManager& manager, GridChunkMap& map, const Vec2f& spot)
{
    auto ends = manager.GetBufferIterator<ConsumableTeleportComponent>();
    while (ends.NextEnabled()) {
        const Vec2f p = ends.mCurrentEntity->GetPosition();
        // The comparison is strict, so a single step of kEndSpacing clears an end: with one at x
        // 100, a spot at 100 is rejected and the next, at 164, passes.
        if (kuvo::math::Distance(p, spot) < kEndSpacing) {
            return false;
        }
    }
    CellRaytracer tracer(&map);
    kuvo::math::CVector2<int> hit;
    return !tracer.FindFirstCellInBox(spot - Vec2f(kRoomHalfSide, kRoomHalfSide),
                                      spot + Vec2f(kRoomHalfSide, kRoomHalfSide), 1, hit);
}

void SetUpEnd(ZEF::EntityManager& manager, ZEF::Entity* end, const ConfigPendingPortal& record, int32_t frame)
{
    if (auto* c = manager.GetFirstComponent<ConsumableTeleportComponent>(end)) {
        c->mHasOtherEnd = true;
        // A player who arrives stands on this end and would otherwise be sent straight back. Made
        // in frame 1000, it can start a trip from frame 1090.
        c->mNextUsableFrame = frame + kRestFrames;
        c->target_location = record.target_position;
        c->id = record.id;
        c->target_id = record.target_id;
        c->is_at_home = record.is_at_home;
    }
    auto* label = manager.GetFirstComponent<SpriteComponent>(end);
    if (!label || !label->is_text_sprite) {
        return;
    }
    // The text goes into the component and, if its sprite already exists, into the sprite as well.
    // The component's copy is what a sprite made later takes its text from.
    label->text = record.target_biome_name;
    if (auto* text = dynamic_cast<as::TextSprite*>(label->mSprite)) {
        text->SetText(record.target_biome_name);
        text->color[0] = text->color[1] = text->color[2] = 1.0f;
    }
}

ConsumableTeleportComponent* FindEnd(ZEF::EntityManager& manager, uint32_t id, ZEF::Entity*& entity)
{
    auto ends = manager.GetBufferIterator<ConsumableTeleportComponent>();
    // Only enabled ends are looked at, and `entity` is written only on a match.
    while (ConsumableTeleportComponent* c = ends.NextEnabled()) {
        if (c->id == id) {
            entity = ends.mCurrentEntity;
            return c;
        }
    }
    return nullptr;
}

} // namespace

// Removes the records with this id together with their living entities. Returns how many records
// remain, and 0 also when there is no world state.
int32_t RemovePendingPortal(ZEF::EntityManager& manager, uint32_t id)
{
    WorldStateComponent* state = PortalState(manager);
    if (!state) {
        return 0;
    }
    std::vector<ConfigPendingPortal>& records = state->pending_portals;
    for (size_t i = 0; i < records.size();) {
        if (records[i].id != id) {
            ++i;
            continue;
        }
        // The entity must be killed before the record is overwritten, since the record holds its
        // id.
        if (ZEF::Entity* end = LivePortalEntity(manager, records[i].entity)) {
            end->Kill();
        }
        // The last record fills the gap, so the order is not kept. The index stays where it is,
        // because the moved record has yet to be checked: removing A from A, B, C leaves C, B and
        // looks at C next.
        records[i] = records.back();
        records.pop_back();
    }
    return static_cast<int32_t>(records.size());
}

void ConsumableTeleportSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ConsumableTeleportComponent* c)
{
    // Only an end without an id that asks for a partner starts a pair; one that already has an id
    // is left as it is.
    WorldStateComponent* state = c->id == 0 && c->create_other_end ? PortalState(*mEntityManager) : nullptr;
    if (!state) {
        return;
    }
    if (!IsTargetInWorld(c->target_location)) {
        logger_error << "Teleport at (" << entity->GetPosition().x << ", " << entity->GetPosition().y
                     << "): its target (" << c->target_location.x << ", " << c->target_location.y
                     << ") lies outside the world; it leads nowhere\n";
        return;
    }
    // The ids cross over: with the counter at 7, this end becomes 7 with target 8 and its partner
    // 8 with target 7.
    c->id = state->next_portal_id++;
    c->target_id = state->next_portal_id++;
    const SpriteWorldContext& world = GetSpriteWorldContext();
    // The far end leads back here, so its label names the biome at this end's position, or stays
    // empty when none is known.
    const Biome* biome =
        world.biome_at ? world.biome_at(entity->GetPosition().x, entity->GetPosition().y) : nullptr;
    ConfigPendingPortal far_end;
    far_end.position = c->target_location;
    far_end.target_position = entity->GetPosition();
    far_end.id = c->target_id;
    far_end.target_id = c->id;
    far_end.target_biome_name = biome ? biome->name : std::string();
    // Marks the far end as the way back: a trip started from it uses up the pair in CompleteTrip.
    far_end.is_at_home = true;
    ConfigPendingPortal near_end;
    near_end.position = entity->GetPosition();
    near_end.target_position = c->target_location;
    near_end.id = c->id;
    near_end.target_id = c->target_id;
    // With its entity entered, this record counts as placed. If that entity dies while the record
    // remains, PlacePendingPortals builds a new end for it, so an end meant to disappear for good
    // must go through RemovePendingPortal.
    near_end.entity = static_cast<unsigned int>(entity->mId);
    state->pending_portals.push_back(far_end);
    state->pending_portals.push_back(near_end);
}

void ConsumableTeleportSystem::UpdateComponent(ZEF::Entity* entity, ConsumableTeleportComponent* c)
{
    // Three things hold a trip back: the end is still resting, another trip is under way, or the
    // target lies too near the world's edge for the search.
    if (GetPhysicsContext().GetGameFrame() < c->mNextUsableFrame || mTeleportPending ||
        !IsTargetInWorld(c->target_location)) {
        return;
    }
    const Vec2f at = entity->GetPosition();
    const Vec2f reach(c->collision_radius, c->collision_radius);
    mFound.clear();
    mEntityManager->GetEntitiesWithTagInBox("player_unit", at - reach, at + reach, mFound);
    // The trip has room for one traveller, so with several players in the box the last one found
    // is taken. The box is a square reaching collision_radius to each side.
    for (ZEF::Entity* player : mFound) {
        mTargetPosition = c->target_location;
        mTeleportedEntityId = static_cast<uint32_t>(player->mId);
        mTargetId = c->target_id;
        mTeleportPending = true;
        MoveCameraTo(c->target_location);
        if (GetStatusContext().set_flash) {
            GetStatusContext().set_flash(1.0f);
        }
        // Remembered with the trip, because CompleteTrip looks up the arrival end only and needs
        // to know which kind of end was used.
        mUsedEndIsAtHome = c->is_at_home;
    }
}

void ConsumableTeleportSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    // Placement goes first, as a trip can finish only when its arrival end exists.
    const bool all_placed = PlacePendingPortals();
    if (mTeleportPending && all_placed) {
        CompleteTrip();
        if (!mTeleportPending && !LivePortalEntity(*mEntityManager, mTeleportedEntityId)) {
            return; // the traveller is gone: the trip is dropped, the flash waits
        }
    }
    UpdateFlash();
}

bool ConsumableTeleportSystem::PlacePendingPortals()
{
    WorldStateComponent* state = PortalState(*mEntityManager);
    bool all_placed = true;
    // The size is read anew on each turn, because placing an end may append records.
    for (size_t i = 0; state && i < state->pending_portals.size(); ++i) {
        if (!LivePortalEntity(*mEntityManager, state->pending_portals[i].entity)) {
            // Set even if the placement below succeeds, so a pending trip waits at least until the
            // next frame. Without a world state the loop does not run and the result is true.
            all_placed = false;
            PlaceRecord(i);
        }
    }
    return all_placed;
}

bool ConsumableTeleportSystem::PlaceRecord(size_t index)
{
    GridChunkMap* map = ChunkMap();
    WorldStateComponent* state = PortalState(*mEntityManager);
    if (!map || !state) {
        return false;
    }
    Vec2f spot = state->pending_portals[index].position;
    const uint32_t id = state->pending_portals[index].id;
    // The count is held by reference under the record's id, and the spot is written back into the
    // record. A search that stops at missing chunks therefore goes on next frame from the same
    // spot with the same count.
    for (int32_t& attempts = mPlacementTries[id];; ++attempts) {
        state->pending_portals[index].position = spot;
        if (mTeleportPending) {
            MoveCameraTo(spot);
        }
        if (!PortalAreaLoaded(*map, static_cast<int32_t>(spot.x), static_cast<int32_t>(spot.y))) {
            return false;
        }
        // The spot accepted unchecked after 100 rejections lies 6400 right of the start, just as
        // far as IsTargetInWorld tested.
        if (attempts >= kPlacementTries || HasRoomForEnd(*mEntityManager, *map, spot)) {
            break;
        }
        spot.x += kEndSpacing;
    }
    // Comes after the loop because `attempts` refers to this entry. A later search for the same id
    // starts again from zero.
    mPlacementTries.erase(id);
    ZEF::Entity* end = LoadEntity(kOtherEndFile, mEntityManager, spot);
    // The record still has no living entity, so the next pass tries again from the spot stored in
    // it.
    if (!end) {
        return false;
    }
    // Loading the end may have added records: the list is indexed again, not held.
    ConfigPendingPortal& record = state->pending_portals[index];
    SetUpEnd(*mEntityManager, end, record, GetPhysicsContext().GetGameFrame());
    // Marks the record as placed; without it the next pass would build a second end.
    record.entity = static_cast<unsigned int>(end->mId);
    return true;
}

// One step of the pending trip, repeated each frame until the player is moved, the trip is dropped
// or the player is gone.
void ConsumableTeleportSystem::CompleteTrip()
{
    ZEF::Entity* player = LivePortalEntity(*mEntityManager, mTeleportedEntityId);
    if (!player) {
        mTeleportPending = false;
        return;
    }
    // The camera is sent to the target before the chunks are tested, and again in each frame of
    // waiting.
    MoveCameraTo(mTargetPosition);
    GridChunkMap* map = ChunkMap();
    if (map && map->HasChunksAround(static_cast<int32_t>(mTargetPosition.x),
                                    static_cast<int32_t>(mTargetPosition.y), kArrivalProbe)) {
        ZEF::Entity* end = nullptr;
        if (ConsumableTeleportComponent* arrival = FindEnd(*mEntityManager, mTargetId, end)) {
            // The end may stand right of the planned target, since PlaceRecord shifts it while
            // looking for room. The player goes to where it really is.
            mTargetPosition = end->GetPosition();
            arrival->mNextUsableFrame = GetPhysicsContext().GetGameFrame() + kRestFrames;
            if (mUsedEndIsAtHome) {
                // The way back uses the pair up, the far end with it: left alone it would start trips
                // towards an end that is gone, searching on under the flash without ever arriving.
                const uint32_t arrival_id = arrival->id;
                // Both ids are copied before the removals, which kill the entities whose component
                // they are read from.
                const uint32_t departure_id = arrival->target_id;
                RemovePendingPortal(*mEntityManager, arrival_id);
                RemovePendingPortal(*mEntityManager, departure_id);
            }
            // Uses the stored position rather than the end, which may have been killed just above.
            player->SetPosition(mTargetPosition);
            mTeleportPending = false;
            MoveCameraTo(mTargetPosition);
        } else if (IsInWorld(Vec2f(mTargetPosition.x + kSearchStep, mTargetPosition.y))) {
            // The trip stays pending and the next frame looks again with the camera 512 further
            // right: 1000, 1512, 2024 and so on, until an end with the id turns up or the world's
            // edge is reached.
            mTargetPosition.x += kSearchStep;
        } else {
            logger_error << "Teleport - no arrival end before the world's edge at (" << mTargetPosition.x << ", "
                         << mTargetPosition.y << "): the trip is dropped where it began\n";
            mTeleportPending = false;
            // The player has not been moved at this point, so bringing the camera back is all
            // there is to undo.
            MoveCameraTo(player->GetPosition());
        }
    }
    // Set in the arrival frame as well, so UpdateFlash, called right after this, steps on from the
    // waiting level.
    mFlashAmount = kTeleportFlashWhileWaiting;
}

void ConsumableTeleportSystem::UpdateFlash()
{
    mFlashAmount = StepTeleportFlash(mFlashAmount, mDeltaTime);
}
