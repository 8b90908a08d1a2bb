#pragma once
// NinjaRopeSegmentStart: where one segment of a rope starts; two 32-bit words kept with the rope's
// run-time shape and copied with it.

#include "utils/any/value_type_info.h"

struct NinjaRopeSegmentStart
{
    int x = 0;
    int y = 0;
};

KUVO_TYPE_NAME(NinjaRopeSegmentStart, "struct NinjaRopeSegmentStart");
KUVO_LISTED_AS(NinjaRopeSegmentStart, ::kuvo::kListedElement);
