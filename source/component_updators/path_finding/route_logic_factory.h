#pragma once
// The path-finding room's side of IRouteLogics: its route policies, made by kind for the other rooms.

#include "gameplay_utils/entries/route_logics.h"

IRouteLogics& PathFindingRoomRouteLogics();
