#pragma once
// VegetationRule: what chunk generation and finishing read of one vegetation record of a biome (trees,
// grass, ceiling plants); BiomeProp: a prop of a biome. The world generator copies the record's values into
// the rule when the biome's records are prepared; `component` points back at the record itself, which only
// the layers that place the plants read. Rules do not change while chunk jobs run.

#include "utils/safearray/array2d.h"

#include <cstdint>

class VegetationComponent;

struct VegetationRule
{
    float rand_seed = 1234.0f;
    float tree_width = 120.0f; // cells per slot that may hold one plant; 0 places nothing
    float tree_radius_low = 0.3f;
    float tree_radius_high = 0.7f;
    float tree_probability = 0.7f;
    bool is_visual = false;
    bool is_grass = false;
    bool is_ceiling_plant = false;
    bool check_safety = false;
    bool is_rare = false;
    bool grass_requires_neighbors = false;
    int32_t tree_material_id = -1;
    int32_t material_id_on_top_of = -1; // -1: on any material
    int32_t height_check = 0;
    int32_t max_y = 99999;
    int32_t image_width = 0; // the tree image; 0 x 0 without one
    int32_t image_height = 0;
    float visual_offset_y = 0.0f;
    VegetationComponent* component = nullptr; // not owned
};

// A prop of a biome: a picture made into a body of its material, scattered over generated chunks
// between min_count and max_count times (the picture belongs to the biome's records).
class BiomeProp
{
public:
    int32_t min_count = 0;
    int32_t max_count = 0;
    double seed_offset = 0.0;
    int32_t material = -1;
    const kuvo::CArray2D<uint32_t>* image = nullptr; // opaque pixels (alpha not 0) are the body
};

// A place along a chunk's top row where a rule may put a plant.
struct VegetationCandidate
{
    double x = 0.0;
    const VegetationRule* rule = nullptr;
};
