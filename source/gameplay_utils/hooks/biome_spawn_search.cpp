/*
 * Gives the terrain a callback that answers one spawn query at a time, with a ray tracer built
 * over the world's chunk map for that query alone.
 */
#include "gameplay_utils/hooks/biome_spawn_search.h"

#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "procedural_utils/biome/biome_terrain.h"

namespace {

constexpr int32_t kTries = 5;
constexpr int32_t kSearchSize = 64;
constexpr double kSearchSeed = 12345678.90123;

} // namespace

void InstallSpawnLocationSearch(worldgen::BiomeTerrain& terrain)
{
    terrain.SetSpawnLocationFinder(
        [](grid::GridWorld* world, worldgen::IntPair position, worldgen::IntPair& out) {
            if (world == nullptr) {
                return false;
            }
            CellRaytracer tracer(world->GetChunkMap());
            kuvo::math::CVector2<int> found;
            if (!FindSpawnLocation(tracer, {position.x, position.y}, found, kTries, kSearchSize, false,
                                   kSearchSeed)) {
                // A failed search leaves out untouched, so the caller has to look at the result
                // before reading it.
                return false;
            }
            out = {found.x, found.y};
            return true;
        });
}
