// The registration site of the game's component types. Each type registers by name (and gets its buffer
// type) from the source file the build writes for it; calling the function that file defines keeps the
// file, and its registration, in every program that calls RegisterGameComponents. Including all the
// declarations here instead made this one file the slowest of the build.

#include "component_updators/component_registrations.h"

#include "component_updators/system_registrations.h"

#define GAME_COMPONENT(CLASS) void KeepComponentRegistered_##CLASS();
#include "game_component_list.inc"
#undef GAME_COMPONENT

void RegisterGameComponents()
{
#define GAME_COMPONENT(CLASS) KeepComponentRegistered_##CLASS();
#include "game_component_list.inc"
#undef GAME_COMPONENT
    // The systems of these components register from a file of their own, kept the same way.
    RegisterGameSystems();
}
