/*
 * Answers questions about a creature's movement, AI states and stains, and writes its stuck check
 * and control buttons. Movement locks are looked up on the child entities, while the AI and stain
 * functions work on the component the caller hands in. The two control setters share one walk over
 * the enabled controls components, so each of these receives the same values.
 */
#include "gameplay_utils/services/creature_services.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/animal_ai_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/controls_component.h"
#include "components/status/status_effect_data_component.h"

namespace {

constexpr int32_t kFramesBeforeGivingUp = 60;
constexpr float kVisibleStainAmount = 0.15f;

// One locking effect is enough; the other enabled effects on the child are then not read.
bool HasMovementLock(ZEF::EntityManager& manager, ZEF::Entity* child)
{
    auto effects = manager.GetComponentIterator<GameEffectComponent>(child);
    while (const GameEffectComponent* effect = effects.NextEnabled()) {
        if (effect->disable_movement) {
            return true;
        }
    }
    return false;
}

// Calls visit on every enabled controls component of the entity.
template <typename Visit> void ForEachControls(ZEF::Entity* entity, Visit visit)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    if (!entity || !manager) {
        return;
    }
    auto controls_list = manager->GetComponentIterator<ControlsComponent>(entity);
    while (ControlsComponent* controls = controls_list.NextEnabled()) {
        visit(*controls);
    }
}

} // namespace

bool CanAnimalMove(ZEF::Entity* entity)
{
    ZEF::EntityManager* manager = GetGlobalEntityManager();
    // An entity that cannot be examined counts as free to move, as does one without a child list.
    if (!entity || !manager || !entity->mChildren) {
        return true;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        if (HasMovementLock(*manager, child)) {
            return false;
        }
    }
    return true;
}

bool IsAnimalAIStateActiveOrQueued(ZEF::Entity* /*entity*/, const AnimalAIComponent& ai, int32_t state)
{
    // The current state is tested first, so the stack is searched only when that differs.
    if (ai.ai_state == state) {
        return true;
    }
    for (const AnimalAIState& queued : ai.mAiStateStack) {
        if (queued.state == state) {
            return true;
        }
    }
    return false;
}

void ResetAnimalAIMovementArea(ZEF::Entity* entity, AnimalAIComponent& ai, int32_t frame)
{
    if (!entity) {
        return;
    }
    const kuvo::math::CVector2<float>& position = entity->GetTransform().position;
    // Both corners become the same point, giving an area of zero size. With frame 1000, the next
    // give-up frame is 1060.
    ai.mLastFramesMovementAreaMin = position;
    ai.mLastFramesMovementAreaMax = position;
    ai.mFrameNextGiveUp = frame + kFramesBeforeGivingUp;
}

void SetControlsFlying(ZEF::Entity* entity, bool fly, float target_y, int32_t frame)
{
    ForEachControls(entity, [&](ControlsComponent& controls) {
        // This must be tested before the button is overwritten below: a button already held keeps
        // the frame noted earlier, even when this is called again every frame.
        if (!controls.mButtonDownFly) {
            controls.mButtonFrameFly = frame;
        }
        controls.mButtonDownFly = fly;
        controls.mFlyingTargetY = target_y;
    });
}

void SetControlsRunning(ZEF::Entity* entity, bool run)
{
    ForEachControls(entity, [run](ControlsComponent& controls) { controls.mButtonDownRun = run; });
}

bool HasVisibleStains(const StatusEffectDataComponent& status)
{
    for (size_t i = 0; i < status.stain_effects.size(); ++i) {
        // The index is checked before the amount, so invisibility at 1.0 does not count, while
        // another stain at exactly 0.15f does.
        if (static_cast<int>(i) != kInvisibilityStainIndex &&
            status.stain_effects[i] >= kVisibleStainAmount) {
            return true;
        }
    }
    return false;
}
