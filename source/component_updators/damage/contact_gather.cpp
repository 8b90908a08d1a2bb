// DamageModelSystem::UpdateMaterialsGather: what an entity touches in the 5 x 17 cells around it. It only
// records (material sums, air and liquid, physics hits, electricity, fire, falls); the walk on the main
// thread turns the records into damage. Runs on the update pool: it writes only its own component and
// its entity's character data, and its random draws come from a generator seeded by entity and frame,
// so the outcome does not depend on which worker ran it.

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/damage_model_system.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/character_data_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <algorithm>
#include <box2d/b2_body.h>
#include <cmath>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr int32_t kRecheckFrames = 20;
constexpr float kPhysicsHitMinSpeed = 5.0f;
constexpr float kBodyPushFactor = 1.8f;
constexpr int32_t kAirCellsForAir = 12;
constexpr float kLiquidShareForWater = 0.6f;
constexpr int32_t kFireCountBeforeRolls = 4;
// An electrified cell shocks for this many frames after current ran through it.
constexpr int32_t kShockFrames = 5;
// Electricity damage of one shocking cell in the box, per frame.
constexpr float kShockDamagePerCell = 0.1f;

struct Scan
{
    int32_t fire_count = 0;
    bool ignite = false;
    int32_t liquid = 0;
    int32_t empty = 0;
    float stickiness = 0.0f;
    Vec2 velocity_sum;
    float max_speed = 0.0f;
    // One entry per damaging material of the component.
    std::vector<int32_t> counts;
    std::vector<float> sums;
};

// The scan of one call, zeroed, with an entry per damaging material; the arrays keep their memory on
// the worker thread from call to call.
Scan& StartScan(size_t materials)
{
    thread_local Scan scan;
    std::vector<int32_t> counts = std::move(scan.counts);
    std::vector<float> sums = std::move(scan.sums);
    scan = Scan();
    counts.assign(materials, 0);
    sums.assign(materials, 0.0f);
    scan.counts = std::move(counts);
    scan.sums = std::move(sums);
    return scan;
}

struct GatherContext
{
    ZEF::EntityManager* manager;
    ZEF::Entity* entity;
    DamageModelComponent* c;
    int32_t frame;
    uint32_t seed;
    Vec2 hit_centre;
};

int32_t TruncToCell(float v)
{
    return static_cast<int32_t>(v);
}

int32_t FindSorted(const std::vector<int32_t>& ids, int32_t id)
{
    auto found = std::lower_bound(ids.begin(), ids.end(), id);
    return found != ids.end() && *found == id ? static_cast<int32_t>(found - ids.begin()) : -1;
}

// A body the entity kicked a moment ago: so that the body flying off the kicker's foot neither sweeps
// the kicker along nor hurts it.
bool IsKickedByEntity(const GatherContext& g, const grid::PhysicsBridge* bridge)
{
    return bridge && bridge->mKickedBy != 0 && bridge->mKickedBy == g.entity->mId &&
           g.frame < bridge->mKickGraceUntil;
}

// A moving rigid body's cell: the strongest hit aimed at the entity, and the push of its velocity.
// False for a cell of a body the entity just kicked: the cell's further checks are skipped too.
bool ScanBodyCell(GatherContext& g, Scan& scan, grid::ICell* cell, int32_t x, int32_t y)
{
    b2Body* body = cell->GetBody();
    if (!body || cell->GetPlatformType() != 1 || body->GetType() == b2_staticBody || !body->IsAwake()) {
        return true;
    }
    const grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    if (IsKickedByEntity(g, bridge)) {
        return false;
    }
    const b2Vec2 at = WorldToBox2D(b2Vec2(static_cast<float>(x), static_cast<float>(y)));
    const b2Vec2 v = body->GetLinearVelocityFromWorldPoint(at);
    const float s = v.Length();
    const bool damages = g.c->physics_objects_damage || (bridge && bridge->mDamagesWhatItHits);
    if (s > kPhysicsHitMinSpeed && damages) {
        const Vec2 towards(g.hit_centre.x - static_cast<float>(x), g.hit_centre.y - static_cast<float>(y));
        const float hit = PhysicsHitStrength(towards, Vec2(v.x, v.y), body->GetMass());
        if (hit > g.c->mPhysicsDamageThisFrame) {
            g.c->mPhysicsDamageThisFrame = hit;
            g.c->mPhysicsDamageVecThisFrame = Vec2(v.x, v.y);
        }
    }
    scan.velocity_sum.x += v.x;
    scan.velocity_sum.y += v.y;
    scan.max_speed = std::max(scan.max_speed, s);
    return true;
}

void ScanFire(GatherContext& g, Scan& scan, grid::ICell* cell, const grid::CellData* data)
{
    const bool always = data && data->always_ignites_damagemodel;
    if (g.c->fire_probability_of_ignition == 0.0f || !(cell->IsOnFire() || always)) {
        return;
    }
    if (cell->GetCellKind() == grid::kCellTypeFire &&
        !static_cast<grid::CFireCell*>(cell)->mIgnitesDamageModels) {
        return;
    }
    scan.fire_count += always ? 2 : 1;
    if (scan.fire_count <= kFireCountBeforeRolls) {
        return;
    }
    const int32_t r = grid::RandomStepSeed(g.seed) % 101;
    if (r < static_cast<int32_t>(cell->GetFireTemperature())) {
        scan.ignite = true;
        g.c->mLastMaterialDamageFrame = g.frame;
    }
}

void ScanCell(GatherContext& g, Scan& scan, grid::ICell* cell, int32_t x, int32_t y)
{
    DamageModelComponent& c = *g.c;
    const int32_t m = cell->GetMaterial();
    const grid::CellData* data = cell->GetCellData();
    if (c.materials_create_messages) {
        const int32_t k = FindSorted(c.mCollisionMessageMaterials, m);
        if (k >= 0 && static_cast<size_t>(k) < c.mCollisionMessageMaterialCountsThisFrame.size()) {
            c.mCollisionMessageMaterialCountsThisFrame[k] += 1;
        }
    }
    if (cell->GetCellKind() == grid::kCellTypeLiquid) {
        if (!(data && data->liquid_sand)) {
            scan.liquid += 1;
            scan.stickiness += data ? data->stickyness : 0.0f;
        }
    } else if (cell->GetCellKind() == grid::kCellTypeSolid && !ScanBodyCell(g, scan, cell, x, y)) {
        return;
    }
    ScanFire(g, scan, cell, data);
    // Current that ran through the cell in the last few frames shocks; cells kept active by magic never.
    if (g.frame > kShockFrames && g.frame - cell->GetFrameStamp() < kShockFrames && cell->mKeepActive == 0) {
        c.mLastMaterialDamageFrame = g.frame;
        c.mElectricityDamageThisFrame += kShockDamagePerCell;
    }
    if (c.materials_damage) {
        const int32_t k = FindSorted(c.mDamageMaterials, m);
        if (k >= 0 && static_cast<size_t>(k) < scan.counts.size()) {
            c.mLastMaterialDamageFrame = g.frame;
            scan.sums[k] += c.mDamageMaterialsHowMuch[k];
            scan.counts[k] += 1;
        }
    }
}

void TrackFall(GatherContext& g, float y)
{
    DamageModelComponent& c = *g.c;
    bool on_ground = true;
    auto iterator = g.manager->GetComponentIterator<CharacterDataComponent>(g.entity);
    while (CharacterDataComponent* data = iterator.Next()) {
        on_ground = on_ground && data->is_on_ground;
    }
    if (on_ground != c.mFallIsOnGround) {
        c.mFallIsOnGround = on_ground;
        if (!on_ground) {
            c.mFallCount += 1;
            c.mFallHighestY = y;
        } else if (c.mFallCount >= 2) {
            const float drop = y - c.mFallHighestY;
            const float span = c.falling_damage_height_max - c.falling_damage_height_min;
            if (drop > c.falling_damage_height_min) {
                const float t =
                    span > 0.0f ? std::clamp((drop - c.falling_damage_height_min) / span, 0.0f, 1.0f) : 1.0f;
                c.mFallDamageThisFrame = c.falling_damage_damage_min +
                                         (c.falling_damage_damage_max - c.falling_damage_damage_min) * t;
            }
        }
    }
    if (!on_ground) {
        c.mFallHighestY = std::min(c.mFallHighestY, y);
    }
}

void Ignite(GatherContext& g, bool ignite)
{
    DamageModelComponent& c = *g.c;
    c.mFireTriedIgniting = ignite;
    if (!ignite) {
        return;
    }
    auto* status = g.manager->GetFirstComponent<StatusEffectDataComponent>(g.entity);
    int32_t seconds = 12;
    if (HasAnyStainStatusEffect(status)) {
        seconds = 0;
    }
    if (IsStainEffectActive(status, kAlcoholicStain)) {
        seconds = 20;
    }
    if (IsStainEffectActive(status, kOiledStain)) {
        seconds = 30;
    }
    if (GetGameEffectComponent(g.manager, g.entity, GAME_EFFECT::PROTECTION_FIRE)) {
        seconds = 0;
    }
    const auto& rate = GetDamageContext().measured_frame_rate;
    const int32_t frames = seconds * (rate ? rate() : 60);
    c.mFireFramesLeft = std::max(c.mFireFramesLeft, frames);
    if (c.mFireFramesLeft > 0) {
        c.is_on_fire = true;
        c.mLastMaterialDamageFrame = g.frame;
    }
}

void Finish(GatherContext& g, Scan& scan, int32_t total, float y)
{
    DamageModelComponent& c = *g.c;
    auto* data = g.manager->GetFirstComponent<CharacterDataComponent>(g.entity);
    if (data) {
        const float length =
            std::sqrt(scan.velocity_sum.x * scan.velocity_sum.x + scan.velocity_sum.y * scan.velocity_sum.y);
        if (length > 0.0f) {
            data->mVelocity.x += scan.velocity_sum.x / length * scan.max_speed * kBodyPushFactor;
            data->mVelocity.y += scan.velocity_sum.y / length * scan.max_speed * kBodyPushFactor;
        }
    }
    const size_t materials = std::min(c.mMaterialDamageThisFrame.size(), scan.counts.size());
    for (size_t k = 0; k < materials; ++k) {
        if (scan.counts[k] >= c.material_damage_min_cell_count) {
            c.mMaterialDamageThisFrame[k] += scan.sums[k];
        }
    }
    c.mAirDoWeHave = scan.empty >= kAirCellsForAir;
    c.mAirAreWeInWater = total > 0 &&
                         static_cast<float>(scan.liquid) / static_cast<float>(total) > kLiquidShareForWater &&
                         !c.mAirDoWeHave;
    c.mTotalCells = total;
    c.mLiquidCount = scan.liquid;
    if (data) {
        data->ground_stickyness = scan.stickiness;
    }
    if (c.falling_damages) {
        TrackFall(g, y);
    }
    Ignite(g, scan.ignite);
}

} // namespace

float PhysicsHitStrength(const Vec2& towards_entity, const Vec2& velocity, float mass)
{
    const float s = std::sqrt(velocity.x * velocity.x + velocity.y * velocity.y);
    if (!(s > kPhysicsHitMinSpeed)) {
        return 0.0f;
    }
    const float length = std::sqrt(towards_entity.x * towards_entity.x + towards_entity.y * towards_entity.y);
    const Vec2 n =
        length > 0.0f ? Vec2(towards_entity.x / length, towards_entity.y / length) : Vec2(0.0f, 0.0f);
    const float along = (n.x * velocity.x + n.y * velocity.y) / s;
    return along * (s - kPhysicsHitMinSpeed) * (s - kPhysicsHitMinSpeed) * mass;
}

void DamageModelSystem::UpdateMaterialsGather(ZEF::Entity* entity, DamageModelComponent* c, int32_t frame)
{
    if (!c || !entity || !c->IsEnabled()) {
        return;
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const float x = entity->GetPosition().x;
    const float y = entity->GetPosition().y;
    if (frame != c->mLastMaterialDamageFrame + 1 && frame - c->mLastCheckTime <= kRecheckFrames &&
        TruncToCell(x) == c->mLastCheckX && TruncToCell(y) == c->mLastCheckY) {
        return;
    }
    c->mLastCheckTime = frame;
    c->mLastCheckX = TruncToCell(x);
    c->mLastCheckY = TruncToCell(y);
    GatherContext g{DamageEntities(),
                    entity,
                    c,
                    frame,
                    static_cast<uint32_t>(entity->mId) * 2654435761u ^ static_cast<uint32_t>(frame),
                    {}};
    g.hit_centre = GetEntityHitboxCenter(g.manager, entity);
    Scan& scan = StartScan(c->mDamageMaterialsHowMuch.size());
    const int32_t x0 = TruncToCell(x - 2.0f);
    const int32_t x1 = TruncToCell(x + 2.0f);
    const int32_t y0 = TruncToCell(y - 12.0f);
    const int32_t y1 = TruncToCell(y + 4.0f);
    const int32_t total = (x1 - x0 + 1) * (y1 - y0 + 1);
    GridChunkMap* cells = world ? world->GetChunkMap() : nullptr;
    for (int32_t row = y0; row <= y1; ++row) {
        for (int32_t column = x0; column <= x1; ++column) {
            grid::ICell* cell = cells ? cells->GetCell(column, row) : nullptr;
            if (!cell) {
                scan.empty += 1;
                continue;
            }
            ScanCell(g, scan, cell, column, row);
        }
    }
    Finish(g, scan, total, y);
}
