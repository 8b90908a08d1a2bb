#pragma once
// Small helpers shared by the particle creators (grid_particles.cpp, particle_emitters.cpp). Main thread.

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "utils/logger/logger.h"

#include <cstdint>

namespace grid::particle_helpers {

inline float ParticleDrawF()
{
    return static_cast<float>(ParticleDraw());
}

inline int32_t TruncateToCell(float value)
{
    return static_cast<int32_t>(value);
}

// A new cell of the material at a position, not in the grid; null (logged) for an index outside the table.
inline ICell* NewCellOfType(CellFactory& factory, IGridWorld* world, int32_t x, int32_t y, int32_t material)
{
    if (material < 0 || material >= factory.GetTypeCount()) {
        logger_error << "Error trying to create type: " << material << "\n";
        return nullptr;
    }
    return NewCell(world, x, y, factory.GetCellData(material));
}

inline void SetParticleFlag(uint8_t& flags, uint8_t bit, bool on)
{
    flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

inline void SetStainFlag(CellParticle& p, const CellData* data)
{
    if (data && data->liquid_stains == 2) {
        p.mFlags |= particle_flags::kStains;
    }
}

} // namespace grid::particle_helpers
