/*
 * Puts one cell of a rigid body into its world slot and settles what becomes of the cell already
 * there. PlaceSolidCellInGrid drives it: it first lifts an occupant that still waits for its own
 * write-back, then decides between taking the slot and being blocked. The helpers above it supply
 * the parts of that decision, from the speed of the body at the cell to drag, chance pushes,
 * cosmetic splashes and the impact explosion. They read the cell's position and its body, so the
 * position is set before any of them runs. The drag factor and the sound callbacks are shared by
 * all bodies.
 */
#include "physics/bridge/solid_cell_placement.h"

#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <atomic>
#include <box2d/b2_body.h>
#include <box2d/b2_fixture.h>
#include <cmath>

namespace grid {

namespace {

std::atomic<float> gBodyDragFriction{kBodyDragFriction};

// The velocity of the body at the cell's world point, in rigid-body units: the push, splash and drop
// thresholds below are set in them (in cells per second a resting body's jitter shoved soil aside).
b2Vec2 CellVelocity(const CSolidCell& cell)
{
    // The cell must be anchored to a body, since the pointer is used unchecked; the placement
    // calls its helpers only with one.
    b2Body* body = cell.mAnchor.body;
    const b2Vec2 p = body->GetWorldPoint(
        b2Vec2(static_cast<float>(cell.mAnchor.localX), static_cast<float>(cell.mAnchor.localY)));
    return body->GetLinearVelocityFromWorldPoint(p);
}

void Drag(b2Body* body, int32_t x, int32_t y)
{
    // The force opposes the velocity of the point and grows with the body's linear speed too. At
    // factor 0.05, a body moving at 10 without spin is slowed by 0.05 x 10 x 10 = 5 units per
    // second squared for each cell that drags. A body that only spins has linear speed 0 and gets
    // no drag here.
    const b2Vec2 v = body->GetLinearVelocity();
    const b2Vec2 p = WorldToBox2D(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
    const float w = body->GetAngularVelocity();
    const b2Vec2 c = body->GetWorldCenter();
    const b2Vec2 pv(v.x - w * (p.y - c.y), v.y + w * (p.x - c.x));
    ApplyForce(body, (-v.Length() * GetBodyDragFriction() * body->GetMass()) * pv, p, true);
}

// Box2D's default contact filter on the bodies' first fixtures.
bool BodiesCollide(const b2Body* a, const b2Body* b)
{
    const b2Fixture* fa = a->GetFixtureList();
    const b2Fixture* fb = b->GetFixtureList();
    if (!fa || !fb) {
        return false;
    }
    const b2Filter& x = fa->GetFilterData();
    const b2Filter& y = fb->GetFilterData();
    // A shared non-zero group decides alone, positive for contact and negative for none; otherwise
    // each side's mask must accept the other's category.
    if (x.groupIndex == y.groupIndex && x.groupIndex != 0) {
        return x.groupIndex > 0;
    }
    return (x.maskBits & y.categoryBits) != 0 && (x.categoryBits & y.maskBits) != 0;
}

void SplashObstacle(CSolidCell& cell, ICell* occ, GridWorld& world)
{
    GridParticles* particles = world.GetGridParticles();
    if (!particles) {
        logger << "NO GRID PARTICLES!"
               << "\n";
        return;
    }
    const b2Vec2 u = CellVelocity(cell);
    const IntPoint at = cell.GetPosition();
    const float q = u.LengthSquared();
    if (q <= 9.0f) {
        return;
    }
    // Speeds of 3 or less have already returned; the strength is 0.1 up to speed 5, 1 up to 7 and
    // 2 beyond. At u.x = 10 and f = 2 the sideways speed falls between 80 and -120, so it leans
    // towards a rebound.
    const float f = q <= 25.0f ? 0.1f : (q <= 49.0f ? 1.0f : 2.0f);
    const float vx = RandomFloatBetween(0.8f * u.x, -1.2f * u.x) * f * 5.0f;
    const float vy = RandomFloatBetween(-0.3f * u.y, -1.1f * u.y) * f * 5.0f;
    particles->CreateCosmeticParticle(occ->GetMaterial(), static_cast<float>(at.x),
                                      static_cast<float>(at.y) - f, vx, vy, occ->GetColor(), 5.0f, 10.0f,
                                      true, true, true);
}

bool PushedAside(CSolidCell& cell, ICell* occ, int32_t min_side, GridWorld& world)
{
    // A body without a bridge arrives with min_side 0 and so never pushes static cells aside.
    if (occ->GetSupport() != 2 || min_side <= 7) {
        return false;
    }
    const int32_t s = static_cast<int32_t>(CellVelocity(cell).LengthSquared());
    if (s < 5) {
        return false;
    }
    if (s > 20) {
        return true;
    }
    // With the squared speed cut to a whole number, k is 0 at 5, 40 at 6, 80 at 7 and 120 at 8, so
    // from 8 on the push succeeds without a random draw.
    const int32_t k = (5 * s - 25) * 8;
    return k > 100 || world.RandomPercent() < k;
}

// Cells faster than this (squared, rigid-body units) splash audibly.
constexpr float kAudibleSplashSpeedSquared = 36.0f;

void SplashLoose(CSolidCell& cell, ICell* occ, int32_t min_side, GridWorld& world)
{
    b2Body* body = cell.mAnchor.body;
    const IntPoint at = cell.GetPosition();
    Drag(body, at.x, at.y);
    const BodyLiquidSounds& sounds = GetBodyLiquidSounds();
    if (sounds.displaced) {
        sounds.displaced(static_cast<float>(at.x), static_cast<float>(at.y));
    }
    GridParticles* particles = world.GetGridParticles();
    const b2Vec2 u = CellVelocity(cell);
    if (!particles || u.LengthSquared() <= 4.0f) {
        return;
    }
    // The splash scales with the body's shorter side: 20 cells give 1, 10 cells give 0.5.
    const float n = static_cast<float>(min_side) / 20.0f;
    const float a = (::RandomFloat(-1.5f, 1.5f) + u.x) * 2.2f;
    const float b = ::RandomFloat(-1.5f, 1.5f) + u.y;
    const float vx = RandomFloatBetween(-a, a) * n * 5.0f;
    const float vy = RandomFloatBetween(-0.3f * b, -1.1f * b) * n * 5.0f;
    CellParticle* p = particles->CreateCosmeticParticle(occ->GetMaterial(), static_cast<float>(at.x),
                                                        static_cast<float>(at.y) - n, vx, vy, occ->GetColor(),
                                                        5.0f, 10.0f, true, true, true);
    // Without a particle the splash sound is left out as well; the drag and the displaced sound
    // have already happened.
    if (!p) {
        return;
    }
    p->mState = 1;
    const float body_speed_squared = body ? body->GetLinearVelocity().LengthSquared() : 0.0f;
    if ((u.LengthSquared() > kAudibleSplashSpeedSquared || body_speed_squared > kAudibleSplashSpeedSquared) &&
        !occ->IsSand() && sounds.splash) {
        sounds.splash(static_cast<float>(at.x), static_cast<float>(at.y) - n, body ? body->GetMass() : 0.0f);
    }
}

// The material's own record stays as loaded: the explosion goes off with a copy.
void ExplodeOnImpact(CSolidCell& cell, GridWorld& world)
{
    CellData* material = cell.GetCellData();
    b2Body* body = cell.mAnchor.body;
    if (!material || !material->explosion || !body) {
        return;
    }
    const float speed = body->GetLinearVelocity().Length();
    const ConfigExplosion& e = *material->explosion;
    if (speed <= e.cell_explosion_velocity_min) {
        return;
    }
    ConfigExplosion copy = e;
    copy.never_cache = false;
    // Speed 10, mass 20 and power 1 give sqrt(10 x 0.5 x 20) = 10, then the maximum caps it. A
    // radius at or below the minimum sets off nothing.
    copy.explosion_radius = std::min(std::sqrt(speed * 0.5f * body->GetMass() * e.cell_explosion_power),
                                     e.cell_explosion_radius_max);
    if (GetPhysicsBridge(body) && copy.explosion_radius > e.cell_explosion_radius_min) {
        const IntPoint at = cell.GetPosition();
        world.DoExplosion(&copy, static_cast<float>(at.x), static_cast<float>(at.y));
    }
}

} // namespace

float GetBodyDragFriction()
{
    // Relaxed order is enough because the factor is a single value and no other data is published
    // with it.
    return gBodyDragFriction.load(std::memory_order_relaxed);
}

void SetBodyDragFriction(float coefficient)
{
    gBodyDragFriction.store(coefficient, std::memory_order_relaxed);
}

ICell* const* SlotAt(GridChunkMap& map, int32_t x, int32_t y)
{
    GridChunk* chunk = map.GetChunk(x, y);
    if (!chunk) {
        return nullptr;
    }
    // The mask works only for a chunk size that is a power of two. It also handles negative
    // coordinates: with size 512, x = -1 lands in column 511.
    const int32_t mask = map.GetChunkSize() - 1;
    return chunk->Slots() + (x & mask) + (y & mask) * chunk->GetWidth();
}

BodyLiquidSounds& GetBodyLiquidSounds()
{
    static BodyLiquidSounds sounds;
    return sounds;
}

void RemoveSolidCellFromGrid(CSolidCell& cell, GridChunkMap& chunk_map, bool force, bool counted)
{
    if (!cell.mInGrid && !force) {
        return;
    }
    const IntPoint at = cell.GetPosition();
    ICell* const* slot = SlotAt(chunk_map, at.x, at.y);
    // Another cell may have taken the slot since, so it is cleared only if it still holds this
    // very cell. The position must therefore still be the one the cell was written at.
    if (slot && *slot == &cell) {
        if (counted) {
            chunk_map.SetCell(at.x, at.y, nullptr);
        } else {
            chunk_map.SetBodyCell(at.x, at.y, nullptr);
        }
    }
    cell.mInGrid = false;
}

void PlaceSolidCellInGrid(CSolidCell& cell, GridWorld& world, int32_t x, int32_t y,
                          const std::vector<PhysicsBridge*>* awaiting)
{
    GridChunkMap& map = *world.GetChunkMap();
    ICell* const* slot = SlotAt(map, x, y);
    if (!slot) {
        // Without a chunk the cell is out of the grid and keeps its former position.
        cell.mInGrid = false;
        return;
    }
    cell.SetPosition(x, y);
    ICell* occ = *slot;
    if (occ && occ != &cell && occ->GetCellKind() == kCellTypeSolid &&
        PhysicsBridge::IsWaiting(*static_cast<CSolidCell*>(occ))) {
        // The body's own walk keeps its list again at its end, having reached the lifted cell.
        GetPhysicsBridge(occ->GetBody())->LoseSlots();
        map.SetBodyCell(x, y, nullptr);
        static_cast<CSolidCell*>(occ)->mInGrid = false;
        occ = nullptr;
    }
    b2Body* body = cell.mAnchor.body;
    PhysicsBridge* bridge = GetPhysicsBridge(body);
    const int32_t min_side = bridge ? std::min(bridge->mWidth, bridge->mHeight) : 0;
    CellData* material = cell.GetCellData();
    bool explode = false;
    // A cell without a body skips all dealings with the occupant and simply takes the slot.
    if (occ && occ != &cell && body) {
        bool movable = !occ->IsStatic();
        if (!movable &&
            ((bridge && bridge->mPassThrough) || (material && material->solid_on_collision_explode))) {
            if (material && material->solid_go_through_sand) {
                occ->SetColor(LerpColor(0, occ->GetColor(), world.RandomFloat(0.3f, 0.75f), true));
                movable = true;
            }
            // Driving through static ground, the body's forces are capped: the drag alone would grow
            // with every cell it meets.
            Drag(body, x, y);
            CapAppliedForces(body, kPassThroughMaxAcceleration, kPassThroughMaxAngularAcceleration);
            const b2Vec2 v = 0.995f * body->GetLinearVelocity();
            // The explosion needs speed above 5 and momentum above 200: mass 30 at speed 7 gives
            // 6.965 x 30, about 209. It is only noted here and goes off once the cell has its
            // slot; a blocked cell returns before that.
            explode = v.Length() > 5.0f && v.Length() * body->GetMass() > 200.0f && material &&
                      material->solid_on_collision_explode;
        }
        if (!movable && !PushedAside(cell, occ, min_side, world)) {
            cell.mInGrid = false;
            SplashObstacle(cell, occ, world);
            return;
        }
        if (occ->GetCellKind() == kCellTypeSolid) {
            b2Body* other = occ->GetBody();
            if (other && other != body) {
                PhysicsBridge* other_bridge = GetPhysicsBridge(other);
                // The body with the higher order keeps the slot, and on a tie the newcomer takes
                // it. Priority lowers the order: place 300 with priority 1 gives -700 and yields
                // to place 5 with priority 0.
                if (other_bridge && bridge && other_bridge->mWriteBackOrder > bridge->mWriteBackOrder) {
                    return;
                }
                // A static body, or one that may overlap this one without contact, is asked to
                // write its cells again, as its own movement may never prompt it.
                if (other_bridge && (other->GetType() == b2_staticBody || !BodiesCollide(body, other))) {
                    other_bridge->mNeedsPlacement = true;
                }
                if (other_bridge) {
                    other_bridge->LoseSlots();
                }
            }
        } else {
            if (occ->GetCellKind() == kCellTypeLiquid) {
                SplashLoose(cell, occ, min_side, world);
            }
            // The slot is emptied before the world finds the occupant a new place, and the splash
            // comes earlier still because it reads the occupant's material and colour.
            map.SetCell(x, y, nullptr);
            world.DisplaceCell(occ, x, y, &cell);
        }
    }
    map.SetBodyCell(x, y, &cell);
    cell.mInGrid = true;
    // The explosion comes last, when the cell is written and the occupant is no longer used,
    // because it may change the grid around the slot.
    if (explode) {
        if (awaiting) {
            for (PhysicsBridge* waiting : *awaiting) {
                waiting->LiftWaitingCells(world);
            }
        }
        ExplodeOnImpact(cell, world);
    }
}

} // namespace grid
