/*
 * Holds a pointer it does not own; SetDamageEntries must install a non-null one before
 * DamageEntries dereferences it.
 */
#include "gameplay_utils/damage_entries.h"

#include "utils/kuvo_assert.h"

namespace {
IDamageEntries* gDamageEntries = nullptr;
}

void SetDamageEntries(IDamageEntries* entries)
{
    gDamageEntries = entries;
}

IDamageEntries& DamageEntries()
{
    KUVO_ASSERT(gDamageEntries && "the damage room's entries are installed with the game's systems");
    return *gDamageEntries;
}
