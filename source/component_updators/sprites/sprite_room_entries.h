#pragma once
// The sprites room's side of ISpriteEntries: its sprites, lights and particles, for the other rooms.

#include "gameplay_utils/entries/sprite_entries.h"

ISpriteEntries& SpriteRoomEntries();
