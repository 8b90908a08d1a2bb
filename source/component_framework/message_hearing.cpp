/*
 * Holds the single epoch counter that every caller reads and changes.
 */
#include "component_framework/message_hearing.h"

namespace ZEF {

uint64_t& MessageHearingEpoch()
{
    static uint64_t epoch = 0;
    return epoch;
}

} // namespace ZEF
