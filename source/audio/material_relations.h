#pragma once
// The physics audio material groups and the relations between them ("data/audio/material_relations.csv",
// loaded once per run): group indices by header name, names by index, and the relation text of a group
// (column) meeting another (row; 0 means the group itself).

#include "grid/cells/collision_event_table.h"

#include <string>

// Fills the table from the file unless it is filled already; a missing file logs and leaves it empty,
// so the next lookup tries again.
void LoadCollisionEvents(const std::string& path);
// 0 for an empty name; 0 and an error line for a name that is no group.
int GetPhysicsAudioMaterialGroup(const std::string& name);
// "" for 0 or an index outside the groups.
std::string GetPhysicsAudioMaterialGroupName(int index);
// The cell's text (which may be empty), or null when there is none; does not load the table.
const std::string* GetPhysicsAudioMaterialRelation(int column, int row);
