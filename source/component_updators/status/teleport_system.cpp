/*
 * Carries tagged root entities through a trip of three states, ready, teleporting and teleported,
 * kept in the component. The states are tested one after another in a single update, so a teleport
 * that finds travellers starts waiting at once, and the update that moves them also looks for them
 * at the target. Between updates the travellers are known by id, and each use looks them up again
 * through LiveTraveller. The flash is one value shared by all teleports of the system: waiting
 * teleports set it and PreUpdate fades it.
 */
#include "component_updators/status/teleport_system.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/explosions/game_effect_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/queries/hitbox_queries.h"

#include <algorithm>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr int32_t kReadyFramesBeforeMove = 5; // the move comes on the sixth ready frame
constexpr int32_t kPlayerProtectionFrames = 120;

void TeleportBox(ZEF::EntityManager& manager, ZEF::Entity* entity, Vec2f& min, Vec2f& max)
{
    // With no hit box at all the box stays the single point of the entity's position; a disabled
    // hit box still counts.
    min = max = entity->GetPosition();
    if (const auto* hitbox = manager.GetFirstComponentIncludingDisabled<HitboxComponent>(entity)) {
        const HitboxWorldRect rect = HitboxWorldBox(*entity, *hitbox);
        min = rect.min;
        max = rect.max;
    }
}

void ProtectTraveller(ZEF::EntityManager& manager, ZEF::Entity* player)
{
    // The frames are set when the player is collected, not at the move, so the wait for the target
    // counts against them.
    if (GameEffectComponent* shield =
            ExplosionEntries().GetGameEffectLoadTo(manager, player, GAME_EFFECT::PROTECTION_ALL, true)) {
        shield->frames = kPlayerProtectionFrames;
        shield->report_block_msg = false;
    }
}

bool InCameraRect(const Vec2f& p, bool inclusive_max)
{
    const PhysicsContext& view = GetPhysicsContext();
    // Without a camera each point counts as in view, so arrival is not held up. With a view from
    // 100 and a width of 200, x = 300 is inside only when inclusive_max is set.
    if (!view.has_camera) {
        return true;
    }
    const float max_x = view.camera_x + view.camera_w;
    const float max_y = view.camera_y + view.camera_h;
    return p.x >= view.camera_x && p.y >= view.camera_y &&
           (inclusive_max ? p.x <= max_x && p.y <= max_y : p.x < max_x && p.y < max_y);
}

ZEF::Entity* LiveTraveller(ZEF::EntityManager& manager, uint32_t id)
{
    // Id 0 stands for no entity, and an entity already marked as killed counts as gone even while
    // the manager still returns it.
    ZEF::Entity* entity = id ? manager.GetEntity(static_cast<int32_t>(id)) : nullptr;
    return entity && !entity->IsKilled() ? entity : nullptr;
}

} // namespace

Vec2f TeleportTarget(const ZEF::Entity& teleport, const TeleportComponent& c)
{
    // Each axis is decided alone: a teleport at (100, 50) with target (20, 300), x relative and y
    // absolute, sends to (120, 300).
    Vec2f target = c.target;
    if (!c.target_x_is_absolute_position) {
        target.x += teleport.GetPosition().x;
    }
    if (!c.target_y_is_absolute_position) {
        target.y += teleport.GetPosition().y;
    }
    return target;
}

void TeleportSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    UpdateFlash();
}

void TeleportSystem::UpdateFlash()
{
    mFlashAmount = StepTeleportFlash(mFlashAmount, mDeltaTime);
}

void TeleportSystem::UpdateComponent(ZEF::Entity* entity, TeleportComponent* component)
{
    if (component->state == TeleportComponentState::READY) {
        StepReady(entity, *component);
    }
    if (component->state == TeleportComponentState::TELEPORTING) {
        StepTeleporting(entity, *component);
    }
    if (component->state == TeleportComponentState::TELEPORTED) {
        StepTeleported(*component);
    }
}

void TeleportSystem::StepReady(ZEF::Entity* entity, TeleportComponent& c)
{
    c.teleported_entities.clear();
    Vec2f min;
    Vec2f max;
    TeleportBox(*mEntityManager, entity, min, max);
    mFound.clear();
    mEntityManager->GetEntitiesWithTagInBox("teleportable", min, max, mFound);
    for (ZEF::Entity* found : mFound) {
        if (found->mParent) {
            continue; // only root entities travel
        }
        if (found->HasTag("player_unit")) {
            ProtectTraveller(*mEntityManager, found);
        }
        c.teleported_entities.push_back(static_cast<unsigned int>(found->mId));
    }
    // With nobody in the box the state stays READY and the search repeats at the next update,
    // without sound or flash.
    if (c.teleported_entities.empty()) {
        return;
    }
    // The view is stored before StepTeleporting moves the camera; Move needs the old one to tell
    // who left out of sight.
    const PhysicsContext& view = GetPhysicsContext();
    c.source_location_camera_aabb = {view.camera_x, view.camera_y, view.camera_x + view.camera_w,
                                     view.camera_y + view.camera_h};
    c.state = TeleportComponentState::TELEPORTING;
    // The counter still holds the last trip's value here and must start again from zero.
    c.safety_counter = 0;
    StatusContext& context = GetStatusContext();
    if (context.play_sound) {
        context.play_sound("misc/teleport_use", entity->GetPosition());
    }
    if (context.fade_out_music) {
        context.fade_out_music();
    }
}

void TeleportSystem::StepTeleporting(ZEF::Entity* entity, TeleportComponent& c)
{
    StatusContext& context = GetStatusContext();
    // Set anew in each waiting update, the moving one included, so the fade starts from the move.
    // The step right after it writes the overlay in this same frame.
    mFlashAmount = context.tunables.debug_teleport ? 0.0f : kTeleportFlashWhileWaiting;
    UpdateFlash();
    const Vec2f target = TeleportTarget(*entity, c);
    if (context.set_camera) {
        context.set_camera(target);
    }
    // A missing callback counts as not ready. A frame that is not ready leaves the counter alone,
    // so the six ready frames need not follow one another.
    if (!context.is_target_ready || !context.is_target_ready(target)) {
        return;
    }
    if (++c.safety_counter > kReadyFramesBeforeMove) {
        Move(entity, c, target);
    }
}

void TeleportSystem::Move(ZEF::Entity* entity, TeleportComponent& c, const Vec2f& target)
{
    const types::aabb& source = c.source_location_camera_aabb;
    bool found = false;
    bool player = false;
    bool unseen = false;
    for (uint32_t id : c.teleported_entities) {
        ZEF::Entity* traveller = LiveTraveller(*mEntityManager, id);
        if (!traveller) {
            continue;
        }
        // The old position must be read before SetPosition, since the view test below asks where
        // the traveller came from.
        const Vec2f p = traveller->GetPosition();
        found = true;
        player = player || traveller->HasTag("player_unit");
        unseen = unseen ||
                 !(p.x >= source.min_x && p.x <= source.max_x && p.y >= source.min_y && p.y <= source.max_y);
        traveller->SetPosition(target);
    }
    StatusContext& context = GetStatusContext();
    // Nothing moved, nothing to tell.
    if (context.log_line && found && (player || unseen)) {
        context.log_line(player ? "$log_teleported" : "$log_teleported_something");
    }
    LoadEntity(c.source_particle_fx_file, mEntityManager, GetEntityHitboxCenter(mEntityManager, entity));
    if (context.play_sound) {
        context.play_sound("misc/teleport_use_end", target);
    }
    // A developer following teleports sees where each one set down, for good.
    if (context.tunables.debug_teleport && context.debug_mark) {
        context.debug_mark(target, "", 0.0f, 1.0f, 0.0f);
    }
    // If all travellers died during the wait, the arrival step is skipped and the next update
    // collects afresh.
    c.state = found ? TeleportComponentState::TELEPORTED : TeleportComponentState::READY;
}

void TeleportSystem::StepTeleported(TeleportComponent& c)
{
    bool found = false;
    bool player = false;
    bool seen = false;
    for (uint32_t id : c.teleported_entities) {
        if (ZEF::Entity* traveller = LiveTraveller(*mEntityManager, id)) {
            found = true;
            player = player || traveller->HasTag("player_unit");
            seen = seen || InCameraRect(traveller->GetPosition(), true);
        }
    }
    // For a group with a player the arrival particles wait until a live traveller is in view; that
    // same update ends the trip, so they are loaded once.
    if (seen || !player) {
        for (uint32_t id : c.teleported_entities) {
            if (ZEF::Entity* traveller = LiveTraveller(*mEntityManager, id)) {
                LoadEntity(c.target_particle_fx_file, mEntityManager,
                           GetEntityHitboxCenter(mEntityManager, traveller));
            }
        }
    }
    // The trip also ends when no traveller is left alive, or the teleport would wait for a sight
    // that cannot come.
    if (!found || seen) {
        c.state = TeleportComponentState::READY;
    }
}
