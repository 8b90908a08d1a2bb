#pragma once
// The damage room's side of IDamageEntries: its damage step, area hit and shields, for the other rooms.

#include "gameplay_utils/entries/damage_entries.h"

IDamageEntries& DamageRoomEntries();
