#pragma once
// The wang colours of the materials more than one scene picture uses (data/materials.xml): a picture's
// pixel of one of them places that material.

#include "common/pixel_png.h"

#include <cstdint>

inline const uint32_t kRock = Rgba(0x5a, 0x50, 0x48);
inline const uint32_t kSand = Rgba(0xe0, 0xc0, 0x80);
inline const uint32_t kCoal = Rgba(0x1c, 0x18, 0x14);
inline const uint32_t kWater = Rgba(0x2f, 0x5f, 0xd0);
// Spawn pixel of data/scripts/wang_scripts.csv: the biome's script spawns a find at it.
inline const uint32_t kSpawnItems = Rgba(0x00, 0xff, 0xc8);
