/*
 * Lays one material into a rectangle row by row over many updates, with m_position on the
 * component holding the next row in between. UpdateComponent works out the bounds afresh from the
 * entity's position, offset and size, then hands rows to FillRow. FillRow shifts each column by
 * WaveShift, leaves out what the noise rejects and creates cells in the empty places.
 */
#include "component_updators/material_interaction/material_sea_spawner_system.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/generation/simplex_noise.h"
#include "grid/world/grid_world.h"

#include <cmath>

namespace {

// The column's shift: a sine along x, truncated; a wavelength of 0 (no finite wave) shifts nothing.
int32_t WaveShift(const MaterialSeaSpawnerComponent* sea, int32_t x)
{
    if (sea->sine_wavelength == 0.0f) {
        return 0;
    }
    const float phase = static_cast<float>(x) / sea->sine_wavelength;
    const float shift = static_cast<float>(std::sin(static_cast<double>(phase))) * sea->sine_amplitude;
    // Casting an infinite or NaN float to an integer is undefined in C++, so such a shift becomes
    // 0.
    return std::isfinite(shift) ? static_cast<int32_t>(shift) : 0;
}

} // namespace

void MaterialSeaSpawnerSystem::UpdateComponent(ZEF::Entity* entity, MaterialSeaSpawnerComponent* sea)
{
    const int32_t px = static_cast<int32_t>(entity->GetPosition().x);
    const int32_t py = static_cast<int32_t>(entity->GetPosition().y);
    const int32_t hw = static_cast<int32_t>(static_cast<float>(sea->size.x) * 0.5f);
    const int32_t hh = static_cast<int32_t>(static_cast<float>(sea->size.y) * 0.5f);
    const int32_t x0 = px + sea->offset.x - hw;
    const int32_t x1 = px + sea->offset.x + hw;
    const int32_t top = py + sea->offset.y - hh;
    // With one update a frame the difference stays constant: 500 - 0, then 501 - 1.
    const int32_t stamp = GetPhysicsContext().GetGameFrame() - sea->frames_run;
    int32_t rows = 0;
    while (sea->m_position < sea->size.y) {
        FillRow(sea, x0, x1, top + sea->m_position, stamp);
        rows += 1;
        // With speed 2, a frame starting at row 0 fills rows 0, 1 and 2 and leaves m_position at
        // 2.
        if (rows > sea->speed) {
            break;
        }
        sea->m_position += 1;
    }
    sea->frames_run += 1;
}

void MaterialSeaSpawnerSystem::FillRow(MaterialSeaSpawnerComponent* sea, int32_t x0, int32_t x1, int32_t y,
                                       int32_t stamp)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    for (int32_t x = x0; x < x1; ++x) {
        const int32_t cy = y + WaveShift(sea, x);
        const double n = grid::SimplexNoise3D(x * sea->noise_scale, cy * sea->noise_scale, 0.0);
        // Noise of -1 .. 1 becomes 0 .. 1 here; depending on position alone, it leaves the same
        // holes when a row is refilled.
        if (sea->noise_threshold > n * 0.5 + 0.5) {
            continue;
        }
        if (world->GetChunkMap()->GetCell(x, cy)) {
            continue;
        }
        if (grid::ICell* cell = world->CreateCell(x, cy, sea->material, false)) {
            cell->mKeepActive = 1;
            cell->SetFrameStamp(stamp);
        }
    }
}
