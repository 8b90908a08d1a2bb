// Jumps: the animal crouches for the state PreparingJump, and its end launches it, either with a
// velocity given outright or with the one that carries it to the stored target.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/services/launch_velocity.h"

void AnimalAISystem::UpdatePreparingJump(ZEF::Entity* entity, AnimalAIComponent* c)
{
    // If a ranged attack lies anywhere in the stack, it goes on firing during the crouch. The
    // break keeps it to one call even when both kinds are stacked.
    for (const AnimalAIState& entry : c->mAiStateStack) {
        if (entry.state == AnimalAIStateId::AttackingRanged ||
            entry.state == AnimalAIStateId::AttackingRangedMulti) {
            UpdateAttackingRanged(entity, c);
            break;
        }
    }
    // Comes after the ranged attack, so the crouch has the last word on the controls.
    SetControls(entity, 0, false);
    SetRun(entity, false);
    SetFly(entity, false, 0.0f);
    PlayAnimation(entity, "jump_prepare", 3);
}

void AnimalAISystem::PreparingJumpTransition(ZEF::Entity* entity, AnimalAIComponent* c,
                                             AnimalAIStateExitKind kind)
{
    // A state pushed over the crouch must not launch the jump; any other exit does.
    if (kind == AnimalAIStateExitKind::PUSHED) {
        return;
    }
    StopAnimation(entity, "jump_prepare");
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    if (!finder || !platforming || !controls) {
        return;
    }
    // mNextJumpTarget has two meanings: with mNextJumpHasVelocity set it already is the launch
    // velocity, otherwise it is a place in the world and the velocity is worked out from the
    // offset to it, the finder's jump speed, the lob and gravity.
    kuvo::math::CVector2<float> velocity = c->mNextJumpTarget;
    if (!c->mNextJumpHasVelocity) {
        velocity = ComputeVelocityToReach(c->mNextJumpTarget - entity->GetPosition(), finder->jump_speed,
                                          c->mNextJumpLob,
                                          kuvo::math::CVector2<float>(0.0f, platforming->pixel_gravity),
                                          false, kuvo::math::CVector2<float>());
    }
    controls->mJumpVelocity = velocity;
    // Only an animal that has found prey clears its path by force.
    if (c->mHasFoundPrey) {
        DoPathCleanupExplosion(entity, c);
    }
    PlayAnimation(entity, "jump_up", 0);
}
