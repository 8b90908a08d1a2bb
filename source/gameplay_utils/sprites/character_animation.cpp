/*
 * Forwards animation requests to one installed animator, held as a plain pointer, so the animator
 * must outlive its installation or be removed with null first.
 */
#include "gameplay_utils/sprites/character_animation.h"

namespace {

ICharacterAnimator* gAnimator = nullptr;

} // namespace

void SetCharacterAnimator(ICharacterAnimator* animator)
{
    gAnimator = animator;
}

bool PlayCharacterAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                            const std::string& fallback, int fallback_priority, const std::string& next,
                            int next_priority, const std::string& next_fallback)
{
    // Without an animator the test stops here and gives false, the same answer as when no
    // animation was found.
    return gAnimator && gAnimator->RequestAnimation(entity, name, priority, fallback, fallback_priority, next,
                                                    next_priority, next_fallback);
}

bool PlayCharacterAnimationThen(ZEF::Entity* entity, const std::string& name, int priority,
                                const std::string& next, int next_priority)
{
    // Both fallback names are empty, leaving only `name` and `next` to play.
    return gAnimator && gAnimator->RequestAnimation(entity, name, priority, "", -1, next, next_priority, "");
}

void StopCharacterAnimation(ZEF::Entity* entity, const std::string& name)
{
    if (gAnimator) {
        gAnimator->StopAnimation(entity, name);
    }
}
