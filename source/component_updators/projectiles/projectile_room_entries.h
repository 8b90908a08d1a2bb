#pragma once
// The projectile room's side of IProjectileEntries: its launch, for the other rooms.

#include "gameplay_utils/entries/projectile_entries.h"

IProjectileEntries& ProjectileRoomEntries();
