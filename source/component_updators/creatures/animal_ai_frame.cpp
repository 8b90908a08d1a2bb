// One creature's frame: an expired state pops, the preferred job is kept and a creature that strayed is
// sent home, the creature looks for prey and threats, and the current state runs.

#include "component_updators/creatures/animal_ai_system.h"
#include "gameplay_utils/services/creature_services.h"

#include <algorithm>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

} // namespace

void AnimalAISystem::UpdateComponent(ZEF::Entity* entity, AnimalAIComponent* c)
{
    if (entity->IsKilled()) {
        return;
    }
    const int32_t frame = Frame();
    if (c->ai_state_timer > 0 && frame > c->ai_state_timer) {
        PopState(entity, c);
    }
    UpdateJobAndHome(entity, c);
    DetectCreatures(entity, c);
    const Vec2f at = entity->GetPosition();
    c->mLastFramesMovementAreaMin = Vec2f(std::min(c->mLastFramesMovementAreaMin.x, at.x),
                                          std::min(c->mLastFramesMovementAreaMin.y, at.y));
    c->mLastFramesMovementAreaMax = Vec2f(std::max(c->mLastFramesMovementAreaMax.x, at.x),
                                          std::max(c->mLastFramesMovementAreaMax.y, at.y));
    const int32_t state = CurrentAnimalState(c);
    const AiStateInfo* info = GetStateInfo(state);
    if (!info) {
        return;
    }
    const bool run = !info->is_job || KeepJobStateAlive(entity, c, state);
    if (!CanAnimalMove(entity)) {
        SetControls(entity, 0, false);
        return;
    }
    if (!run) {
        return;
    }
    ApplyPathFindingLogic(entity, c, info->logic);
    info->update(*this, entity, c);
}
