#pragma once
// The two process-wide records of the items, used by the main thread only and never locked:
// - the item registry: item numbers (ItemComponent.mItemUid, from 1, never reused within a run) to their
//   item entities;
// - the unlocked-action set: the ids of the gun actions the player has unlocked, kept on disk as one
//   empty file per id under "??SAV/persistent/identified_items/".

#include <cstdint>
#include <set>
#include <string>

namespace ZEF {
class Entity;
class EntityManager;
} // namespace ZEF

inline constexpr const char* kIdentifiedItemsFolder = "??SAV/persistent/identified_items/";

// A new item number for the entity, entered in the registry.
int32_t RegisterItemUid(ZEF::Entity* entity);
// The entity registered under the number; null for 0 or a number that is not (or no longer) there.
ZEF::Entity* GetItemByUid(int32_t uid);
// Forgets the number, but only while it points at this entity: a copy of a component carries the
// number of its original, and removing the copy must not orphan the original.
void UnregisterItemUid(int32_t uid, const ZEF::Entity* entity);

const std::set<std::string>& GetUnlockedActions();
bool IsActionUnlocked(const std::string& action_id);
// Reads the set anew from the folder (its file names, without folders).
void LoadUnlockedActions();
// Writes the action's marker file, adds it to the set and tells every listener (Message_ItemUnlock). An
// id that is not a plain file name is refused and logged, so that it never becomes a path; one already in
// the set (unlocked in this run or an earlier one) changes nothing. Whether the action was unlocked now.
bool UnlockActionItem(ZEF::EntityManager& manager, const std::string& action_id);
// Empties the set in memory (the files stay): for tests and a new profile.
void ClearUnlockedActions();
// Whether an action id is a plain name, fit to be part of a flag name or a file path: not empty, and
// without "/", "\\" or "..".
bool IsPlainActionId(const std::string& action_id);
