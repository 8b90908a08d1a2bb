// The jobs that make an animal live on its own (roam, eat, hunt; or follow the camera and fight); the
// attack decision they hand a prey to is animal_ai_attack_choice.cpp.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/path_finding/path_finding_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Stands in for the distance when there is no prey. It is far above kEatingMinPreyDistance, so an
// undisturbed animal may graze.
constexpr float kNoPreyDistance = 10000000.0f;
constexpr float kEatingMinPreyDistance = 40.0f;
constexpr int32_t kEatingFrames = 60;
constexpr int32_t kEatingGiveUpFrames = 120;
constexpr int32_t kRandomMoveFrames = 60;
constexpr int32_t kFramesWithoutTargetToRoam = 40;

float JobLength(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

} // namespace

void AnimalAISystem::UpdateJobDefault(ZEF::Entity* entity, AnimalAIComponent* c)
{
    SetAutoTurnAround(entity, false);
    const Vec2f at = entity->GetPosition();
    // Until the camera centre has come within range the animal does nothing here. The flag isn't
    // cleared in this method, so moving the camera away later doesn't put the animal back to
    // waiting.
    if (!c->mHasStartedAttacking) {
        const Vec2f to_camera = GetPhysicsContext().CameraCenter() - at;
        if (!(JobLength(to_camera) < c->max_distance_to_cam_to_start_hunting)) {
            return;
        }
        c->mHasStartedAttacking = true;
    }
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    // The id may refer to an entity that is gone or dying, so both the pointer and mKillState are
    // tested before its position is used.
    const bool has_prey = prey && prey->mKillState <= 0;
    const float d = has_prey ? JobLength(prey->GetPosition() - at) : kNoPreyDistance;
    if (GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::CHARM)) {
        SetRun(entity, true);
    }
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    const int32_t frame = Frame();
    // An animal whose next step is a swim does not stop to graze.
    if (c->needs_food && c->mNearbyFoodCount > 0 && d > kEatingMinPreyDistance && RandomInRange(0, 2) == 0 &&
        c->ai_state != AnimalAIStateId::RaisingHead && !IsNextNodeLiquid(entity)) {
        // Grazing needs food nearby, prey more than 40 away and a one-in-three roll: with prey at
        // 30 the animal stays on guard, at 50 it may eat.
        PushState(entity, c, AnimalAIStateId::Eating, kEatingFrames);
        // Cleared so that the next meal needs food to be counted again.
        c->mNearbyFoodCount = 0;
        // A meal begun on frame 1000 lasts 60 frames, and this sets mFrameNextGiveUp to 1120,
        // another 60 frames after it.
        c->mFrameNextGiveUp = frame + kEatingGiveUpFrames;
        return;
    }
    // Comes before the animal's own attacks: while an item keeps it busy, neither fleeing nor
    // TryStartAttack is reached.
    if (TryUseItems(entity, c)) {
        return;
    }
    if (has_prey) {
        c->mFramesWithoutTarget = 0;
        // Such an animal keeps away from its prey until the player has hurt it, and from then on
        // it attacks like the others.
        if (c->attack_only_if_attacked && !c->mHasBeenAttackedByPlayer) {
            UpdateEscapingPrey(entity, c);
            return;
        }
        TryStartAttack(entity, c, true, true, true, true);
        return;
    }
    if (!c->mHasFoundPrey) {
        PushState(entity, c, AnimalAIStateId::RandomMove, kRandomMoveFrames);
    } else if (finder && IsPathUsable(entity)) {
        c->mFramesWithoutTarget = 0;
        FollowPath(entity, c, 0);
    } else if (c->mFramesWithoutTarget > kFramesWithoutTargetToRoam) {
        // The counter rises by one per update, so the animal waits 41 updates and roams from the
        // 42nd. Roaming doesn't reset it; only prey or a usable path does.
        UpdateRandomMove(entity, c);
    } else {
        ++c->mFramesWithoutTarget;
    }
}

void AnimalAISystem::UpdateJobHelpOtherEntity(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return;
    }
    // Setting both flags skips the wait for the camera in UpdateJobDefault and ends the projectile
    // watch in DetectCreatures.
    c->mHasStartedAttacking = true;
    c->mHasFoundPrey = true;
    finder->mLogic = GetStateInfo(AnimalAIStateId::JobHelpOtherEntity)->logic;
    const Vec2f camera = GetPhysicsContext().CameraCenter();
    // The route leads to the camera centre, so the helper keeps to the view while TryStartAttack
    // looks after the fighting.
    finder->input.target_x = camera.x;
    finder->input.target_y = camera.y;
    TryStartAttack(entity, c, true, true, true, true);
    if (!finder->path_is_stuck && IsPathUsable(entity)) {
        UpdateJobGoto(entity, c);
        return;
    }
    // With no usable route the controls must be released, or the last direction would carry the
    // animal on.
    SetControls(entity, 0, false);
    SetRun(entity, false);
}
