/*
 * Keeps one shared set of herd callbacks, null until set; the setter replaces both pointers
 * together and the getter returns a reference to the live set.
 */
#include "component_updators/path_finding/herd_relation_hooks.h"

#include "gameplay_utils/tables/genome_relations.h"

namespace {

HerdRelationHooks gHerdHooks;

} // namespace

void SetHerdRelationHooks(const HerdRelationHooks& hooks)
{
    gHerdHooks = hooks;
}

const HerdRelationHooks& GetHerdRelationHooks()
{
    return gHerdHooks;
}

void InstallHerdRelationHooks()
{
    HerdRelationHooks hooks;
    hooks.table = &Genome_GetHerdRelationFromTable;
    hooks.world_modifier = &Genome_GetWorldRelationModifier;
    SetHerdRelationHooks(hooks);
}
