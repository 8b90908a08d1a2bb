// One emission of a particle emitter: where each particle starts (box offset, ring sector, animation
// pixel or trail step), its velocity, the free-distance test of image animations, and its creation in
// the cell world.

#include "component_updators/sprites/emitter_math.h"
#include "component_updators/sprites/particle_emitter_animation.h"
#include "component_updators/sprites/particle_emitter_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using emitter_math::Rotate;
using emitter_math::Vec2f;
namespace pf = grid::particle_flags;
namespace pf2 = grid::particle_flags2;

constexpr float kRadiansPerDegree = 0.017453292f;
constexpr float kDegreesPerRadian = 57.29578f;
constexpr float kStreakLength = 12.0f;
// Neighbouring directions whose open distance ends this close to a new blocked point count as the
// same wall (squared world units), and the arc is followed while it stays this close (squared).
constexpr float kSameWallDistanceSquared = 9.0f;
constexpr float kArcDistanceSquared = 10.0f;
// At d = 1 no two points of the arc are more than 2 apart, so the arc test cannot end the scan and
// this cap stops it at 119 degrees a side.
constexpr int32_t kMaxWallSpread = 120;

int32_t Wrap(int32_t direction)
{
    // The first remainder can be negative, which the added turn corrects: -5 becomes 355, while
    // 362 becomes 2.
    return ((direction % 360) + 360) % 360;
}

// The blocked point of direction i at distance d, relative to the entity.
Vec2f DirectionPoint(int32_t i, float d)
{
    const float a = static_cast<float>(i) * kRadiansPerDegree;
    return {-d * std::cos(a), -d * std::sin(a)};
}

// Turns an offset into a whole-degree index that DirectionPoint maps back to within about a
// degree: +x gives 179, +y gives 269 and -y gives 89. The cast cuts towards zero, so all angles
// between -1 and 1 degree share index 179. A zero offset counts as pointing along +x, and the
// clamp keeps the result inside the table.
int32_t DirectionIndex(int32_t dx, int32_t dy)
{
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy));
    const float a = d == 0.0f ? 0.0f : std::atan2(static_cast<float>(dy) / d, static_cast<float>(dx) / d);
    return std::clamp(179 - static_cast<int32_t>(-kDegreesPerRadian * a), 0, 359);
}

// Closes direction i at distance d, and the neighbours that belong to the same wall.
void CloseDirection(float* table, int32_t i, float d)
{
    table[i] = d;
    const Vec2f blocked = DirectionPoint(i, d);
    int32_t last_a = 0;
    int32_t last_b = 0;
    // Walks outwards one degree at a time on both sides. At d = 20 the point 9 degrees away is
    // 9.85 off (squared) and still within the limit of 10; at 10 degrees it is 12.2 and the walk
    // ends.
    for (int32_t s = 1; s < kMaxWallSpread; ++s) {
        const int32_t a = Wrap(i - s);
        const int32_t b = Wrap(i + s);
        // Points a and b lie equally far from the blocked point at distance d, so testing one side
        // is enough.
        if (emitter_math::LengthSquared(DirectionPoint(a, d) - blocked) > kArcDistanceSquared) {
            break;
        }
        // Remembers the farthest match and does not stop at a gap. With d = 20 and the entry 6
        // degrees away also 20, the two points are 2.1 apart and count as one wall.
        if (emitter_math::LengthSquared(DirectionPoint(a, table[a]) - blocked) <= kSameWallDistanceSquared) {
            last_a = s;
        }
        if (emitter_math::LengthSquared(DirectionPoint(b, table[b]) - blocked) <= kSameWallDistanceSquared) {
            last_b = s;
        }
    }
    // Fills the directions between i and the farthest match; the match keeps its own distance. A
    // reach of 6 covers i - 1 to i - 5, and std::min leaves entries alone that already know a
    // nearer wall.
    for (int32_t s = 1; s < last_a; ++s) {
        float& entry = table[Wrap(i - s)];
        entry = std::min(entry, d);
    }
    for (int32_t s = 1; s < last_b; ++s) {
        float& entry = table[Wrap(i + s)];
        entry = std::min(entry, d);
    }
}

// False when the particle at p lies beyond what is known to be open in its direction from the entity,
// or when it is the first point found blocked there (the table then learns the wall).
bool PassesFreeDistance(grid::GridWorld& world, const ParticleEmitterComponent& emitter, const Vec2f& origin,
                        const Vec2f& p)
{
    // The table is written through this pointer although the emitter is const, and what it learns
    // holds for later particles. It needs 360 entries, one per degree, and must not be null, which
    // EmitParticles checks before calling.
    float* table = emitter.m_collision_angles;
    const auto px = static_cast<int32_t>(p.x);
    const auto py = static_cast<int32_t>(p.y);
    const int32_t dx = px - static_cast<int32_t>(origin.x);
    const int32_t dy = py - static_cast<int32_t>(origin.y);
    const int32_t d2 = dx * dx + dy * dy;
    const int32_t i = DirectionIndex(dx, dy);
    // Comparing squares avoids a root for each particle. With an entry of 20 the offset (12, 16)
    // gives 400 and is refused without a look at the grid, while (12, 15) gives 369 and goes on to
    // the cell test.
    if (static_cast<float>(d2) >= table[i] * table[i]) {
        return false;
    }
    grid::ICell* cell = world.GetChunkMap()->GetCell(px, py);
    // The emitter's own material does not count as a wall, so cells it has already laid down do
    // not close a direction.
    if (cell && !IsCellPassableForEmitter(cell, emitter) && cell->GetMaterial() != emitter.m_material_id) {
        CloseDirection(table, i, std::sqrt(static_cast<float>(d2)));
        return false;
    }
    return true;
}

int32_t RoundAwayFromZeroHalf(float v)
{
    return static_cast<int32_t>(v >= 0.0f ? std::floor(v + 0.5f) : std::floor(v - 0.5f));
}

// A grid-snapped trail puts at most one particle on a cell.
bool IsSameTrailCell(ParticleEmitterComponent& emitter, const Vec2f& p)
{
    if (emitter.trail_gap < 1.0f || !emitter.is_trail || !emitter.render_on_grid) {
        return false;
    }
    const kuvo::math::CVector2<int> cell(RoundAwayFromZeroHalf(p.x), RoundAwayFromZeroHalf(p.y));
    // Only the last cell is remembered, so a trail that returns to an older cell emits there
    // again. The flag keeps the first particle from being compared with a position that was not
    // yet written.
    if (emitter.m_has_emitted && cell.x == emitter.m_last_emit_position.x &&
        cell.y == emitter.m_last_emit_position.y) {
        return true;
    }
    emitter.m_last_emit_position = cell;
    emitter.m_has_emitted = true;
    return false;
}

void SetFlag(uint8_t& flags, uint8_t bit, bool on)
{
    flags = on ? static_cast<uint8_t>(flags | bit) : static_cast<uint8_t>(flags & ~bit);
}

void ApplyParticleSettings(grid::CellParticle& particle, const ParticleEmitterComponent& emitter)
{
    // SetFlag also clears the bit, so the emitter's setting replaces whatever the particle was
    // created with. The streak flag below is only ever added.
    SetFlag(particle.mFlags2, pf2::kOnGrid, emitter.render_on_grid);
    if (emitter.draw_as_long) {
        particle.mFlags |= pf::kStreak;
        particle.mStreakLength = kStreakLength;
    }
    particle.mNoiseStrength = emitter.airflow_force;
    particle.mNoiseScale = emitter.airflow_scale;
    particle.mDrag = emitter.friction;
    particle.mAttractor = emitter.m_particle_attractor_id;
    SetFlag(particle.mFlags2, pf2::kSingleWidth, emitter.particle_single_width);
    if (emitter.fade_based_on_lifetime && particle.mLifetime > 0.0f) {
        // The rate adds up to -1 over the whole lifetime: 2 gives -0.5 per unit of time. Particles
        // without a positive lifetime keep their rate, which also avoids a division by zero.
        particle.mColorRate[3] = -1.0f / particle.mLifetime;
    }
}

void MarkCreatedCell(grid::ICell* cell, const ParticleEmitterComponent& emitter)
{
    if (!cell) {
        return;
    }
    if (emitter.fire_cells_dont_ignite_damagemodel && cell->GetCellKind() == grid::kCellTypeFire) {
        static_cast<grid::CFireCell*>(cell)->mIgnitesDamageModels = 0;
    }
    if (emitter.set_magic_creation) {
        cell->mKeepActive = 1;
        cell->SetFrameStamp(GetPhysicsContext().GetGameFrame());
    }
}

void CreateOne(grid::GridWorld& world, const ParticleEmitterComponent& emitter, const Vec2f& p,
               const Vec2f& v, uint32_t color)
{
    GridParticles& particles = *world.GetGridParticles();
    const bool front = !emitter.render_back;
    const int32_t material = emitter.m_material_id;
    // The first matching kind wins: sparks, then real cells, then real particles, then cosmetic
    // ones, then the plain fallback. Sparks and cells return early and so do not get
    // ApplyParticleSettings.
    if (emitter.custom_style == PARTICLE_EMITTER_CUSTOM_STYLE::FIRE) {
        particles.AddSpark(p.x, p.y, v.x, v.y, color, -1, -1);
        return;
    }
    if (emitter.create_real_particles) {
        const auto x = static_cast<int32_t>(p.x);
        const auto y = static_cast<int32_t>(p.y);
        // Asked before CreateCell, since it judges the cell that stands there now. A real cell
        // takes neither the velocity nor the colour computed for this emission.
        const bool replace = IsCellPassableForEmitter(world.GetChunkMap()->GetCell(x, y), emitter);
        MarkCreatedCell(world.CreateCell(x, y, material, replace), emitter);
        return;
    }
    grid::CellParticle* particle = nullptr;
    if (emitter.emit_real_particles) {
        particle = particles.CreateParticle(material, p.x, p.y, v.x, v.y, false, color, front);
        if (particle) {
            // Launched: it passes through what surrounds the emitter until it reaches air or gas.
            particle->mState = grid::kParticleThrown;
            particle->mDensity = 0.0f;
        }
    } else if (emitter.emit_cosmetic_particles) {
        particle = particles.CreateCosmeticParticle(material, p.x, p.y, v.x, v.y, color, emitter.lifetime_min,
                                                    emitter.lifetime_max, emitter.cosmetic_force_create,
                                                    front, emitter.collide_with_grid);
        if (particle) {
            // The emitter's gravity is applied on this branch only; particles from CreateParticle
            // keep the gravity they come with.
            particle->mGravityX = emitter.gravity.x;
            particle->mGravityY = emitter.gravity.y;
        }
    } else {
        particle = particles.CreateParticle(material, p.x, p.y, v.x, v.y, true, color, front);
    }
    if (particle) {
        ApplyParticleSettings(*particle, emitter);
    }
}

// The start of one particle that neither the ring nor an animation places: the base, which then steps.
struct EmissionCursor
{
    Vec2f base;
    Vec2f step;
    int32_t point = -1;
};

} // namespace

// Each turn of the loop picks a start point, drops repeats on a trail cell, computes the velocity,
// tests the free distance and creates the particle. A particle refused at any step still uses up
// one of count, so fewer may appear.
void ParticleEmitterSystem::EmitParticles(ZEF::Entity* entity, ParticleEmitterComponent* emitter,
                                          float base_x, float base_y, int32_t count, float step_x,
                                          float step_y, float velocity_multiplier,
                                          const ParticleEmitter_Animation* animation, int32_t first_point)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    const Vec2f origin = entity->GetPosition();
    const float sx = entity->GetTransform().scale.x;
    const float sy = entity->GetTransform().scale.y;
    const float theta = emitter_math::EntityAngle(entity);
    // Rolled once per call, so that all pixels of an animation shift together and the picture
    // keeps its shape. Without an animation each particle rolls its own offset in the loop.
    const float rx0 = RandomFloat(emitter->x_pos_offset_min, emitter->x_pos_offset_max);
    const float ry0 = RandomFloat(emitter->y_pos_offset_min, emitter->y_pos_offset_max);
    EmissionCursor cursor{{base_x, base_y}, {step_x, step_y}, first_point};
    for (int32_t i = 0; i < count; ++i) {
        uint32_t color = emitter->color;
        Vec2f random(rx0, ry0);
        if (!animation) {
            random.x = RandomFloat(emitter->x_pos_offset_min, emitter->x_pos_offset_max);
            random.y = RandomFloat(emitter->y_pos_offset_min, emitter->y_pos_offset_max);
        }
        // The entity's scale applies to the fixed offset but not to the random part; both are then
        // turned by the entity's angle.
        const Vec2f offset(emitter->offset.x * sx + random.x, emitter->offset.y * sy + random.y);
        if (!RandomChance(emitter->emission_chance)) {
            ++cursor.point;
            continue;
        }
        Vec2f p = cursor.base + Rotate(theta, offset);
        if (emitter->area_circle_radius.max > 0.0f) {
            const ValueRange& ring = emitter->area_circle_radius;
            // The root evens out the density over the area when min is 0: with max 10 a roll of
            // 0.25 gives radius 5, and the disc of radius 5 holds a quarter of the area.
            const float r = std::sqrt(RandomFloat(0.0f, 1.0f)) * (ring.max - ring.min) + ring.min;
            // Half the sector goes to each side of the entity's angle: 90 degrees spans theta - 45
            // to theta + 45.
            const float h = emitter->area_circle_sector_degrees * kRadiansPerDegree * 0.5f;
            const float phi = RandomFloat(theta - h, theta + h);
            p += Vec2f(r * std::cos(phi), r * std::sin(phi));
        } else if (animation && cursor.point >= 0 &&
                   static_cast<size_t>(cursor.point) < animation->points.size()) {
            const ParticleEmitter_Animation::Point& pixel =
                animation->points[static_cast<size_t>(cursor.point)];
            // Advanced before the roll, so a pixel that fails it is used up and the next particle
            // takes the next pixel.
            ++cursor.point;
            const float weight =
                static_cast<float>(pixel.weight) * emitter->image_animation_emission_probability;
            // A weight of 255 with probability 0.5 gives 127.5, so about half the rolls pass. A
            // weight of 0 fails every roll.
            if (RandomFloat(0.0f, 255.0f) >= weight) {
                continue;
            }
            p += Vec2f(pixel.x, pixel.y);
            // A pixel colour of 0 stands for none and keeps the emitter's colour.
            color = pixel.color != 0 ? pixel.color : color;
        } else {
            // Stepped after p was taken, so the first particle starts at the base itself: base 10
            // and step 2 give 10, 12, 14. Ring and animation particles leave the base where it is.
            cursor.base += cursor.step;
        }
        // This check records the cell before the free-distance test below, so a particle refused
        // there has still claimed its cell.
        if (IsSameTrailCell(*emitter, p)) {
            continue;
        }
        // Scaling the velocity as well makes a mirrored entity, with scale -1, emit towards its
        // mirrored side.
        const Vec2f w(RandomFloatBetween(emitter->x_vel_min, emitter->x_vel_max) * sx,
                      RandomFloatBetween(emitter->y_vel_min, emitter->y_vel_max) * sy);
        const float spread = emitter->direction_random_deg * kRadiansPerDegree;
        const float jitter = RandomFloatBetween(-spread, spread);
        Vec2f v = Rotate(theta + jitter, w) * velocity_multiplier;
        // Added after the multiplier and the rotation, so neither changes this outward push.
        v += (p - origin).Normalized() * emitter->velocity_always_away_from_center;
        // Placed last because it reads the grid and may close directions in the table, which
        // should happen only for particles that passed the other tests.
        if (emitter->image_animation_raytrace_from_center && emitter->m_collision_angles &&
            !PassesFreeDistance(*world, *emitter, origin, p)) {
            continue;
        }
        CreateOne(*world, *emitter, p, v, color);
    }
}
