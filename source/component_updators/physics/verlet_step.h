#pragma once
// The pieces of one verlet step over a body's fixed arrays: forces (gravity, wind), the integration
// with collision against the cell grid, the link relaxation, the stretch limit, the animation and the
// cloth's colour blur. Positions are world pixels (y down), times seconds. Each function touches only
// the arrays it is given and reads the grid without changing it: a cell a point stains is recorded in
// the step's own list and coloured later by the main thread, so bodies stepped on several workers at
// once never write the same cell.

#include "components/common/physics_value_types.h"

#include <cstdint>
#include <vector>

class GridChunkMap;
namespace kuvo {
class RandomGenerator;
}

using VerletVec2 = kuvo::math::CVector2<float>;

inline constexpr float kVerletGravity = 600.0f;     // pixels per second squared
inline constexpr float kVerletLiquidFactor = 0.7f;  // share of its step a point makes through liquid
inline constexpr float kVerletWetDampening = 0.85f; // velocity kept by a point wet from a liquid
inline constexpr uint32_t kVerletStainColor = 0xFF642864u;
inline constexpr float kVerletStainWeight = 0.3f;

// A blocking cell a point ran into, to be stained towards kVerletStainColor.
struct VerletCellStain
{
    int32_t x = 0;
    int32_t y = 0;
};

struct VerletStepParams
{
    float dt = 1.0f / 60.0f;
    float time = 0.0f;
    float wind = 0.0f;
    float wind_change_speed = 1.0f;
    bool collide = true;
    int32_t stain_probability = 0;
    GridChunkMap* cells = nullptr;           // null: no cells at all
    kuvo::RandomGenerator* random = nullptr; // the job's own generator
    std::vector<VerletCellStain>* stains = nullptr;
};

// An integer in [low, high] from the job's generator.
int32_t VerletRandomInt(kuvo::RandomGenerator& random, int32_t low, int32_t high);

// Per channel a * w + b * (1 - w), truncated; alpha too only with blend_alpha (else b's alpha).
uint32_t VerletBlendColors(uint32_t a, uint32_t b, float w, bool blend_alpha);

void VerletApplyGravity(const float* masses, VerletVec2* forces, int32_t count);
void VerletApplyWind(const VerletVec2* positions, const float* freedoms, VerletVec2* forces,
                     const VerletStepParams& params, int32_t count);
// Moves every point by its implicit velocity and force; blocking cells stop it, liquids slow it and may
// stain it.
void VerletIntegrate(VerletVec2* positions, VerletVec2* positions_prev, const VerletVec2* forces,
                     const float* masses, const float* dampenings, float* freedoms, uint32_t* colors,
                     uint32_t* materials, const VerletStepParams& params, int32_t count);
// One Gauss-Seidel pass; k is the share of each link's error corrected.
void VerletSolveLinks(VerletVec2* positions, const VerletLink* links, const float* masses, float k,
                      int32_t link_count);
void VerletConstrainStretching(VerletVec2* positions, float resting_distance, int32_t count, int32_t width);
void VerletAnimate(VerletVec2* positions, const VerletLink* links, const float* masses, int32_t link_count,
                   const VerletVec2& offset, float speed, float energy, float amount, float sign, float time);
// In place, inner points only: each becomes the mean of its four neighbours.
void VerletBlurClothColors(uint32_t* colors, int32_t count, int32_t width);
