/*
 * Keeps the item entries behind one global pointer, which the getter asserts is set before
 * dereferencing.
 */
#include "gameplay_utils/item_entries.h"

#include "utils/kuvo_assert.h"

namespace {
IItemEntries* gItemEntries = nullptr;
}

void SetItemEntries(IItemEntries* entries)
{
    gItemEntries = entries;
}

IItemEntries& ItemEntries()
{
    KUVO_ASSERT(gItemEntries && "the item room's entries are installed with the game's systems");
    return *gItemEntries;
}
