/*
 * Holds one installed ISpriteEntries pointer, which must be set before SpriteEntries() is called,
 * since that dereferences it.
 */
#include "gameplay_utils/sprite_entries.h"

#include "utils/kuvo_assert.h"

namespace {
ISpriteEntries* gSpriteEntries = nullptr;
}

void SetSpriteEntries(ISpriteEntries* entries)
{
    gSpriteEntries = entries;
}

ISpriteEntries& SpriteEntries()
{
    KUVO_ASSERT(gSpriteEntries && "the sprites room's entries are installed with the game's systems");
    return *gSpriteEntries;
}
