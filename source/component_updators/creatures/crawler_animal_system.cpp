/*
 * Moves creatures from cell to cell along ground surfaces and drops them when they lose hold, are
 * hurt or spot prey. Each update widens the give-up area, adds the speed to a step accumulator and
 * spends it in Move, then looks for prey and deals touch damage from the new position. Move picks
 * a step with FindStep and hands over to Fall when there is none or when mVelocityY is not zero,
 * so that speed doubles as the falling state. mLatestPosition is the cell being crawled to and
 * mPrevCellPosition the one being left; the drawn position lies between them.
 */
#include "component_updators/creatures/crawler_animal_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage.h"
#include "components/damage/damage_model_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/services/path_services.h"
#include "gameplay_utils/sprites/character_animation.h"
#include "grid/cells/config_explosion.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <array>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

constexpr float kHalfPi = 1.5707964f;
// The fall speed a hurt or hunting crawler starts with, cells per second.
constexpr float kStartFallSpeed = 2.0f;
// A falling crawler rights itself at this many radians a second.
constexpr float kRightingRate = 5.0f;
// The prey search: half its width, and the nearest a prey may be (squared: 30 cells).
constexpr float kPreyHalfWidth = 10.0f;
constexpr float kPreyNearestSquared = 900.0f;
constexpr int32_t kPreyLineStartBelow = 10;
// The touch: its push and knockback.
constexpr float kTouchPush = 50.0f;
constexpr float kTouchKnockback = 0.5f;

Vec2i Whole(const Vec2f& v)
{
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}

Vec2f AsFloat(const Vec2i& v)
{
    return {static_cast<float>(v.x), static_cast<float>(v.y)};
}

bool Same(const Vec2i& a, const Vec2i& b)
{
    return a.x == b.x && a.y == b.y;
}

// A null map counts as having no ground, so FindStep finds no step and the crawler goes to Fall.
bool IsGroundAt(GridChunkMap* cells, int x, int y)
{
    return cells && IsGroundCell(cells->GetCell(x, y));
}

// The eight remembered cells, newest first.
std::array<Vec2i*, 8> Remembered(CrawlerAnimalComponent& c)
{
    return {&c.mPrevCellPosition,  &c.mPrevCellPosition2, &c.mPrevCellPosition3, &c.mPrevCellPosition4,
            &c.mPrevCellPosition5, &c.mPrevCellPosition6, &c.mPrevCellPosition7, &c.mPrevCellPosition8};
}

bool IsRemembered(CrawlerAnimalComponent& c, const Vec2i& n)
{
    for (const Vec2i* cell : Remembered(c)) {
        if (Same(*cell, n)) {
            return true;
        }
    }
    return false;
}

// The first neighbour of the current cell a crawler may step to, in the scan order of its sense.
bool FindStep(GridChunkMap* cells, CrawlerAnimalComponent& c, Vec2i& out)
{
    // The sense only reverses the scan. On a flat floor with the crawler at (10, 20), ground from
    // row 21 down and no remembered cells nearby, a set mDir reaches (9, 20) first and walks left;
    // a clear one reaches (11, 20) first and walks right.
    const Vec2i here = c.mLatestPosition;
    const int order = c.mDir ? 1 : -1;
    for (int i = -1; i <= 1; ++i) {
        for (int j = -1; j <= 1; ++j) {
            const int dx = i * order;
            const int dy = j * order;
            if (dx == 0 && dy == 0) {
                continue;
            }
            const Vec2i n(here.x + dx, here.y + dy);
            if (IsRemembered(c, n) || IsGroundAt(cells, n.x, n.y)) {
                continue;
            }
            // A diagonal step between two ground cells would squeeze through a closed corner; one
            // open side is enough.
            if (dx != 0 && dy != 0 && IsGroundAt(cells, here.x + dx, here.y) &&
                IsGroundAt(cells, here.x, here.y + dy)) {
                continue;
            }
            if (CellTouchesGround(cells, n, here)) {
                out = n;
                return true;
            }
        }
    }
    return false;
}

CellRaytracer Tracer(GridChunkMap* cells)
{
    return CellRaytracer(cells);
}

} // namespace

void CrawlerStartFall(CrawlerAnimalComponent& c)
{
    // A speed already there is kept, so repeated damage or several prey do not slow a fall in
    // progress.
    if (c.mVelocityY == 0.0f) {
        c.mVelocityY = kStartFallSpeed;
    }
}

void CrawlerGiveUpExplosion(ZEF::Entity* entity)
{
    ConfigExplosion config;
    config.never_cache = true;
    config.explosion_radius = 5.0f;
    config.explosion_sprite.clear();
    config.damage = 0.0f;
    config.camera_shake = 0.0f;
    config.particle_effect = false;
    config.light_enabled = false;
    config.create_cell_probability = 0;
    config.sparks_enabled = false;
    config.stains_enabled = false;
    config.dont_damage_this = EntityRegistry::AddEntity(entity);
    ExplosionEntries().DoExplosion(config, entity->GetPosition());
}

bool CellTouchesGround(GridChunkMap* cells, const Vec2i& n, const Vec2i& c)
{
    bool ground = false;
    bool open = false;
    for (int dy = -1; dy <= 1; ++dy) {
        for (int dx = -1; dx <= 1; ++dx) {
            if (dx == 0 && dy == 0) {
                continue;
            }
            const Vec2i m(n.x + dx, n.y + dy);
            if (IsGroundAt(cells, m.x, m.y)) {
                ground = true;
            } else if (!Same(m, c)) {
                open = true;
            }
        }
    }
    // Ground alone is not enough: the end cell of a tunnel one cell wide has only c open beside it
    // and is refused, so the crawler does not walk into a pocket it could leave only by turning
    // back.
    return ground && open;
}

void CrawlerAnimalSystem::OnMessage(ZEF::Entity* /*entity*/, CrawlerAnimalComponent* c,
                                    Message_DamageReceived* /*message*/)
{
    CrawlerStartFall(*c);
}

void CrawlerAnimalSystem::UpdateComponent(ZEF::Entity* entity, CrawlerAnimalComponent* c)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    // Both cells start out equal, which holds the crawler on that whole cell until its first step.
    if (!c->mIsInitialized) {
        c->mPrevNonSnappedPosition = entity->GetPosition();
        c->mPrevCellPosition = Whole(entity->GetPosition());
        c->mLatestPosition = c->mPrevCellPosition;
        c->mIsInitialized = true;
    }
    if (c->animate) {
        PlayCharacterAnimation(entity, "walk", 0, "", -1, "");
    }
    const Vec2f at = entity->GetPosition();
    GiveUpCheck(entity, c, at, frame);
    // The speed is added first because Move spends it. LookForPrey comes after Move, so a fall it
    // starts is first carried out in the next update.
    c->mMovementStepAccumulator += c->speed;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    Move(entity, c, world ? world->GetChunkMap() : nullptr, at);
    LookForPrey(entity, c, frame);
    TouchDamage(entity, c, frame);
}

void CrawlerAnimalSystem::GiveUpCheck(ZEF::Entity* entity, CrawlerAnimalComponent* c, const Vec2f& at,
                                      int32_t frame)
{
    c->mMin = Vec2f(std::min(c->mMin.x, at.x), std::min(c->mMin.y, at.y));
    c->mMax = Vec2f(std::max(c->mMax.x, at.x), std::max(c->mMax.y, at.y));
    if (frame < c->mFrameNextGiveUp) {
        return;
    }
    // The longer side of the area covered since the last check counts: 6 by 8 cells gives 8, which
    // a give_up_area_radius of 10 treats as stuck. One coin toss then picks between reversing the
    // scan order and the blast.
    const float span = std::max(c->mMax.x - c->mMin.x, c->mMax.y - c->mMin.y);
    if (span < static_cast<float>(c->give_up_area_radius)) {
        if (RandomInRange(0, 1) == 0) {
            c->mDir = !c->mDir;
        } else {
            CrawlerGiveUpExplosion(entity);
        }
    }
    c->mMin = at;
    c->mMax = at;
    c->mFrameNextGiveUp = frame + c->give_up_time;
}

void CrawlerAnimalSystem::Move(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
                               const Vec2f& at)
{
    // Each pass takes at most one step, so a fast crawler still follows the surface cell by cell.
    // An accumulator of 2.5 steps twice and leaves 0.5, drawn halfway between the last two cells.
    do {
        const Vec2i here = c->mLatestPosition;
        c->mPrevNonSnappedPosition = at;
        Vec2i next;
        const bool found = FindStep(cells, *c, next);
        if (c->mVelocityY != 0.0f || !found) {
            Fall(entity, c, cells, at);
            return;
        }
        // The accumulator grows during a fall as well; without this reset the crawler would spend
        // it all in a burst of steps on landing.
        if (c->mPrevFalling) {
            c->mMovementStepAccumulator = 0.0f;
            c->mPrevFalling = false;
        } else if (c->mMovementStepAccumulator >= 1.0f) {
            std::array<Vec2i*, 8> cells_kept = Remembered(*c);
            // Copies from the oldest end, since the other direction would spread the newest cell
            // over all eight.
            for (size_t i = cells_kept.size() - 1; i > 0; --i) {
                *cells_kept[i] = *cells_kept[i - 1];
            }
            c->mPrevCellPosition = here;
            c->mLatestPosition = next;
            // Orient reads the entity's position to get the travel direction, so the entity is put
            // on the new cell before that call and on the point between the cells after it.
            entity->SetPosition(AsFloat(next));
            c->mMovementStepAccumulator -= 1.0f;
        }
        Orient(entity, c, cells, at);
        const Vec2f from = AsFloat(c->mPrevCellPosition);
        const Vec2f to = AsFloat(c->mLatestPosition);
        const float t = c->mMovementStepAccumulator;
        entity->SetPosition(Vec2f(from.x + (to.x - from.x) * t, from.y + (to.y - from.y) * t));
    } while (c->mMovementStepAccumulator > 1.0f);
}

void CrawlerAnimalSystem::Orient(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
                                 const Vec2f& at)
{
    // When no surface is found n stays zero, the side test below gives 0, and both rotation and
    // facing are kept.
    Vec2f n(0.0f, 0.0f);
    if (cells) {
        CellRaytracer tracer = Tracer(cells);
        Vec2f normal;
        // Only ground counts, as only ground is walked on: a body's cells neither turn nor hold it.
        if (tracer.GetSurfaceNormal(at, normal, c->ray_length, c->ray_count, false)) {
            n = normal;
            // A normal of (0, 1) gives angle 0 and (1, 0) gives minus a quarter turn; a zero
            // normal has no direction and gets the latter too.
            const float angle = n.x == 0.0f && n.y == 0.0f ? -kHalfPi : std::atan2(n.y, n.x) - kHalfPi;
            entity->SetRotationAngle(angle);
        }
    }
    const Vec2f p = entity->GetPosition();
    const Vec2f d(p.x - static_cast<float>(c->mPrevCellPosition2.x),
                  p.y - static_cast<float>(c->mPrevCellPosition2.y));
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    if (length == 0.0f) {
        return;
    }
    // The sign tells on which side of the travel direction the normal lies. With normal (0, 1),
    // moving right gives 1 and moving left gives -1, which mirrors the body.
    const float s = d.x / length * n.y - d.y / length * n.x;
    if (s != 0.0f) {
        entity->SetScaleX(s < 0.0f ? -1.0f : 1.0f);
    }
}

void CrawlerAnimalSystem::Fall(ZEF::Entity* entity, CrawlerAnimalComponent* c, GridChunkMap* cells,
                               const Vec2f& at)
{
    if (c->gravity == 0.0f) {
        return;
    }
    c->mVelocityY = std::min(c->mVelocityY + c->gravity * mDeltaTime, c->terminal_velocity);
    c->mPrevFalling = true;
    const Vec2f target(at.x, at.y + c->mVelocityY * mDeltaTime);
    Vec2f result = target;
    if (cells) {
        CellRaytracer tracer = Tracer(cells);
        Vec2f hit;
        const bool landed = tracer.Raytrace(at, target, hit, false, -1);
        // A step too short to walk stays at the start, landed or not.
        result = hit;
        // A landed crawler has speed 0 again, so the next Move can crawl on if it finds a step.
        if (landed) {
            c->mVelocityY = 0.0f;
        }
    }
    entity->SetPosition(result);
    const kuvo::math::CMat22& r = entity->GetTransform().rotation;
    const float a = std::atan2(r.ex.y, r.ex.x);
    entity->SetRotationAngle(a - (a < 0.0f ? -1.0f : 1.0f) * kRightingRate * mDeltaTime);
    c->mPrevCellPosition = Whole(result);
    c->mLatestPosition = c->mPrevCellPosition;
}

void CrawlerAnimalSystem::LookForPrey(ZEF::Entity* entity, CrawlerAnimalComponent* c, int32_t frame)
{
    if (frame < c->mFrameNextAttackFromCeilingCheck) {
        return;
    }
    c->mFrameNextAttackFromCeilingCheck = frame + c->attack_from_ceiling_check_every_n_frames;
    const auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    if (!genome || !path_grid) {
        return;
    }
    const Vec2f q = entity->GetPosition();
    std::vector<ZEF::Entity*> below;
    mEntityManager->GetEntitiesWithComponentInBox<DamageModelComponent>(
        Vec2f(q.x - kPreyHalfWidth, q.y),
        Vec2f(q.x + kPreyHalfWidth, q.y + c->attack_from_ceiling_check_ray_length), below);
    const int32_t herd = genome->herd_id.Get(frame);
    for (ZEF::Entity* prey : below) {
        const auto* other = mEntityManager->GetFirstComponent<GenomeDataComponent>(prey);
        if (prey == entity || !other || other->herd_id.Get(frame) == herd) {
            continue;
        }
        const Vec2f e = prey->GetPosition();
        // A prey 10 cells aside and 28 below gives 884 and is passed over; at 29 below it gives
        // 941 and counts.
        if ((e.x - q.x) * (e.x - q.x) + (e.y - q.y) * (e.y - q.y) < kPreyNearestSquared) {
            continue;
        }
        grid::PathFindingRay ray;
        ray.x0 = static_cast<int32_t>(q.x);
        ray.y0 = static_cast<int32_t>(q.y) + kPreyLineStartBelow;
        ray.x1 = static_cast<int32_t>(e.x);
        ray.y1 = static_cast<int32_t>(e.y);
        ray.test_solid = true;
        ray.mode = 0;
        ray.mark = false;
        if (path_grid->FindPath(ray).reached_end) {
            CrawlerStartFall(*c);
        }
    }
}

void CrawlerAnimalSystem::TouchDamage(ZEF::Entity* entity, CrawlerAnimalComponent* c, int32_t frame)
{
    // The stored frame itself is excluded: a hit in frame 100 with 30 frames between allows the
    // next in frame 131.
    if (frame <= c->mFrameNextDamage) {
        return;
    }
    const Vec2f p = entity->GetPosition();
    const Vec2f v(p.x - c->mPrevNonSnappedPosition.x, p.y - c->mPrevNonSnappedPosition.y);
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    // The push follows this update's movement: a move of (0.3, 0.4) gives (30, 40). A crawler that
    // has not moved pushes with zero, which also avoids dividing by zero.
    const Vec2f impulse =
        length > 0.0f ? Vec2f(kTouchPush * v.x / length, kTouchPush * v.y / length) : Vec2f();
    bool hit = false;
    DamageEntries().ApplyToEntitiesInBox(c->collision_damage_radius, c->collision_damage, damage_bits::kMelee,
                                         kTouchKnockback, "crawler hit", entity, p, impulse, hit, "mortal",
                                         RAGDOLL_FX::NORMAL);
    if (!hit) {
        return;
    }
    if (c->animate) {
        PlayCharacterAnimation(entity, "attack", 1, "", -1, "");
    }
    c->mFrameNextDamage = frame + c->collision_damage_frames_between;
}
