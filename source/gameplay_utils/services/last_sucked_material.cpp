/*
 * Returns a reference to one static, for reading and writing.
 */
#include "gameplay_utils/services/last_sucked_material.h"

int32_t& LastSuckedMaterial()
{
    static int32_t material = 0;
    return material;
}
