// The quiet states: standing about, wandering, grazing, raising the head, relieving itself, noticing,
// landing and running about while burning.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/path_finding/path_finding_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/sprites/sprite_animation.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Rolls include both ends of the range, so a roll from 0 to 120 that must come out below 1
// succeeds once in 121 updates. kLookAroundOdds and kWanderRestOdds are used the same way.
constexpr int32_t kIdleFidgetOdds = 120;
constexpr int32_t kLookAroundOdds = 1000;
constexpr int32_t kWanderRestOdds = 2000;
constexpr int32_t kWanderRestMinFrames = 30;
constexpr int32_t kWanderRestMaxFrames = 180;
constexpr int32_t kEatBiteChancePercent = 5;
// The eating animation's frame on which crumbs fly.
constexpr int32_t kCrumbFrame = 2;
// An angle in radians, about 34 degrees to either side. It is applied to the previous crumb's
// direction, so the turns add up over a spray.
constexpr float kCrumbTurn = 0.6f;
constexpr int32_t kRaiseHeadFrames = 30;
// The last second of relieving itself thins out.
constexpr float kFlowFadeFrames = 60.0f;
constexpr float kFlowStrength = 1.5f;
constexpr float kParticleLifeMin = 5.0f;
constexpr float kParticleLifeMax = 10.0f;
constexpr int32_t kBurningJumpOdds = 100; // in 2001

// A taken cell does not refuse the particle (crumbs fly from the grass being eaten); it is made only
// inside the world, where it collides.
void EmitCosmetic(int32_t material, const Vec2f& at, const Vec2f& velocity)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // A negative material is dropped here, so callers may pass on an unset one without testing it.
    if (!world || material < 0 || !world->GetGridParticles()) {
        return;
    }
    world->GetGridParticles()->CreateCosmeticParticle(material, at.x, at.y, velocity.x, velocity.y, 0,
                                                      kParticleLifeMin, kParticleLifeMax, true, false, true);
}

// Standard rotation by radians. With y growing downwards, a positive angle turns clockwise on
// screen: (1, 0) turned by a quarter circle becomes (0, 1), which points down.
Vec2f RotateBy(const Vec2f& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vec2f(v.x * c - v.y * s, v.x * s + v.y * c);
}

// Throws 3 to 8 crumbs. The first direction is near (40, 140), down and to the right at a length
// of about 146, and each crumb turns on from the one before, so a long spray can fan out widely
// while a short one stays bundled.
void SprayCrumbs(const AnimalAIComponent& c, const Vec2f& at)
{
    const int32_t n = RandomInRange(3, 8);
    Vec2f direction(40.0f, 140.0f);
    for (int32_t i = 0; i < n; ++i) {
        direction = RotateBy(direction, RandomFloat(-kCrumbTurn, kCrumbTurn));
        const float speed = RandomFloat(0.8f, 1.2f);
        const Vec2f jitter(RandomFloat(-1.5f, 1.5f), RandomFloat(-1.5f, 1.5f));
        EmitCosmetic(c.food_particle_effect_material, at + jitter, direction * speed);
    }
}

// Compares only the frame number, not which animation is showing. It stays true for as long as the
// sprite rests on that frame, which can be several updates in a row.
bool IsOnFrame(SpriteComponent* sprite, int32_t frame)
{
    return sprite && sprite->mSprite && sprite->mSprite->current_frame == frame;
}

// The flow's strength this frame, 0 when no particle leaves (the last second thins out; a state
// without a time-out has a negative remainder and emits nothing).
float FlowStrength(const AnimalAIComponent& c, int32_t frame)
{
    // ai_state_timer holds the frame on which the state ends, not a duration, so the difference is
    // the number of frames left.
    const float remaining = static_cast<float>(c.ai_state_timer - frame);
    float t = 1.0f;
    if (remaining < kFlowFadeFrames) {
        t = remaining / kFlowFadeFrames;
        // The fade first makes particles rarer: with 45 frames left t is 0.75 and about three
        // updates in four emit. With nothing left t is 0, which can't exceed the roll, so the flow
        // has stopped by then.
        if (!(t > RandomFloat(0.0f, 1.0f))) {
            return 0.0f;
        }
    }
    // In the last 30 frames the particles also get slower. With 15 left, t is 0.25 and the
    // strength is 0.25 * 2 * 1.5 = 0.75. At t = 0.5 both branches give 1.5, so there is no jump
    // between them.
    return t < 0.5f ? t * 2.0f * kFlowStrength : kFlowStrength;
}

} // namespace

void AnimalAISystem::UpdateIdling(ZEF::Entity* entity, AnimalAIComponent* /*c*/)
{
    // The controls are released on each update, so a direction left over from the state before
    // can't keep the animal walking.
    SetControls(entity, 0, false);
    if (RandomInRange(0, kIdleFidgetOdds) < 1) {
        PlayAnimation(entity, "wag_tail", 1);
    }
    if (RandomInRange(0, kLookAroundOdds) < 1) {
        PlayAnimation(entity, "look_around", 1);
    }
}

void AnimalAISystem::UpdateRandomMove(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return;
    }
    // UpdateEscaping and UpdateJobDefault also call this while another state is current, so the
    // logic is taken from the RandomMove row by name and not from the current state. The row is
    // used without a null test and therefore has to exist in the state table.
    finder->mLogic = GetStateInfo(AnimalAIStateId::RandomMove)->logic;
    finder->mEnabled = true;
    UpdateJobGoto(entity, c);
}

void AnimalAISystem::UpdateWandering(ZEF::Entity* entity, AnimalAIComponent* c)
{
    // About once in 2001 updates the animal takes a rest of 30 to 180 frames. Idling is pushed on
    // top of the present state, which is resumed when the rest pops.
    if (RandomInRange(0, kWanderRestOdds) < 1) {
        PushState(entity, c, AnimalAIStateId::Idling,
                  RandomInRange(kWanderRestMinFrames, kWanderRestMaxFrames));
        return;
    }
    // A new side is drawn only when the animal has no direction. Drawing on each update would make
    // it jitter on the spot.
    if (GetMoveDirection(entity) == 0) {
        SetControls(entity, RandomInRange(0, 1) == 1 ? -1 : 1, false);
    }
}

void AnimalAISystem::UpdateEating(ZEF::Entity* entity, AnimalAIComponent* c)
{
    SetRun(entity, false);
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // Only a roll of 0 out of 0, 1 and 2 goes on, so the costly cell scan runs in about one update
    // in three. The other updates leave the controls and the animation as they are.
    if (RandomInRange(0, 2) != 0 || !world) {
        return;
    }
    const Vec2f at = entity->GetPosition();
    // The sign of scale.x is the facing, so the mouth moves to the other side when the animal
    // turns: at x = 100 with an offset of 6 and a scale of -1 it is at 94. The height isn't
    // mirrored.
    const float mx = at.x + static_cast<float>(c->mouth_offset_x) * entity->GetTransform().scale.x;
    const float my = at.y + static_cast<float>(c->mouth_offset_y);
    auto* sprite = mEntityManager->GetFirstComponent<SpriteComponent>(entity);
    bool found = false;
    // Both ends are included, so radii of 3 and 2 scan 7 * 5 = 35 cells and a radius of 0 still
    // scans one line. A negative radius scans nothing.
    for (int32_t dx = -c->eating_area_radius_x; dx <= c->eating_area_radius_x; ++dx) {
        for (int32_t dy = -c->eating_area_radius_y; dy <= c->eating_area_radius_y; ++dy) {
            const int32_t x = static_cast<int32_t>(mx) + dx;
            const int32_t y = static_cast<int32_t>(my) + dy;
            grid::ICell* cell = GetContextCell(x, y);
            if (!cell || cell->GetMaterial() != c->food_material) {
                continue;
            }
            found = true;
            // Five of the 101 possible rolls pass. Together with the one-in-three scan, a given
            // food cell is bitten about once in 61 updates.
            if (RandomInRange(0, 100) < kEatBiteChancePercent) {
                // This puts another cell at the same place, so the cell pointer must not be read
                // after it.
                world->CreateCell(
                    x, y, c->food_eating_create_particles ? c->food_particle_effect_material : 0, true);
            }
            // Depends on the animation frame, not on the bite above: each food cell in the area
            // sprays its own 3 to 8 crumbs while frame 2 shows.
            if (IsOnFrame(sprite, kCrumbFrame)) {
                SprayCrumbs(*c, Vec2f(mx + static_cast<float>(dx), my + static_cast<float>(dy)));
            }
        }
    }
    // Without food under the mouth the controls stay untouched, so an animal still on the move
    // keeps moving and stops only where a scan finds something.
    if (!found) {
        return;
    }
    SetControls(entity, 0, false);
    SetAutoTurnAround(entity, false);
    // These three animations belong to a meal in progress. Without the test, each successful scan
    // would ask for the head to be lowered again.
    if (!sprite || sprite->rect_animation == "eat" || sprite->rect_animation == "raise_head" ||
        sprite->rect_animation == "lower_head") {
        return;
    }
    if (auto* animator = GetSpriteAnimator()) {
        animator->PlayAnimation(entity, "lower_head", 2, "", 0, "eat", 2, "");
    }
}

void AnimalAISystem::UpdateRaisingHead(ZEF::Entity* entity, AnimalAIComponent* /*c*/)
{
    // DefaultStateTransition pushes this state for 30 frames after a meal, and the animal is held
    // still for that time. UpdateJobDefault refuses to start another meal while this is the
    // current state.
    SetRun(entity, false);
    SetControls(entity, 0, false);
    SetAutoTurnAround(entity, false);
    if (auto* animator = GetSpriteAnimator()) {
        animator->PlayAnimation(entity, "raise_head", 3, "stand", 0, "stand", 0, "");
    }
}

void AnimalAISystem::UpdatePeeing(ZEF::Entity* entity, AnimalAIComponent* c)
{
    PlayAnimation(entity, "pee", 2);
    // Eleven of 101 rolls release the controls, so the animal may take a few more steps before it
    // stops. UpdateDefecating stops it at once.
    if (RandomInRange(0, 100) <= 10) {
        SetControls(entity, 0, false);
    }
    const float s = FlowStrength(*c, Frame());
    if (s <= 0.0f) {
        return;
    }
    const float sx = entity->GetTransform().scale.x;
    const Vec2f at = entity->GetPosition() +
                     Vec2f(static_cast<float>(c->butt_offset_x) * sx, static_cast<float>(c->butt_offset_y));
    // The strength scales both axes, so the stream falls shorter as it ends, and sx turns it with
    // the body. With pee_velocity_x 10, a roll of 2, strength 1.5 and sx -1, the horizontal speed
    // is -18.
    const Vec2f v((RandomFloat(-2.5f, 2.5f) + c->pee_velocity_x) * s * sx,
                  (RandomFloat(0.0f, 2.0f) + c->pee_velocity_y) * s);
    EmitCosmetic(grid::GetMaterialRegistry()->GetType("urine"), at, v);
}

void AnimalAISystem::UpdateDefecating(ZEF::Entity* entity, AnimalAIComponent* c)
{
    SetControls(entity, 0, false);
    PlayAnimation(entity, "poop", 2);
    const float s = FlowStrength(*c, Frame());
    if (s <= 0.0f) {
        return;
    }
    const float sx = entity->GetTransform().scale.x;
    const Vec2f at = entity->GetPosition() +
                     Vec2f(static_cast<float>(c->butt_offset_x) * sx, static_cast<float>(c->butt_offset_y));
    // The sideways roll is symmetric while the vertical one is always downwards: at full strength
    // it lies between 7.5 and 15.
    const Vec2f v(RandomFloat(-5.5f, 5.5f) * s * sx, RandomFloat(5.0f, 10.0f) * s);
    EmitCosmetic(grid::GetMaterialRegistry()->GetType("poo"), at, v);
}

void AnimalAISystem::UpdateAlert(ZEF::Entity* entity, AnimalAIComponent* c)
{
    PlayAnimation(entity, "alert", 2);
    SetRun(entity, false);
    SetControls(entity, 0, false);
    SetAutoTurnAround(entity, false);
    // Has to be tested before the flag is set below, so the sound plays only when the player
    // hasn't been noticed yet.
    if (!c->mHasNoticedPlayer) {
        PlaySound(entity, "notice_player");
    }
    c->mHasNoticedPlayer = true;
    // Ends the projectile watch in DetectCreatures, and makes UpdateJobDefault follow a path or
    // wait where it would otherwise push RandomMove.
    c->mHasFoundPrey = true;
}

void AnimalAISystem::UpdateLanding(ZEF::Entity* entity, AnimalAIComponent* /*c*/)
{
    SetControls(entity, 0, false);
    SetRun(entity, false);
    SetFly(entity, false, 0.0f);
}

void AnimalAISystem::UpdateTakingFireDamage(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    // While a finder exists and its mState isn't 2 the animal wanders at a run; otherwise it moves
    // through UpdateJobGoto, also at a run.
    if (finder && finder->mState != 2) {
        UpdateWandering(entity, c);
        SetRun(entity, true);
        if (RandomInRange(0, 2000) < kBurningJumpOdds) {
            // Passes the opposite of the present direction along with the jump, so the burning
            // animal doubles back. With no direction it jumps without moving sideways.
            SetControls(entity, -GetMoveDirection(entity), true);
        }
        return;
    }
    UpdateJobGoto(entity, c);
    SetRun(entity, true);
}

void AnimalAISystem::DefaultStateTransition(ZEF::Entity* entity, AnimalAIComponent* c,
                                            AnimalAIStateExitKind kind)
{
    // Only a meal that has ended goes further. When another state is merely pushed over Eating,
    // the head stays down and the meal can continue.
    if (kind != AnimalAIStateExitKind::POPPED || c->mAiStatePrev != AnimalAIStateId::Eating) {
        return;
    }
    // Both are stopped because a meal can end while the head is still on its way down, before
    // "eat" has begun.
    StopAnimation(entity, "eat");
    StopAnimation(entity, "lower_head");
    PushState(entity, c, AnimalAIStateId::RaisingHead, kRaiseHeadFrames);
}
