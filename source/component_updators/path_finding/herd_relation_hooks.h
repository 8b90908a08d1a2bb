#pragma once
// HerdRelationHooks: how the route searches and their logics see herd relations, installed by the game
// once the herd table exists. table: the relation of one herd towards another as loaded, 0 (hostile)
// to 100 (friendly), safe on the search worker; world_modifier: the world's current relation modifier,
// read on the main thread when a search is queued and copied into the job (false when there is none).
// Without a table every herd is at peace with every other.

#include <cstdint>

struct HerdRelationHooks
{
    float (*table)(int32_t own_herd, int32_t other_herd) = nullptr;
    bool (*world_modifier)(float& modifier) = nullptr;
};
void SetHerdRelationHooks(const HerdRelationHooks& hooks);
const HerdRelationHooks& GetHerdRelationHooks();
// Hands the herd table and the world's modifier (gameplay_utils/tables/genome_relations.h) to the logics.
void InstallHerdRelationHooks();
