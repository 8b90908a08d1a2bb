/*
 * Runs one worm's frame in a fixed order: probe the ground at the parts where the last frame left
 * them, bend heading and speed towards the target, move the entity, then bite, lay out the body
 * and place the hit boxes. Water worms branch off at the top to UpdateWaterWorm, which refills the
 * same part list. What must last from frame to frame lives in the WormComponent: heading, speed,
 * fall speed, and the head's ground state and material, which are stored last because the
 * transition test still needs the old values.
 */
#include "component_updators/worms/worm_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/worms/worm_body.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/generation/procedural_terrain.h"
#include "grid/world/grid_world.h"

#include <cmath>

using worms::Vec2f;

namespace {

// Where parts wait before the first layout.
constexpr float kParked = -9999999.0f;
// The heading turns this share of the way to the steering direction per frame (times the adjust speed).
constexpr float kTurnInGround = 0.5f;
constexpr float kTurnInOpen = 0.25f;
// The ground probes lie this far left and right of a part.
constexpr int32_t kGroundProbeSpread = 10;

// True where the head may not go: no world, a chunk that is not loaded, or a cell inside a pixel
// scene. A world without procedural terrain counts as open once the chunk is loaded.
bool IsClosed(const Vec2f& at)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return true;
    }
    const int32_t x = static_cast<int32_t>(at.x);
    const int32_t y = static_cast<int32_t>(at.y);
    if (!world->IsChunkLoadedAt(x, y)) {
        return true;
    }
    const ProceduralTerrain* terrain = world->GetProceduralTerrain();
    return terrain && terrain->IsInsidePixelScene(x, y, x + 1, y + 1);
}

// The wait is the multiplier over the speed in cells a frame: a multiplier of 2 gives 0.5 at speed
// 4 and 1 at speed 2. A head at rest gets 0 instead of a division by zero.
void SetHeadAnimationWait(SpriteComponent* head, float wait_mult, const Vec2f& velocity)
{
    as::Sprite* sprite = head->mSprite;
    if (!sprite->IsRectAnimationPlaying()) {
        return;
    }
    const float speed = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    sprite->frame_wait = (speed > 0.0f && wait_mult != 0.0f) ? wait_mult / speed : 0.0f;
}

} // namespace

// The whole transform is copied first, then its position overwritten; the other order would lose
// the parking place. A component without a sprite is skipped here, whereas BodyParts ends the
// chain at it.
void WormSystem::OnComponentAddedToEntity(ZEF::Entity* entity, WormComponent* /*component*/)
{
    auto it = mEntityManager->GetComponentIterator<SpriteComponent>(entity);
    while (SpriteComponent* sprite = it.NextEnabled()) {
        if (sprite->mSprite) {
            sprite->mSprite->xform = entity->GetTransform();
            sprite->mSprite->xform.position = Vec2f(kParked, kParked);
        }
    }
}

void WormSystem::UpdateComponent(ZEF::Entity* entity, WormComponent* worm)
{
    if (worm->is_water_worm) {
        UpdateWaterWorm(entity, worm);
        return;
    }
    const float dt = mDeltaTime;
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const Vec2f start = entity->GetPosition();
    std::vector<SpriteComponent*>& parts = mParts;
    worms::BodyParts(*mEntityManager, entity, parts);
    // The head is probed at its sprite, so the sprite must first be brought to the entity, which
    // may have moved since the last layout.
    if (!parts.empty()) {
        parts[0]->mSprite->xform.position = start;
    }

    // Each part keeps its own flag, however long the body.
    std::vector<bool>& in_ground = mInGround;
    in_ground.assign(parts.size(), false);
    grid::ICell* head_cell = nullptr;
    worms::CellReader cells;
    for (size_t i = 0; i < parts.size(); ++i) {
        grid::ICell* cell = worms::ProbeGround(cells, parts[i]->mSprite->xform.position,
                                               worm->ground_check_offset, kGroundProbeSpread);
        in_ground[i] = cell != nullptr;
        if (i == 0) {
            head_cell = cell;
        }
    }
    // Without parts the head cell stays null, so the worm counts as being in the open, with
    // material 0.
    const bool head_in_ground = head_cell != nullptr;
    const int32_t material = worms::MaterialOf(head_cell);

    const Vec2f to_target(worm->mTargetPosition.x - start.x, worm->mTargetPosition.y - start.y);
    const Vec2f dir = worms::Normalised(to_target);
    const float turn = (head_in_ground ? kTurnInGround : kTurnInOpen) * worm->mDirectionAdjustSpeed;
    if (head_in_ground) {
        worm->mGravVelocity -= dt * worm->mGravVelocity * worm->ground_decceleration;
    } else {
        worm->mGravVelocity += worm->gravity * dt;
    }
    // The heading is blended, not normalised again, so its length also scales the speed: turning
    // from (1, 0) towards (-1, 0) with a share of 0.5 gives (0, 0), and the worm slows through a
    // sharp reversal.
    worm->mTargetVec = Vec2f(worm->mTargetVec.x + (dir.x - worm->mTargetVec.x) * turn,
                             worm->mTargetVec.y + (dir.y - worm->mTargetVec.y) * turn);
    worm->mSpeed += (worm->mTargetSpeed - worm->mSpeed) * worm->acceleration * dt;

    const Vec2f vel(worm->mTargetVec.x * worm->mSpeed,
                    worm->mGravVelocity + worm->mTargetVec.y * worm->mSpeed);
    const Vec2f next(start.x + vel.x, start.y + vel.y);
    if (IsClosed(next)) {
        worm->mGravVelocity = 0.0f;
        worm->mSpeed = 0.0f;
    } else {
        entity->SetPosition(next);
    }

    const worms::BiteResult bite = worms::Bite(entity, *worm, next, vel, RAGDOLL_FX::BLOOD_EXPLOSION, frame);
    if (bite.hit && GetDamageContext().play_entity_event) {
        GetDamageContext().play_entity_event(entity, "attack_bite");
    }
    worms::ReportBite(*mEntityManager, entity, bite, frame);

    worms::LayOutBody(entity, parts, in_ground, Vec2f(next.x - start.x, next.y - start.y),
                      worm->part_distance, worm->tail_gravity * dt);
    if (!parts.empty()) {
        SetHeadAnimationWait(parts[0], worm->eat_anim_wait_mult, vel);
    }
    // On leaving the ground the head probe found nothing and the material is 0, so the last
    // frame's material goes along as well.
    if (head_in_ground != worm->mOnGroundPrev) {
        worms::GroundTransition(parts, worm->jump_cam_shake, next, vel, head_in_ground, material,
                                worm->mMaterialIdPrev);
    }
    if (!worms::AddHitboxesOnce(*mEntityManager, entity, "no_hitbox", false)) {
        worms::PlaceHitboxes(*mEntityManager, entity, next, worm->hitbox_radius, "no_hitbox", false, true);
    }
    worm->mOnGroundPrev = head_in_ground;
    worm->mMaterialIdPrev = material;
}
