#pragma once
// What the cell world's flying particles read from above it: their update window is the area of the
// loaded chunks, their time the game's, and the boxes that stop them the enabled hit boxes of the
// entities carrying the asked tag.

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
void InstallGridParticleHooks(grid::GridWorld& world, std::function<double()> game_time,
                              ZEF::EntityManager* manager);

// The world boxes (position + offset x scale + the box's corners) of the enabled hit boxes of the live
// entities with the tag that overlap the area, edges included.
std::vector<types::aabb> CollectHitBoxesNear(ZEF::EntityManager& manager, const types::aabb& area,
                                             const std::string& tag);
