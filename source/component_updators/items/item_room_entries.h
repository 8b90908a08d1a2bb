#pragma once
// The item room's side of IItemEntries: its hand, containers and cards, for the other rooms.

#include "gameplay_utils/entries/item_entries.h"

IItemEntries& ItemRoomEntries();
