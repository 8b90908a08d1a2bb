#pragma once
// The animal AI's job record and the entries of its state stack: run-time values that are copied with
// the component but never saved.

#include "utils/any/value_type_info.h"

#include <cstdint>
#include <string>

// The job a creature works at: the AI state of its preferred job (-1 for none), that state's name and
// two values a job may carry.
struct RtsUnitGoal
{
    int32_t state = -1;
    std::string name;
    int32_t extra_value = 0;
    int32_t extra_value_2 = 0;
};

// One pushed AI state: the state, the frames it had left when it was pushed, and a job that the stack
// carries along unread.
struct AnimalAIState
{
    int state = 0;
    int frames_left = 0;
    RtsUnitGoal job;
};

KUVO_VALUE_TYPE(RtsUnitGoal, "struct RtsUnitGoal");
KUVO_TYPE_NAME(AnimalAIState, "struct AnimalAIState");
KUVO_LISTED_AS(AnimalAIState, ::kuvo::kListedElement);
