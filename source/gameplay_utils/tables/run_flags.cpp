/*
 * Appends run flags to the world state after a linear search, keeping the order of first addition.
 */
#include "gameplay_utils/tables/run_flags.h"

#include "components/world_props/world_state_component.h"

#include <algorithm>

void GameAddFlagRunNative(WorldStateComponent* state, const std::string& flag)
{
    if (!state || std::find(state->flags.begin(), state->flags.end(), flag) != state->flags.end()) {
        return;
    }
    state->flags.push_back(flag);
}
