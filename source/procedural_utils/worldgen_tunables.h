#pragma once
// The tunables that world generation reads, with their shipped defaults, in one place. Until the
// configuration library owns them they are plain values here; a test or a tool may change them before
// a world is built (they are only read while it is built).

#include <cstdint>
#include <string>

namespace worldgen {

struct WorldgenTunables
{
    // The biome map image (or map script) that a new world is built from.
    std::string BIOME_MAP = "data/biome_impl/biome_map.png";
    // One herringbone layout per connected area of a wang biome, composed into one world map.
    bool BIOME_USE_BIG_WANG = true;
    // Areas taller than this, in layout pixels, skip the wang path check.
    int32_t BIOME_PATH_FIND_HEIGHT_LIMIT = 200;
    // The world columns the wang path check starts its walker in.
    int32_t BIOME_PATH_FIND_WORLD_POS_MIN_X = 159;
    int32_t BIOME_PATH_FIND_WORLD_POS_MAX_X = 223;
    // Chance that a random block of a layout is made solid.
    float BIOME_RANDOM_BLOCK_CHANCE = 0.5f;
    bool DEBUG_WANG = false;
    bool DEBUG_WANG_PATH = false;
    // Pixel scenes and trees report where they are placed and why they wait.
    bool DEBUG_PIXEL_SCENES = false;
    // The image trees a new chunk tries show where they were placed, or their picture where they were
    // not (also while they wait for their chunks).
    bool DEBUG_TREES = false;
};

WorldgenTunables& GetWorldgenTunables();

} // namespace worldgen
