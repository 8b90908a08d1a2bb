#pragma once
// The damage room's side of IDamageEntries: its damage step and area hit, for the other rooms.

#include "gameplay_utils/entries/damage_entries.h"

IDamageEntries& DamageRoomEntries();
