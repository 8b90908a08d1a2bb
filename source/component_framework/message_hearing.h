#pragma once
// The hearing epoch: the count of changes of who may hear which message (message_handler.h). It moves
// when a handler of any message type is made or destroyed and when a system is handed a buffer, so a
// sender that asked once whether anything hears one entity's message may keep the answer while the
// count stays the same and the entity's components do not change. Main thread only, as the handler
// lists are.

#include <cstdint>

namespace ZEF {

uint64_t& MessageHearingEpoch();

} // namespace ZEF
