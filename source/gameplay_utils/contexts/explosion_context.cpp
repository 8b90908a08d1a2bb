/*
 * Holds the explosions' shared context and draws whole numbers from ranges that may be empty or
 * reversed.
 */
#include "gameplay_utils/contexts/explosion_context.h"

ExplosionContext& GetExplosionContext()
{
    static ExplosionContext context;
    return context;
}

int32_t ExplosionRandomRange(grid::GridRandomUtility& random, int32_t low, int32_t high)
{
    // Bounds 7 and 3 give 7, and the generator's sequence does not advance.
    if (high <= low) {
        return low;
    }
    return random.RandomRange(low, high);
}
