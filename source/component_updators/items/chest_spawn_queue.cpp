/*
 * Keeps one program-wide list of pending spawns and appends action cards to its end.
 */
#include "component_updators/items/chest_spawn_queue.h"

std::vector<ChestSpawn>& ChestSpawnQueue()
{
    static std::vector<ChestSpawn> queue;
    return queue;
}

void QueueActionItemSpawn(const std::string& action_id, float x, float y, int32_t uses)
{
    ChestSpawnQueue().push_back(ChestSpawn{action_id, "", x, y, uses});
}
