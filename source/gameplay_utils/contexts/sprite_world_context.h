#pragma once
// SpriteWorldContext: what the light, torch and fog-of-war systems read of the running game beyond
// the entities: the world simulation map (the fog of war), the world tree, the biome at a position, the
// path-finding grid, the platform's frame number and the game time. The game fills it when a world is
// live and clears it before the world goes; a place left empty makes its user do nothing (or, for the
// clocks, read the platform's frame number and time 0). Main thread only.

#include <cstdint>
#include <functional>

class Biome;
namespace grid {
class PathFindingGrid;
class WorldSim;
class WorldTree;
} // namespace grid

struct SpriteWorldContext
{
    grid::WorldSim* world_sim = nullptr;
    // The chunks' terrain bytes (255 terrain, 0 open, one per 64 x 64 cells); null: none.
    const grid::WorldTree* world_tree = nullptr;
    // The biome at a world position, or null.
    std::function<const Biome*(float x, float y)> biome_at;
    // The fog rays' trace; without it a ray opens only the blocks at its start.
    const grid::PathFindingGrid* path_grid = nullptr;
    // The platform's frame number; null reads the platform's.
    std::function<int32_t()> frame;
    // The game time in seconds.
    std::function<float()> game_time;
    // A burning torch heard at (x, y) with its fire_audio_weight; unset: silent.
    std::function<void(float x, float y, float weight)> fire_sound;

    int32_t PlatformFrame() const;
    float GameTime() const { return game_time ? game_time() : 0.0f; }
};

// The process-wide context; empty until the game fills it.
SpriteWorldContext& GetSpriteWorldContext();
