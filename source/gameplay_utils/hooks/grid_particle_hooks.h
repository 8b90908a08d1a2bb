#pragma once
// What the cell world's flying particles read from above it: their update window is the active world
// area the game gives (the area of the loaded chunks, as the game's frame step copied it), their time
// the game's, and the boxes that stop them the enabled hit boxes of the entities carrying the asked tag.

#include "utils/math/aabb.h"

#include <functional>
#include <string>
#include <vector>

namespace ZEF {
class EntityManager;
}
namespace grid {
class GridWorld;
}

// Gives the world's particles their hooks; a null manager reads the global one at the time of each
// call. The world must outlive its particles' updates.
void InstallGridParticleHooks(grid::GridWorld& world, std::function<types::aabb()> active_world_area,
                              std::function<double()> game_time, ZEF::EntityManager* manager);

// The area of the world's loaded chunks (left, top, right, bottom) in world pixels.
types::aabb LoadedChunkArea(grid::GridWorld& world);

// The world boxes (position + offset x scale + the box's corners) of the enabled hit boxes of the live
// entities with the tag that overlap the area, edges included.
std::vector<types::aabb> CollectHitBoxesNear(ZEF::EntityManager& manager, const types::aabb& area,
                                             const std::string& tag);
