#pragma once
// The cave carver: cuts the caves of a CavesSetup into a biome's map: wandering tunnels from random
// depths and from the surface with child branches, solid columns near the top, blobs, stamped structure
// images, and the shafts that lead down near the middle for start areas. Along tunnels and shafts it
// leaves spawn markers for "spawn_small_enemies" and "spawn_items" in the map's script layer.
//
// Every draw comes from generators seeded from the biome's seed, in a fixed order, so one seed always
// gives the same caves whatever ran before and on whichever thread.

#include "grid/generation/caves_setup.h"
#include "procedural_utils/biome/bitmap_noise.h"
#include "utils/random/random.h"

#include <memory>
#include <string>

namespace worldgen {

// Carves into the map; returns it. The side draws (shaft widths, structure file ranges) come from a
// second generator seeded with the map's seed.
BitmapNoise& CarveBitmapCaves(kuvo::RandomGenerator& generator, const CavesSetup& setup, BitmapNoise& map);

// The map cached under name, or a new all-solid map of the setup's size carved with a generator seeded
// with seed. Two biomes with one name share the first one's map. The setup's mLuaScript is set to
// lua_script first. Cached maps live until the process ends.
BitmapNoise* BuildProceduralCaveImage(const std::string& name, CavesSetup& setup,
                                      const std::string& lua_script, uint32_t seed);

// One tunnel from start; `children` is shared with every branch of the same cave.
void CarveCaveTrail(kuvo::RandomGenerator& generator, const CavesSetup& setup, BitmapNoise& map,
                    IntPair start, float strength, float steps, float direction, float y_step,
                    float turn_chance, int32_t& children, float spawn_chance);

float ThreeSegmentCurve(float t, float p0, float p1, float p2, float p3, float t1, float t2);

// Marks index in an open cell within trunc(spread / 2) of the position.
void PlaceSpawnMarker(kuvo::RandomGenerator& generator, BitmapNoise& map, IntPair position, float spread,
                      int32_t index);

// Blends the stamp's values into the target at (x, y) towards strength, and copies its non-zero
// script cells where the target has a script layer.
void BlitStamp(const BitmapNoise& stamp, BitmapNoise& target, int32_t x, int32_t y, float strength);

} // namespace worldgen
