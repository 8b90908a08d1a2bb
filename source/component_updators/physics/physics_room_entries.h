#pragma once
// The physics room's side of IPhysicsEntries: its verlet pushes and ragdolls, for the other rooms.

#include "gameplay_utils/entries/physics_entries.h"

IPhysicsEntries& PhysicsRoomEntries();
