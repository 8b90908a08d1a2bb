/*
 * Chooses the material of a ground cell from a biome's entries. SetMaterials sorts and resolves
 * the entries and computes the value range they span; GetMaterial uses that range as a quick
 * rejection and then returns the first entry that passes Qualifies. Nothing is random here: the
 * choice depends on position, value and entries alone, so the same cell gives the same answer
 * again.
 */
#include "procedural_utils/biome/biome_materials.h"

#include "grid/cells/cell_factory.h"
#include "procedural_utils/noise/noise_functions.h"
#include "utils/logger/logger.h"
#include "utils/math/geometry.h"

#include <algorithm>

namespace {

constexpr float kInverseTile = 0.001953125f; // 1 / 512

// C++ remainders take the sign of the dividend, so negative ones are lifted: -1 gives 511 and -512
// gives 0. The pattern thus repeats evenly across the origin.
int32_t TileRemainder(int32_t v)
{
    const int32_t r = v % 512;
    return r < 0 ? r + 512 : r;
}

// Open below and closed above, the reverse of the material band, which includes its minimum and
// excludes its maximum.
bool Between(float n, float low, float high)
{
    return low < n && n <= high;
}

} // namespace

void BiomeMaterials::SetMaterials(std::vector<BiomeMaterialEntry> entries)
{
    // Order is priority, since the first match wins: a lower index hides a higher one where their
    // bands overlap.
    std::stable_sort(entries.begin(), entries.end(),
                     [](const BiomeMaterialEntry& a, const BiomeMaterialEntry& b) {
                         return a.material_index < b.material_index;
                     });
    mMaterials = std::move(entries);
    // Inverted start values, so the first entry sets both. With no entries they stay inverted and
    // GetMaterial rejects any value.
    mValueMin = FLT_MAX;
    mValueMax = -FLT_MAX;
    for (BiomeMaterialEntry& m : mMaterials) {
        // Looks the name up only when the data is absent or belongs to another name; without a
        // factory the given data stays.
        if (mCellFactory && !m.material_name.empty() &&
            (!m.celldata || m.celldata->name != m.material_name)) {
            m.celldata = mCellFactory->GetCellData(m.material_name);
        }
        // The value range covers every entry, one whose material is unknown too: a value in its band still
        // goes on to the entries, where one with add_perlin may take it.
        mValueMin = std::min(mValueMin, m.material_min);
        mValueMax = std::max(mValueMax, m.material_max);
        if (m.celldata == nullptr) {
            continue;
        }
        // Such an entry is kept but cannot match, as no value is both at least the minimum and
        // below a smaller maximum.
        if (m.material_min > m.material_max) {
            logger << "BiomeMaterials::LoadFromFile(...) - Material load problem on material: "
                   << m.material_name << " - material_min( " << m.material_min
                   << " ) is higher than material_max( " << m.material_max << " ).\n";
        }
    }
    mLoaded = true;
}

grid::CellData* BiomeMaterials::GetMaterial(int32_t x, int32_t y, float value) const
{
    // Tests the plain value, before any noise is added. With a range of 0.2 to 0.8, a value of 0.1
    // is rejected even if an entry's noise would lift it to 0.3.
    if (!mLoaded || value < mValueMin || value > mValueMax) {
        return nullptr;
    }
    for (const BiomeMaterialEntry& m : mMaterials) {
        if (Qualifies(m, x, y, value)) {
            return m.celldata;
        }
    }
    return nullptr;
}

bool BiomeMaterials::Qualifies(const BiomeMaterialEntry& m, int32_t x, int32_t y, float value) const
{
    const auto fx = static_cast<float>(x);
    const auto fy = static_cast<float>(y);
    if (m.limit_y && (fy < m.limit_min_y || fy > m.limit_max_y)) {
        return false;
    }
    if (m.is_polygon) {
        // Polygon corners are in tile units from 0 to 1: x = -128 becomes 384, which is 0.75.
        const kuvo::math::CVector2<float> p(static_cast<float>(TileRemainder(x)) * kInverseTile,
                                            static_cast<float>(TileRemainder(y)) * kInverseTile);
        if (!IsPointInPolygon(p, m.polygon)) {
            return false;
        }
    }
    if (m.celldata == nullptr) {
        return false;
    }
    float o = value;
    // The noise shifts the value for this entry alone; later entries start from the plain value
    // again.
    if (m.add_perlin) {
        o = static_cast<float>(
                worldgen::SimplexNoise2D(fx * m.add_perlin_scale_x, fy * m.add_perlin_scale_y)) +
            value;
    }
    if (!(m.material_min <= o && o < m.material_max)) {
        return false;
    }
    if (!m.is_rare) {
        return true;
    }
    const float sx = fx * m.rare_scale_x;
    const float sy = fy * m.rare_scale_y;
    // Both patterns are checked against the same required range, and with both switched on both
    // must pass. With neither on, a rare entry is accepted like a common one.
    if (m.rare_use_perlin) {
        const float n = m.rare_use_fbm_perlin ? worldgen::SimplexFbm2D(sx, sy)
                                              : static_cast<float>(worldgen::SimplexNoise2D(sx, sy));
        if (!Between(n, m.rare_required_min, m.rare_required_max)) {
            return false;
        }
    }
    if (m.rare_use_polka) {
        const float n = worldgen::PolkaDotNoise2D(sx, sy, m.rare_polka_radius_low, m.rare_polka_radius_high,
                                                  m.rare_polka_is_boxed, m.rare_polka_probability);
        if (!Between(n, m.rare_required_min, m.rare_required_max)) {
            return false;
        }
    }
    return true;
}
