#pragma once
// The sprite animator as the character systems see it: requests to play and to stop animations of an
// entity. The animators live in a later layer, which installs itself here; until one does, requests go
// nowhere and PlayCharacterAnimation reports false. The installed animator must accept requests for
// different entities from several threads at once (the movement pass runs on the worker pool).

#include <string>

namespace ZEF {
class Entity;
}

class ICharacterAnimator
{
public:
    virtual ~ICharacterAnimator() = default;
    // Plays `name` (else `fallback`) at the priority, then `next`; false when neither exists.
    virtual bool PlayAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                               const std::string& fallback, int fallback_priority,
                               const std::string& next) = 0;
    virtual void StopAnimation(ZEF::Entity* entity, const std::string& name) = 0;
    // Plays `name` at the priority, then `next` at a priority of its own; an animator without follow-up
    // priorities plays it as PlayAnimation does.
    virtual bool PlayAnimationThen(ZEF::Entity* entity, const std::string& name, int priority,
                                   const std::string& next, int next_priority)
    {
        (void)next_priority;
        return PlayAnimation(entity, name, priority, "", -1, next);
    }
};

// Not owned; null removes the animator.
void SetCharacterAnimator(ICharacterAnimator* animator);
bool PlayCharacterAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                            const std::string& fallback, int fallback_priority, const std::string& next);
bool PlayCharacterAnimationThen(ZEF::Entity* entity, const std::string& name, int priority,
                                const std::string& next, int next_priority);
void StopCharacterAnimation(ZEF::Entity* entity, const std::string& name);
