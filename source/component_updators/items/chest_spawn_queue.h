#pragma once
// The queue of chest spawns every chest shares: the loot a death orders waits here, in queue order,
// until the chest system carries it out at the start of its next update (nothing is created while the
// death is handled). Main thread only.

#include <cstdint>
#include <string>
#include <vector>

struct ChestSpawn
{
    // A card of the action when set, else the entity file.
    std::string action_id;
    std::string file;
    float x = 0.0f;
    float y = 0.0f;
    int32_t uses = -1;
};

// The queue every chest shares, in queue order.
std::vector<ChestSpawn>& ChestSpawnQueue();
void QueueActionItemSpawn(const std::string& action_id, float x, float y, int32_t uses);
