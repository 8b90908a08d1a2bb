#pragma once
// The cached image that the biome's vegetation and fossil records point to (named with the biome
// record's types).

#include "grid/generation/biome_value_types.h"

using CachedImageData = BiomeBitmap;
