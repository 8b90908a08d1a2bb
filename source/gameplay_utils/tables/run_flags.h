#pragma once
// Run flags: names the world state holds for the current run, each at most once.

#include <string>

class WorldStateComponent;

// Appends the flag to the world state's run flags unless an equal one (case-sensitive) is there;
// nothing without a world state.
void GameAddFlagRunNative(WorldStateComponent* state, const std::string& flag);
