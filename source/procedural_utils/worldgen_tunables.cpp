/*
 * Holds one process-wide set, built on first use; callers share and may change it.
 */
#include "procedural_utils/worldgen_tunables.h"

namespace worldgen {

WorldgenTunables& GetWorldgenTunables()
{
    static WorldgenTunables tunables;
    return tunables;
}

} // namespace worldgen
