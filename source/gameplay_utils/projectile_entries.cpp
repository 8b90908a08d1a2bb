/*
 * Keeps the projectile entries behind one global pointer; the setter does not take ownership, and
 * the getter asserts that it is set.
 */
#include "gameplay_utils/projectile_entries.h"

#include "utils/kuvo_assert.h"

namespace {
IProjectileEntries* gProjectileEntries = nullptr;
}

void SetProjectileEntries(IProjectileEntries* entries)
{
    gProjectileEntries = entries;
}

IProjectileEntries& ProjectileEntries()
{
    KUVO_ASSERT(gProjectileEntries && "the projectile room's entries are installed with the game's systems");
    return *gProjectileEntries;
}
