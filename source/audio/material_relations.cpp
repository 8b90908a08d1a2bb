/*
 * Thin lookups over the shared relation table: both group lookups request the load first, while
 * the relation lookup reads only what is already there.
 */
#include "audio/material_relations.h"

#include "grid/cells/collision_event_table.h"
#include "grid/cells/material_xml.h"

void LoadCollisionEvents(const std::string& path)
{
    GetMaterialRelations().LoadFile(path);
}

int GetPhysicsAudioMaterialGroup(const std::string& name)
{
    // An empty name returns before the table is loaded.
    if (name.empty()) {
        return 0;
    }
    LoadCollisionEvents(kMaterialRelationsFile);
    return grid::LoadMaterialAudioRelations(name);
}

std::string GetPhysicsAudioMaterialGroupName(int index)
{
    LoadCollisionEvents(kMaterialRelationsFile);
    return grid::GetAudioMaterialName(index);
}

const std::string* GetPhysicsAudioMaterialRelation(int column, int row)
{
    return GetMaterialRelations().GetRelation(column, row);
}
