/*
 * Throws up dust from the sand cells in a rectangle, as when a character lands. KickUpCellsInRect
 * scans the rectangle cell by cell: a sand cell emits a cosmetic particle and may then lose hit
 * points, while another cell can pass a push on to the rigid body it belongs to. The character
 * settings decide on damage and pushing; without them only dust appears.
 */
#include "gameplay_utils/services/ground_hit_dust.h"

#include "components/player/character_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/random/random.h"

namespace {

// Cosmetic dust lives this long.
constexpr float kDustLifeMin = 5.0f;
constexpr float kDustLifeMax = 10.0f;

// Rectangles that merely share an edge do not touch: for a world from x 0 with width 512, a
// rectangle starting at 512 or ending at 0 is outside.
bool TouchesWorld(const grid::GridWorld& world, int32_t x0, int32_t y0, int32_t x1, int32_t y1)
{
    const grid::IntRect& rect = world.GetWorldRect();
    return x1 > rect.x && x0 < rect.x + rect.w && y1 > rect.y && y0 < rect.y + rect.h;
}

void Crumble(grid::GridWorld& world, grid::ICell* cell, int32_t x, int32_t y, int32_t damage_min,
             int32_t damage_max, float destroy_ground)
{
    // The fraction is dropped when the damage is subtracted: a roll of 5 with destroy_ground 0.5
    // gives 2.5, so 10 hit points become 8. A product below 1 takes nothing.
    const float damage = static_cast<float>(RandomInRange(damage_min, damage_max)) * destroy_ground;
    const int32_t hp = cell->GetHp() - static_cast<int32_t>(damage);
    cell->SetHp(hp);
    if (hp < 1) {
        // Crumbled to air: the slot is emptied (the cell factory keeps no record of air, so a cell of
        // material 0 would do the same).
        world.CreateCell(x, y, static_cast<grid::CellData*>(nullptr), true);
    }
}

// A landing shoves the loose bodies under it upwards. Only dynamic bodies move under an impulse; the
// rigid-body step may be running on a worker, so it is waited for before the first push.
void PushBody(b2Body* body, int32_t x, int32_t y, const DustVelocityBox& velocity, float multiplier,
              bool& waited)
{
    if (!body || body->GetType() != b2_dynamicBody) {
        return;
    }
    // The flag belongs to the caller and lasts for the whole rectangle, so the wait happens at
    // most once per call, and not at all when no dynamic body is met.
    if (!waited) {
        if (PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld()) {
            physics->WaitForStep();
        }
        waited = true;
    }
    const b2Vec2 at = WorldToBox2D(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
    const float v = RandomFloat(velocity.min_vy, velocity.max_vy);
    // World y grows downwards, hence the minus: a roll of 20 with multiplier 0.5 gives an impulse
    // of -10. The last argument wakes a sleeping body.
    body->ApplyLinearImpulse(b2Vec2(0.0f, -v * multiplier), at, true);
}

} // namespace

void KickUpCellsInRect(grid::GridWorld& world, const DustRect& rect, const DustVelocityBox& velocity,
                       float offset_y, int32_t damage_min, int32_t damage_max,
                       const CharacterDataComponent* settings)
{
    // The casts cut towards zero, so 10.9 becomes 10 and -3.7 becomes -3.
    const auto x0 = static_cast<int32_t>(rect.min_x);
    const auto y0 = static_cast<int32_t>(rect.min_y);
    const auto x1 = static_cast<int32_t>(rect.max_x);
    const auto y1 = static_cast<int32_t>(rect.max_y);
    GridParticles* particles = world.GetGridParticles();
    if (!particles || !TouchesWorld(world, x0, y0, x1, y1)) {
        return;
    }
    const float destroy_ground = settings ? settings->destroy_ground : 0.0f;
    const bool push = settings && settings->eff_hg_update_box2d;
    bool waited = false;
    // The far edges are excluded: x from 10 to 13 visits 10, 11 and 12.
    for (int32_t y = y0; y < y1; ++y) {
        for (int32_t x = x0; x < x1; ++x) {
            grid::ICell* cell = world.GetChunkMap()->GetCell(x, y);
            if (!cell) {
                continue;
            }
            if (!cell->IsSand()) {
                if (push) {
                    // The push is made per cell, so a body with several cells in the rectangle
                    // receives several impulses, each at its own cell. `push` already implies that
                    // settings is not null.
                    PushBody(cell->GetBody(), x, y, velocity, settings->eff_hg_b2force_multiplier, waited);
                }
                continue;
            }
            const float vx = RandomFloat(velocity.min_vx, velocity.max_vx);
            const float vy = RandomFloat(velocity.min_vy, velocity.max_vy);
            // The particle takes its material and colour from the cell, so it has to be created
            // before Crumble, which may empty the slot.
            particles->CreateCosmeticParticle(cell->GetMaterial(), static_cast<float>(x),
                                              static_cast<float>(y) - offset_y, vx, vy, cell->GetColor(),
                                              kDustLifeMin, kDustLifeMax, true, false, false);
            if (destroy_ground > 0.0f) {
                Crumble(world, cell, x, y, damage_min, damage_max, destroy_ground);
            }
        }
    }
}
