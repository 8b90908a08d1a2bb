/*
 * Moves the points of a verlet body through a time step, using plain arrays indexed by point. The
 * force functions add to an array that VerletIntegrate turns into movement, so it must start each
 * step at zero. The link, stretch and animation functions shift positions directly, which also
 * changes the velocity implied by the previous positions. Two results carry over to later steps: a
 * freedom of 0 from a blocking cell switches off the wind for that point, and a material id picked
 * up from a liquid selects the wet dampening.
 */
#include "component_updators/physics/verlet_step.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "utils/math/color.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr float kMinLinkLength = 0.01f;

struct VerletCellHit
{
    grid::ICell* cell = nullptr;
    int32_t x = 0;
    int32_t y = 0;
};

// x truncated, y rounded up: a point resting on a floor looks at the floor's top row.
VerletCellHit VerletCellAt(GridChunkMap* cells, const VerletVec2& p)
{
    VerletCellHit at;
    at.x = static_cast<int32_t>(p.x);
    at.y = static_cast<int32_t>(std::ceil(p.y));
    at.cell = cells ? cells->GetCell(at.x, at.y) : nullptr;
    return at;
}

bool IsVerletBlocking(grid::ICell* cell)
{
    return cell && cell->GetPlatformType() == 1;
}

bool IsVerletFlowingLiquid(grid::ICell* cell)
{
    return cell && cell->IsLiquid() && !cell->IsSand() && !cell->IsStatic();
}

// Zero or negative mass gives 0, which the link functions treat as immovable.
float VerletInverseMass(float mass)
{
    return mass > 0.0f ? 1.0f / mass : 0.0f;
}

float VerletLength(const VerletVec2& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

void PickUpLiquid(grid::ICell* cell, int32_t i, uint32_t* colors, uint32_t* materials,
                  const VerletStepParams& params)
{
    const grid::CellData* material = cell->GetCellData();
    if (!material || material->liquid_stains == 0) {
        return;
    }
    // Points 6 to 9 of each ten, the edge stripe in VerletSprite::DrawCloth, take the stain only
    // about once in 30 tries, and never without a generator.
    if (i % 10 > 5 && (!params.random || VerletRandomInt(*params.random, 1, 30) != 1)) {
        return;
    }
    uint32_t color = cell->GetStainColor();
    const int32_t bits = material->liquid_stains;
    // The last matching bit wins: bit 2 mixes a tenth of the liquid's colour into the old one, but
    // bit 1 or 4 replaces that mix with translucent black.
    if (bits & 2) {
        color = VerletBlendColors(color, colors[i], 0.1f, true);
    }
    if (bits & 1) {
        color = ColorFloatToRGBA32(kuvo::CColorFloat(0.0f, 0.0f, 0.0f, 0.21f));
    }
    if (bits & 4) {
        color = ColorFloatToRGBA32(kuvo::CColorFloat(0.0f, 0.0f, 0.0f, 0.28f));
    }
    colors[i] = color;
    materials[i] = static_cast<uint32_t>(cell->GetMaterial());
}

// The step ends in a blocking cell: the point stops halfway, or where it was (lifted one pixel when the
// cell above is free). Returns the point's freedom.
float StopAtBlock(VerletVec2& p, VerletVec2& q, const VerletVec2& next, bool stain,
                  const VerletStepParams& params)
{
    // Going from y 10 towards 14, the midpoint is 12. If it is free, the point moves there and
    // keeps half of its step as velocity.
    const VerletVec2 mid((p.x + next.x) * 0.5f, (p.y + next.y) * 0.5f);
    const VerletCellHit at = VerletCellAt(params.cells, mid);
    if (!IsVerletBlocking(at.cell)) {
        q = p;
        p = mid;
        return 1.0f;
    }
    // Lifted onto a free cell above; where no chunk is loaded there is nothing to stand on.
    if (params.cells->HasChunk(at.x, at.y - 1) && !IsVerletBlocking(params.cells->GetCell(at.x, at.y - 1))) {
        p = VerletVec2(p.x, p.y - 1.0f);
    }
    // Set after the lift, so the point loses its velocity and the lift does not count as upward
    // motion.
    q = p;
    const grid::CellData* material = at.cell->GetCellData();
    if (stain && material && material->stainable && params.stains) {
        params.stains->push_back({at.x, at.y});
    }
    return 0.0f;
}

} // namespace

int32_t VerletRandomInt(kuvo::RandomGenerator& random, int32_t low, int32_t high)
{
    const double span = static_cast<double>(high - low + 1);
    // For 1 to 30, a generator value of 0.5 gives 1 + 15 = 16. The cap turns a value of 1.0 into
    // 30 rather than 31.
    return low + std::min(high - low, static_cast<int32_t>(random.Next() * span));
}

uint32_t VerletBlendColors(uint32_t a, uint32_t b, float w, bool blend_alpha)
{
    uint32_t out = 0;
    for (int32_t channel = 0; channel < 4; ++channel) {
        const int32_t shift = channel * 8;
        const float ca = static_cast<float>((a >> shift) & 0xffu);
        const float cb = static_cast<float>((b >> shift) & 0xffu);
        const uint32_t mixed = channel == 3 && !blend_alpha ? ((b >> shift) & 0xffu)
                                                            : static_cast<uint32_t>(ca * w + cb * (1.0f - w));
        out |= (mixed & 0xffu) << shift;
    }
    return out;
}

void VerletApplyGravity(const float* masses, VerletVec2* forces, int32_t count)
{
    for (int32_t i = 0; i < count; ++i) {
        // VerletIntegrate divides the mass out again, so all positive masses fall alike: 600 * 0.5
        // / 3600, about 0.083 pixels added per step at 1/60 s. A negative mass is driven upwards.
        forces[i].y += masses[i] * kVerletGravity;
    }
}

void VerletApplyWind(const VerletVec2* positions, const float* freedoms, VerletVec2* forces,
                     const VerletStepParams& params, int32_t count)
{
    const float t = params.wind_change_speed * params.time;
    const float s1 = std::sin(25.0f * t);
    // Stays within 0.5..1.5, so the main push keeps the sign of the wind: 180 to 540 for a wind of
    // 1. The s1 terms do not depend on the wind, so points can tremble in still air.
    const float s2 = (std::sin(t) + 1.0f) * 0.5f + 0.5f;
    const float s3 = std::sin(0.4f * t);
    const float w = params.wind;
    for (int32_t i = 0; i < count; ++i) {
        const float x = positions[i].x;
        const float y = positions[i].y;
        const float f = freedoms[i];
        forces[i].x += (std::sin(5.0f * x) * s1 * 100.0f + w * 1.2f * s2 * 300.0f) * f;
        forces[i].y += (std::sin(5.0f * y) * s1 * 0.2f * 100.0f +
                        std::sin(0.005f * y) * s3 * 0.2f * (std::fabs(w) * 5.0f + 1.0f) * 300.0f) *
                       f;
    }
}

void VerletIntegrate(VerletVec2* positions, VerletVec2* positions_prev, const VerletVec2* forces,
                     const float* masses, const float* dampenings, float* freedoms, uint32_t* colors,
                     uint32_t* materials, const VerletStepParams& params, int32_t count)
{
    // Rolled once per call, so in one step either every blocked point may stain or none: 1 always
    // allows it, 60 about one step in 60.
    const bool stain = params.stain_probability != 0 && params.random &&
                       VerletRandomInt(*params.random, 1, params.stain_probability) == 1;
    const float dt2 = params.dt * params.dt;
    for (int32_t i = 0; i < count; ++i) {
        VerletVec2& p = positions[i];
        VerletVec2& q = positions_prev[i];
        const float damp = materials[i] != 0 ? kVerletWetDampening : dampenings[i];
        // fabs lets a point of negative mass still answer to forces, though VerletSolveLinks holds
        // it fixed. A mass of 0 leaves only the damped velocity.
        const float inverse = VerletInverseMass(std::fabs(masses[i]));
        const VerletVec2 step((p.x - q.x) * damp + forces[i].x * inverse * 0.5f * dt2,
                              (p.y - q.y) * damp + forces[i].y * inverse * 0.5f * dt2);
        const VerletVec2 next(p.x + step.x, p.y + step.y);
        float freedom = 1.0f;
        const VerletCellHit at = params.collide ? VerletCellAt(params.cells, next) : VerletCellHit{};
        if (IsVerletBlocking(at.cell)) {
            freedom = StopAtBlock(p, q, next, stain, params);
        } else if (IsVerletFlowingLiquid(at.cell)) {
            PickUpLiquid(at.cell, i, colors, materials, params);
            q = p;
            // A step of 10 pixels becomes 7, and as q is the old position, the point also carries
            // only 7 on as velocity.
            p = VerletVec2(p.x + step.x * kVerletLiquidFactor, p.y + step.y * kVerletLiquidFactor);
        } else {
            q = p;
            p = next;
        }
        freedoms[i] = freedom;
    }
}

void VerletSolveLinks(VerletVec2* positions, const VerletLink* links, const float* masses, float k,
                      int32_t link_count)
{
    for (int32_t l = 0; l < link_count; ++l) {
        const VerletLink& link = links[l];
        VerletVec2& a = positions[link.i];
        VerletVec2& b = positions[link.j];
        const VerletVec2 d(a.x - b.x, a.y - b.y);
        const float length = VerletLength(d);
        // Relative error, negative when stretched. Points 12 apart with a rest length of 10 give
        // -1/6; with equal masses and k = 1 each moves 1 pixel inwards. Masses of 1 and 3 split
        // the correction 0.75 to 0.25, the lighter point moving more.
        const float e = (link.resting_distance - length) / std::max(length, kMinLinkLength);
        const float ia = VerletInverseMass(masses[link.i]);
        const float ib = VerletInverseMass(masses[link.j]);
        // Two massless points have no share to split.
        if (ia + ib <= 0.0f) {
            continue;
        }
        const float wa = ia / (ia + ib) * k;
        const float wb = k - wa;
        a = VerletVec2(a.x + d.x * wa * e, a.y + d.y * wa * e);
        b = VerletVec2(b.x - d.x * wb * e, b.y - d.y * wb * e);
    }
}

// Works from the top row down and moves only the lower point, so each correction carries into the
// rows beneath. Masses are ignored, and points past the last full row are left out: 7 points at
// width 3 make two rows.
void VerletConstrainStretching(VerletVec2* positions, float resting_distance, int32_t count, int32_t width)
{
    if (width < 1) {
        return;
    }
    const int32_t rows = count / width;
    for (int32_t r = 0; r + 1 < rows; ++r) {
        for (int32_t c = 0; c < width; ++c) {
            const VerletVec2& upper = positions[r * width + c];
            VerletVec2& lower = positions[(r + 1) * width + c];
            const VerletVec2 d(upper.x - lower.x, upper.y - lower.y);
            const float length = VerletLength(d);
            if (length == 0.0f) {
                continue;
            }
            // Negative when the points are too close, so the lower one is also pushed away: with a
            // rest of 10, a gap of 8 opens by 2.
            const float move = length - resting_distance;
            lower = VerletVec2(lower.x + d.x / length * move, lower.y + d.y / length * move);
        }
    }
}

// Pulls the second point of each link towards a target at offset from the first, swayed sideways
// by a sine whose phase grows with the link index, so a wave runs along the links.
void VerletAnimate(VerletVec2* positions, const VerletLink* links, const float* masses, int32_t link_count,
                   const VerletVec2& offset, float speed, float energy, float amount, float sign, float time)
{
    const float length = VerletLength(offset);
    if (length == 0.0f) {
        return;
    }
    const VerletVec2 u(offset.x / length, offset.y / length);
    const float quarter = 1.5707963705062866f;
    const VerletVec2 perpendicular(std::cos(quarter) * u.x - std::sin(quarter) * u.y,
                                   std::cos(quarter) * u.y + std::sin(quarter) * u.x);
    for (int32_t l = 0; l < link_count; ++l) {
        const VerletVec2& a = positions[links[l].i];
        VerletVec2& b = positions[links[l].j];
        const float wave = std::sin((static_cast<float>(l) + time) * speed) * amount * sign;
        const VerletVec2 target(a.x + offset.x + perpendicular.x * wave,
                                a.y + offset.y + perpendicular.y * wave);
        const VerletVec2 d(target.x - b.x, target.y - b.y);
        const float distance = VerletLength(d);
        const float ia = VerletInverseMass(masses[links[l].i]);
        const float ib = VerletInverseMass(masses[links[l].j]);
        if (ia + ib <= 0.0f) {
            continue;
        }
        // Share of the way covered: energy 0.5 with equal masses moves b a quarter of the
        // distance. A massless b stays where it is.
        const float k = energy * ib / (ia + ib);
        const float scale = k * (distance / std::max(distance, kMinLinkLength));
        b = VerletVec2(b.x + d.x * scale, b.y + d.y * scale);
    }
}

void VerletBlurClothColors(uint32_t* colors, int32_t count, int32_t width)
{
    if (width < 3) {
        return;
    }
    const int32_t rows = count / width;
    for (int32_t r = 1; r + 1 < rows; ++r) {
        for (int32_t c = 1; c + 1 < width; ++c) {
            const uint32_t around[4] = {colors[r * width + c - 1], colors[r * width + c + 1],
                                        colors[(r - 1) * width + c], colors[(r + 1) * width + c]};
            uint32_t mean = 0;
            for (int32_t channel = 0; channel < 4; ++channel) {
                float sum = 0.0f;
                for (uint32_t color : around) {
                    sum += static_cast<float>((color >> (channel * 8)) & 0xffu) / 255.0f;
                }
                mean |= (static_cast<uint32_t>(sum * 0.25f * 255.0f) & 0xffu) << (channel * 8);
            }
            // Written in place, so the left and upper neighbours may already be blurred. A lone
            // 200 well inside the cloth first gives about 50 to each of those two, then drops to
            // about 25 itself.
            colors[r * width + c] = mean;
        }
    }
}
