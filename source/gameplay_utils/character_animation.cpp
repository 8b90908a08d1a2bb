/*
 * Passes animation requests on through one program-wide pointer; while it is null, both play
 * functions return false and the stop does nothing. The pointer is neither owned nor locked, so it
 * must be set before other threads send requests and reset before the animator is destroyed.
 */
#include "gameplay_utils/character_animation.h"

namespace {

ICharacterAnimator* gAnimator = nullptr;

} // namespace

void SetCharacterAnimator(ICharacterAnimator* animator)
{
    gAnimator = animator;
}

bool PlayCharacterAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                            const std::string& fallback, int fallback_priority, const std::string& next)
{
    return gAnimator && gAnimator->PlayAnimation(entity, name, priority, fallback, fallback_priority, next);
}

bool PlayCharacterAnimationThen(ZEF::Entity* entity, const std::string& name, int priority,
                                const std::string& next, int next_priority)
{
    return gAnimator && gAnimator->PlayAnimationThen(entity, name, priority, next, next_priority);
}

void StopCharacterAnimation(ZEF::Entity* entity, const std::string& name)
{
    if (gAnimator) {
        gAnimator->StopAnimation(entity, name);
    }
}
