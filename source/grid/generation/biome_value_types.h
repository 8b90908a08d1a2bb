#pragma once
// Readable names of the biome record's pointer members and of the cached images that biome records
// point to.

#include "utils/any/value_type_info.h"
#include "utils/safearray/array2d.h"

class BiomeMaterials;
namespace worldgen {
class BitmapNoise;
}

using BiomeBitmap = kuvo::CArray2D<unsigned int>;

KUVO_TYPE_NAME(BiomeBitmap, "class kuvo::CArray2D<unsigned int,class kuvo::CSafeArray<unsigned int,int> >");
KUVO_LISTED_AS(BiomeBitmap, ::kuvo::kListedConstPointee);
KUVO_POINTEE_TYPE(BiomeMaterials, "class BiomeMaterials");
// The schema names the noise by its own name, without the namespace it lives in here.
KUVO_POINTEE_TYPE(worldgen::BitmapNoise, "class BitmapNoise");
