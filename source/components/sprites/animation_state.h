#pragma once
// AnimationState: one queued request of the sprite animator: the rect animation to play, its priority
// (a larger value wins), and the follow-up requested once it has finished (empty for none).

#include "utils/any/value_type_info.h"

#include <string>

struct AnimationState
{
    std::string name;
    int priority = 0;
    std::string followup_name;
    int followup_priority = 0;
};

KUVO_TYPE_NAME(AnimationState, "struct AnimationState");
KUVO_LISTED_AS(AnimationState, ::kuvo::kListedElement);
