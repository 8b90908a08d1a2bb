#pragma once
// The one installed implementation of a room's entries interface (IDamageEntries and the like): the
// game's system registration sets it before any system runs; Get with none set is our own bug and
// stops. Main thread only.

#include "utils/kuvo_assert.h"

template <typename I> class RoomEntries
{
public:
    static void Set(I* entries) { sInstalled = entries; }
    static I& Get()
    {
        KUVO_ASSERT(sInstalled && "a room's entries are installed with the game's systems");
        return *sInstalled;
    }

private:
    static inline I* sInstalled = nullptr;
};
