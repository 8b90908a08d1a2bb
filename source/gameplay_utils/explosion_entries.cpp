/*
 * Keeps one process-wide pointer to the explosion entries; the setter only stores it, and the
 * getter asserts it is set before dereferencing.
 */
#include "gameplay_utils/explosion_entries.h"

#include "utils/kuvo_assert.h"

namespace {
IExplosionEntries* gExplosionEntries = nullptr;
}

void SetExplosionEntries(IExplosionEntries* entries)
{
    gExplosionEntries = entries;
}

IExplosionEntries& ExplosionEntries()
{
    KUVO_ASSERT(gExplosionEntries && "the explosion room's entries are installed with the game's systems");
    return *gExplosionEntries;
}
