/*
 * Runs a fish through one of two motions each update, chosen by the liquid cells its damage model
 * counts. Both set the velocity, work out a target from the current position and pass it to
 * MoveBoxThroughCells, whose result decides whether the fish carries on, turns or may hop. The
 * sweep starts at mLastCheckPos, which trails the fish while its moves are shorter than a pixel,
 * so small moves are checked together later. A direction of 0 means none is chosen: land sets it,
 * and the next swim draws a new one.
 */
#include "component_updators/creatures/fish_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/damage/damage_model_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// Falling out of liquid, pixels per second squared, and the largest vertical speed either way.
constexpr float kLandGravity = 600.0f;
constexpr float kLandSpeedLimit = 300.0f;
// The slide on land and the damping of the bob in liquid, per frame.
constexpr float kLandFriction = 0.95f;
constexpr float kSwimBobDamping = 0.9f;
// Percent-like odds out of 101 (a draw of 0..100 below this) of a hop and of drowning in one frame.
constexpr int kHopOdds = 2;
constexpr int kDrownOdds = 2;
// The upward hop, pixels per second.
constexpr float kHopMin = -250.0f;
constexpr float kHopMax = -160.0f;
// The push off ground below after a blocked sink.
constexpr float kBounceOffFloor = -2.0f;

// Zero counts as positive, so a direction of 0 gives a positive scale.
float Sign(float x)
{
    return x < 0.0f ? -1.0f : 1.0f;
}

void SetSign(float& value, float s)
{
    if (Sign(value) != Sign(s)) {
        value = -value;
    }
}

int Trunc(float v)
{
    return static_cast<int>(v);
}

// The first blocking cell of the box, columns in the given x order, each column top to bottom.
bool ScanColumns(GridChunkMap* cells, int x0, int x1, int y0, int y1, Vec2i& hit)
{
    const int step = x1 >= x0 ? 1 : -1;
    for (int x = x0;; x += step) {
        for (int y = y0; y <= y1; ++y) {
            if (GetGroundCell(cells, x, y)) {
                hit = {x, y};
                return true;
            }
        }
        if (x == x1) {
            return false;
        }
    }
}

// The first blocking cell of the box, rows from the bottom up, each row left to right.
bool ScanRowsUp(GridChunkMap* cells, int x0, int x1, int y0, int y1, Vec2i& hit)
{
    for (int y = y1; y >= y0; --y) {
        for (int x = x0; x <= x1; ++x) {
            if (GetGroundCell(cells, x, y)) {
                hit = {x, y};
                return true;
            }
        }
    }
    return false;
}

bool InLiquid(const DamageModelComponent& model)
{
    // Half is rounded down: 3 liquid cells of 7 are enough. A model with no cells counts as in
    // liquid, since 0 >= 0.
    return model.mLiquidCount >= static_cast<int>(static_cast<float>(model.mTotalCells) * 0.5f);
}

GridChunkMap* Cells()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return world ? world->GetChunkMap() : nullptr;
}

bool Chance(int odds)
{
    return RandomInRange(0, 100) < odds;
}

} // namespace

bool MoveBoxThroughCells(GridChunkMap* cells, ZEF::Entity* entity, Vec2f& from, const Vec2f& target,
                         const Vec2f& box_min, const Vec2f& box_max, Vec2i& hit)
{
    const Vec2f d(target.x - from.x, target.y - from.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // A fish moving 0.6 pixels an update is first put at 0.6 unchecked while from stays at 0. The
    // next target, 1.2, gives one unit step, so the stretch from 0 to 1 is swept and the fish ends
    // at 1.0; the fraction is dropped.
    const int n = static_cast<int>(length);
    if (n <= 0 || !cells) {
        entity->SetPosition(target);
        return true;
    }
    const Vec2f step(d.x / length, d.y / length);
    Vec2f p = from;
    int cx = Trunc(from.x);
    int cy = Trunc(from.y);
    const int bx0 = Trunc(box_min.x);
    const int bx1 = Trunc(box_max.x);
    const int by0 = Trunc(box_min.y);
    const int by1 = Trunc(box_max.y);
    for (int i = 0; i < n; ++i) {
        p = Vec2f(p.x + step.x, p.y + step.y);
        const int nx = Trunc(p.x);
        const int ny = Trunc(p.y);
        // Only columns passed by the leading edge are scanned: going from x 10 to 9 with a left
        // edge of -3 tests columns 7 and 6. Ground already inside the box elsewhere does not
        // block.
        if (nx < cx && ScanColumns(cells, cx + bx0, nx + bx0, ny + by0, ny + by1, hit)) {
            return false;
        }
        if (nx > cx && ScanColumns(cells, cx + bx1, nx + bx1, ny + by0, ny + by1, hit)) {
            return false;
        }
        // The x move is settled first, so the vertical scans below use the new columns.
        cx = nx;
        if (ny < cy && ScanRowsUp(cells, nx + bx0, nx + bx1, ny + by0, cy + by0, hit)) {
            return false;
        }
        if (ny > cy && ScanColumns(cells, nx + bx0, nx + bx1, cy + by1, ny + by1, hit)) {
            return false;
        }
        cy = ny;
    }
    entity->SetPosition(p);
    from = p;
    return true;
}

void FishAISystem::OnComponentAddedToEntity(ZEF::Entity* entity, FishAIComponent* component)
{
    component->mLastCheckPos = entity->GetPosition();
}

void FishAISystem::UpdateComponent(ZEF::Entity* entity, FishAIComponent* c)
{
    if (entity->IsKilled()) {
        return;
    }
    DamageModelComponent* model = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    if (!model) {
        return;
    }
    if (InLiquid(*model)) {
        SwimInLiquid(entity, c, Cells());
    } else {
        FlopOnLand(entity, c, Cells());
    }
}

void FishAISystem::SwimInLiquid(ZEF::Entity* entity, FishAIComponent* c, GridChunkMap* cells)
{
    kuvo::math::CVector2<float> scale = entity->GetTransform().scale;
    if (scale.y < 0.0f) {
        SetSign(scale.y, 1.0f);
    }
    if (c->direction == 0) {
        c->direction = RandomInRange(0, 100) >= 50 ? 1 : -1;
    }
    SetSign(scale.x, static_cast<float>(c->direction));
    entity->SetScale(scale);
    // Damping by 0.9 with at most 1 added per update by the sine below keeps the bob within 10
    // pixels per second, and lets a leftover hop die away.
    c->velocity.y *= kSwimBobDamping;
    c->velocity.x = static_cast<float>(c->direction) * c->speed;
    const Vec2f old = entity->GetPosition();
    const Vec2f target(old.x + c->velocity.x * mDeltaTime, old.y + c->velocity.y * mDeltaTime);
    // Added after the target is worked out, so it acts from the next update; two blocked moves in
    // a row pause it.
    if (c->stuck_counter < 2) {
        c->velocity.y += std::sin(GetPhysicsContext().GetGameSeconds());
    }
    Vec2i hit;
    if (MoveBoxThroughCells(cells, entity, c->mLastCheckPos, target, c->aabb_min, c->aabb_max, hit)) {
        c->stuck_counter = 0;
        return;
    }
    ++c->stuck_counter;
    c->direction = -c->direction;
    SetSign(scale.x, static_cast<float>(c->direction));
    entity->SetScale(scale);
    entity->SetPosition(old);
    // Needs both a blocking cell below the fish's position and a downward speed.
    if (static_cast<float>(hit.y) > old.y && c->velocity.y > 0.0f) {
        c->velocity.y = kBounceOffFloor;
    }
    if (c->stuck_counter > 2) {
        // While the fish stays blocked the lift grows by 1 per update against the damping, toward
        // -10 pixels per second; a hop replaces it.
        c->velocity.y -= 1.0f;
        if (Chance(kHopOdds)) {
            c->velocity.y = RandomFloat(kHopMin, kHopMax);
        }
    }
}

void FishAISystem::FlopOnLand(ZEF::Entity* entity, FishAIComponent* c, GridChunkMap* cells)
{
    kuvo::math::CVector2<float> scale = entity->GetTransform().scale;
    c->direction = 0;
    if (scale.y > 0.0f) {
        SetSign(scale.y, -1.0f);
        entity->SetScale(scale);
    }
    c->velocity.y = std::clamp(c->velocity.y + kLandGravity * mDeltaTime, -kLandSpeedLimit, kLandSpeedLimit);
    // Nothing on land renews the sideways speed, so it only decays: 40 becomes 38, then 36.1.
    c->velocity.x *= kLandFriction;
    const Vec2f old = entity->GetPosition();
    const Vec2f target(old.x + c->velocity.x * mDeltaTime, old.y + c->velocity.y * mDeltaTime);
    Vec2i hit;
    if (!MoveBoxThroughCells(cells, entity, c->mLastCheckPos, target, c->aabb_min, c->aabb_max, hit)) {
        c->velocity.y = 0.0f;
        SetSign(scale.x, static_cast<float>(c->direction));
        entity->SetScale(scale);
        entity->SetPosition(old);
        if (Chance(kHopOdds)) {
            // Against a gravity of 600 these speeds lift the fish about 21 to 52 pixels.
            c->velocity.y = RandomFloat(kHopMin, kHopMax);
        }
    }
    // Drawn in each update on land, whether or not the fish was blocked.
    if (!Chance(kDrownOdds)) {
        return;
    }
    DamageModelComponent* model = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    const Vec2f impulse(RandomFloat(-10.0f, 10.0f), RandomFloat(-10.0f, 10.0f));
    DamageEntries().InflictDamage(entity, model, kFishDrowningDamage, kFishDrowningTypeBit, kFishDrowningText,
                                  RAGDOLL_FX::NONE, impulse, nullptr, Vec2f(0.0f, 0.0f), 0.0f);
}
