#pragma once
// The explosion room's side of IExplosionEntries: its explosions and game effect loading, for the other
// rooms.

#include "gameplay_utils/entries/explosion_entries.h"

IExplosionEntries& ExplosionRoomEntries();
