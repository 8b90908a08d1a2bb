// The fleeing states: away from a prey the animal will not fight yet, and away from a threat, along a
// route while one serves, else now and then straight the other way.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/path_finding/path_finding_component.h"
#include "utils/random/random.h"

namespace {

constexpr int32_t kEscapeTryEveryFrames = 10;

// Now and then, when no route serves, the creature just runs the other way.
void RunAwayFrom(AnimalAISystem& system, ZEF::Entity* entity, const ZEF::Entity* from, int32_t frame)
{
    if (frame % kEscapeTryEveryFrames != 0 || RandomInRange(0, 3) != 0) {
        return;
    }
    system.SetControls(entity, entity->GetPosition().x - from->GetPosition().x < 0.0f ? -1 : 1, false);
    system.SetRun(entity, true);
}

} // namespace

void AnimalAISystem::UpdateEscapingPrey(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    if (!finder || !prey || prey->mKillState > 0) {
        return;
    }
    finder->mLogic = GetStateInfo(AnimalAIStateId::EscapingPrey)->logic;
    finder->input.target_x = prey->GetPosition().x;
    finder->input.target_y = prey->GetPosition().y;
    finder->input.flee_distance = c->hide_from_prey_target_distance;
    TryStartAttack(entity, c, false, false, true, true);
    if (!finder->path_is_stuck && IsPathUsable(entity)) {
        UpdateJobGoto(entity, c);
        return;
    }
    RunAwayFrom(*this, entity, prey, Frame());
}

void AnimalAISystem::UpdateEscaping(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return;
    }
    ZEF::Entity* threat = EntityRegistry::GetEntity(c->mGreatestThreat);
    if (!threat || threat->mKillState > 0) {
        UpdateRandomMove(entity, c);
        return;
    }
    if (!finder->path_is_stuck && IsPathUsable(entity)) {
        UpdateJobGoto(entity, c);
        return;
    }
    RunAwayFrom(*this, entity, threat, Frame());
}
