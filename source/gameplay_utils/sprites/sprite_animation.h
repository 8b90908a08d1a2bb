#pragma once
// ISpriteAnimator: the sprite animator's full request form, for the rooms that queue an animation with
// its fallback and follow-up (the creatures). The sprites room's animator system implements it; the
// game hands it to whoever asks. Main thread only.

#include <cstdint>
#include <string>

namespace ZEF {
class Entity;
}

class ISpriteAnimator
{
public:
    // What PlayAnimation reports.
    enum Played : int32_t { kNotFound = 0, kQueued = 1, kNoAnimator = 2 };

    virtual ~ISpriteAnimator() = default;
    // Queues `name` (else `fallback_name`) at the priority on the entity's animator; when it ends,
    // `followup_name` (else `followup_fallback_name`) is requested at its priority.
    virtual int32_t PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority,
                                  const std::string& fallback_name, int32_t fallback_priority,
                                  const std::string& followup_name, int32_t followup_priority,
                                  const std::string& followup_fallback_name) = 0;
    int32_t PlayAnimation(ZEF::Entity* entity, const std::string& name, int32_t priority)
    {
        return PlayAnimation(entity, name, priority, "", -1, "", 0, "");
    }
    virtual void StopAnimation(ZEF::Entity* entity, const std::string& name) = 0;
};
