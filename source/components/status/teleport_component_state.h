#pragma once
// TeleportComponentState: where a teleport stands in its cycle (collecting, waiting for the target,
// showing the arrival).

#include "reflection/enum_table.h"

#define TELEPORT_COMPONENT_STATE_VALUES(X) X(READY, 0) X(TELEPORTING, 1) X(TELEPORTED, 2)
KUVO_ENUM_TABLE(TeleportComponentState, TELEPORT_COMPONENT_STATE_VALUES);
KUVO_LISTED_AS(TeleportComponentState::Enum, ::kuvo::kListedValue);
