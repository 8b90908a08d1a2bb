#pragma once
// SpriteAnimatorSystem: queues rect-animation requests by priority on an entity's animator and shows
// the top one on the sprite components that carry the animator's target tag ("character" by default).
// When the shown animation ends, its request is dropped and its follow-up (or the animation's own
// next animation) is requested; the animation's on-finished events go to the entity as named events.
// Optionally it tilts the entity to the ground under a standing character.
//
// The queue (mStates) runs from the lowest priority to the highest; the last request is shown. The
// system is also the characters' animator (ICharacterAnimator) and the creatures' (ISpriteAnimator): requests
// for different entities may come from several threads at once, as each touches only its own entity's
// components. Update order 100.

#include "component_framework/component_updator.h"
#include "component_updators/sprites/sprite_queries.h"
#include "components/sprites/sprite_animator_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "gameplay_utils/sprites/sprite_animation.h"

#include <cstdint>
#include <string>

class SpriteAnimatorSystem : public ZEF::ComponentUpdator<SpriteAnimatorComponent, SpriteAnimatorSystem, 0>,
                             public ICharacterAnimator,
                             public ISpriteAnimator
{
public:
    // What CheckAnimation found.
    enum Check : int32_t { kMissing = 0, kQueue = 1, kNoTarget = 3, kAlreadyQueued = 4 };

    using ComponentUpdator::ComponentUpdator;

    int32_t PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority,
                          const std::string& fallback_name, int32_t fallback_priority,
                          const std::string& followup_name, int32_t followup_priority,
                          const std::string& followup_fallback_name) override;
    int32_t PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority)
    {
        return PlayAnimation(entity, name, priority, "", -1, "", 0, "");
    }
    void StopAnimation(ZEF::Entity* entity, const std::string& name) override;
    // The checks shared by a request and its follow-up; name and priority become the fallback's when
    // only the fallback exists.
    int32_t CheckAnimation(ZEF::Entity* entity, SpriteAnimatorComponent* animator, std::string& name,
                           int32_t& priority, const std::string& fallback_name, int32_t fallback_priority,
                           int32_t& index);

    void UpdateComponent(ZEF::Entity* entity, SpriteAnimatorComponent* animator);

    // ICharacterAnimator: the shorter request form of the character systems.
    bool RequestAnimation(ZEF::Entity* entity, const std::string& name, int priority,
                          const std::string& fallback, int fallback_priority, const std::string& next,
                          int next_priority, const std::string& next_fallback) override
    {
        return PlayAnimation(entity, name, priority, fallback, fallback_priority, next, next_priority,
                             next_fallback) != kNotFound;
    }

private:
    void EndShownAnimation(ZEF::Entity* entity, SpriteAnimatorComponent* animator, as::Sprite& sprite);
    void ShowTopRequest(ZEF::Entity* entity, SpriteAnimatorComponent* animator, SpriteComponent* target);
    void RotateToSurface(ZEF::Entity* entity);
    // Reports a request on an entity without an animator at every call; the error log drops a line equal
    // to the one before it, so a request repeated every frame leaves one line.
    void ReportMissingAnimator(ZEF::Entity* entity, bool stopping);
};
