#pragma once
// BiomeMaterials: what a biome's solid ground is made of: material entries, each with the band of the
// generation value it fills and optional noise, height, polygon and rare-pattern conditions. The
// entries are the enabled material components of the biome file's "Materials" entity, copied into
// plain records by the layer that reads entities (it also keeps the vegetation and fossils, in a
// derived class). World generation only chooses among them.

#include "grid/generation/vegetation_rule.h"
#include "utils/math/vector2.h"

#include <cfloat>
#include <cstdint>
#include <string>
#include <vector>

class CellFactory;
class GameWorld;
namespace grid {
class CellData;
class GridWorld;
} // namespace grid
namespace worldgen {
class BitmapNoise;
}

// The members of a material component that the choice reads.
struct BiomeMaterialEntry
{
    grid::CellData* celldata = nullptr;
    std::string material_name;
    int32_t material_index = 10;
    float material_min = 0.1f;
    float material_max = 0.1f;
    bool add_perlin = false;
    float add_perlin_scale_x = 1.0f;
    float add_perlin_scale_y = 1.0f;
    bool is_rare = false;
    bool limit_y = false;
    float limit_min_y = 100.0f;
    float limit_max_y = 2048.0f;
    bool rare_use_perlin = false;
    bool rare_use_fbm_perlin = false;
    bool rare_use_polka = true;
    float rare_scale_x = 0.05f;
    float rare_scale_y = 0.05f;
    float rare_polka_radius_low = 0.2f;
    float rare_polka_radius_high = 0.65f;
    bool rare_polka_is_boxed = true;
    float rare_polka_probability = 0.2f;
    float rare_required_min = 0.2f;
    float rare_required_max = 1.0f;
    bool is_polygon = false;
    std::vector<kuvo::math::CVector2<float>> polygon;
};

class BiomeMaterials
{
public:
    virtual ~BiomeMaterials() = default;

    // Takes the entries in their component order: sorts them by material_index (stably: equal indices
    // keep their order), resolves each material by name through the cell factory, and widens the value
    // range by every entry that has a material (a band whose minimum is above its maximum is logged and
    // kept). Marks the record loaded.
    void SetMaterials(std::vector<BiomeMaterialEntry> entries);

    // The first entry whose conditions hold at the position for the value; null when the record is not
    // loaded, the value lies outside the range, or no entry qualifies.
    grid::CellData* GetMaterial(int32_t x, int32_t y, float value) const;

    // [SECTION] Vegetation
    // Plants one tree, bush or visual plant of the rule standing at (x, y); false (the world left as
    // it was) when it does not fit. The layer that reads the records places them; false here.
    virtual bool InsertTree(GameWorld* /*game_world*/, grid::GridWorld* /*world*/,
                            const VegetationRule& /*rule*/, int32_t /*x*/, int32_t /*y*/)
    {
        return false;
    }
    // Plants one plant of the rule hanging at (x, y); false when it could not be made.
    virtual bool InsertCeilingPlant(GameWorld* /*game_world*/, grid::GridWorld* /*world*/,
                                    const VegetationRule& /*rule*/, int32_t /*x*/, int32_t /*y*/)
    {
        return false;
    }
    // The prepared vegetation records of the biome, in their list order.
    std::vector<VegetationRule> mVegetationRules;
    // The biome's props.
    std::vector<BiomeProp> mProps;

    float mValueMin = FLT_MAX;
    float mValueMax = -FLT_MAX;
    std::vector<BiomeMaterialEntry> mMaterials;
    bool mLoaded = false;
    CellFactory* mCellFactory = nullptr;
    // The biome's map as the biome had it when the file was read; the big wang map replaces it.
    worldgen::BitmapNoise* mBitmapNoise = nullptr;

private:
    bool Qualifies(const BiomeMaterialEntry& m, int32_t x, int32_t y, float value) const;
};
