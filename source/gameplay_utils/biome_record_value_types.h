#pragma once
// Readable name of the cached image that the biome's vegetation and fossil records point to.

#include "utils/any/value_type_info.h"
#include "utils/safearray/array2d.h"

using CachedImageData = kuvo::CArray2D<unsigned int>;

KUVO_VALUE_TYPE(CachedImageData,
                "class kuvo::CArray2D<unsigned int,class kuvo::CSafeArray<unsigned int,int> >");
