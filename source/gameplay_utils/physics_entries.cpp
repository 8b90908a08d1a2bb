/*
 * Keeps the physics entries behind one global pointer; installing again replaces it, and the
 * getter asserts it is set.
 */
#include "gameplay_utils/physics_entries.h"

#include "utils/kuvo_assert.h"

namespace {
IPhysicsEntries* gPhysicsEntries = nullptr;
}

void SetPhysicsEntries(IPhysicsEntries* entries)
{
    gPhysicsEntries = entries;
}

IPhysicsEntries& PhysicsEntries()
{
    KUVO_ASSERT(gPhysicsEntries && "the physics room's entries are installed with the game's systems");
    return *gPhysicsEntries;
}
