/*
 * Gives the particle creators their random draws as floats, their cell coordinates, and their flag
 * bits.
 */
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
    // Cuts toward zero, so -0.5 lands in cell 0, not -1.
    return static_cast<int32_t>(value);
}

inline void SetParticleFlag(uint8_t& flags, uint8_t bit, bool on)
{
    // Clears the bit when off, so an earlier setting does not survive.
    flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

inline void SetStainFlag(CellParticle& p, const CellData* data)
{
    // Only ever sets the flag; null data leaves it unchanged.
    if (data && data->liquid_stains == 2) {
        p.mFlags |= particle_flags::kStains;
    }
}

} // namespace grid::particle_helpers
