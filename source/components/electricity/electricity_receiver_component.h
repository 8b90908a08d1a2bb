/*
 * Keeps the square to watch, given by an offset and a radius, and two frame numbers that time its
 * reports.
 */
#pragma once
// ElectricityReceiverComponent: watches a small square of cells and reports when it becomes electrified.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// mLastFrameElectrified starts at -1000 so that a new receiver does not look recently electrified:
// at frame 0 the gap is 0 - (-1000) = 1000 frames, far beyond the upper range of 15 for
// active_time_frames. mNextSwitchOnMsgFrame starts at 0, a frame already reached.
#define ELECTRICITY_RECEIVER_COMPONENT_MEMBERS(X)                                                            \
    X(int, offset_x, 0, kuvo::meta::Range(1, 3), "")                                                         \
    X(int, offset_y, 0, kuvo::meta::Range(1, 3), "")                                                         \
    X(int, radius, 1, kuvo::meta::Range(1, 3), "")                                                           \
    X(int, active_time_frames, 1, kuvo::meta::Range(1, 15), "")                                              \
    X(int, switch_on_msg_interval_frames, 0, kuvo::meta::Range(0, 60), "")                                   \
    X(int, mLastFrameElectrified, -1000, kuvo::meta::NoSerialize(), "")                                      \
    X(int, mNextSwitchOnMsgFrame, 0, kuvo::meta::NoSerialize(), "")

class ElectricityReceiverComponent : public ZEF::Component
{
    ZEF_COMPONENT(ElectricityReceiverComponent, ELECTRICITY_RECEIVER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ElectricityReceiverComponent);
