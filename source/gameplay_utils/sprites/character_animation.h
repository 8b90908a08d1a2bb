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
    // Plays `name` (else `fallback`) at the priority, then `next` (else `next_fallback`) at its priority;
    // false when neither of the first two exists.
    virtual bool RequestAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                                  const std::string& fallback, int fallback_priority, const std::string& next,
                                  int next_priority, const std::string& next_fallback) = 0;
    virtual void StopAnimation(ZEF::Entity* entity, const std::string& name) = 0;
};

// Not owned; null removes the animator.
void SetCharacterAnimator(ICharacterAnimator* animator);
bool PlayCharacterAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                            const std::string& fallback, int fallback_priority, const std::string& next,
                            int next_priority = 0, const std::string& next_fallback = "");
// Plays `name` at the priority, then `next` at a priority of its own.
bool PlayCharacterAnimationThen(ZEF::Entity* entity, const std::string& name, int priority,
                                const std::string& next, int next_priority);
void StopCharacterAnimation(ZEF::Entity* entity, const std::string& name);
