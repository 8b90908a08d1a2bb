#pragma once
// The memory of identified wand actions across runs: one empty marker file per action id under
// "??SAV/persistent/identified_items/", mirrored by a set of ids in memory that the item code fills
// from the markers and consults. Main thread only.

#include <string>
#include <unordered_set>

inline constexpr const char* kIdentifiedItemsFolder = "??SAV/persistent/identified_items/";

std::unordered_set<std::string>& IdentifiedItemIds();
// An id names one marker inside the folder: not empty, no path separator, no parent step.
bool IsPlainItemId(const std::string& id);
// Writes the marker of a new plain id, remembers it and broadcasts Message_ItemUnlock; an id already
// known, refused, or whose marker could not be written does nothing more. True when it was unlocked.
bool UnlockItemAction(const std::string& id);
