// One frame of a projectile: its timer triggers, its step through the cells and past the entities, walls,
// bounces and the lifetime.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_world.h"
#include "component_updators/projectiles/projectile_context.h"
#include "component_updators/projectiles/projectile_launch.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/damage/damage_model_component.h"
#include "components/electricity/electricity_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/rect_animation.h"
#include "game_utils/actionscript/sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/ground_hit_dust.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using namespace projectile_math;

constexpr const char* kCrackFile = "data/entities/misc/crack.xml";
constexpr float kNormalRayLength = 5.0f;
constexpr int32_t kNormalRayCount = 16;
// Reflection · velocity (pixels² per second², the velocities themselves, not their directions) above
// this bounces: as |r| = |v|, any shot but a crawl glances off when it meets the surface at under 45°.
constexpr float kGlanceDot = 0.75f;
// Squared so that no root is needed: at 10 pixels per second or slower a drilling shot counts as
// stuck in the first solid cell it meets.
constexpr float kSlowDrillSpeedSquared = 100.0f;
// The wall sound's size and speed terms, before the impact sounds' tunables undo the division.
constexpr float kWallSoundSize = 0.1f;
constexpr float kWallSoundSpeed = 1.0f;
constexpr float kBouncedWallSoundSpeed = 0.5f;
// Impact dust starts this many cells above its powder.
constexpr float kDustRise = 3.0f;
// Where a long wait for the rigid-body world before a push says it waited.
constexpr const char* kBodyWaitPlace = "source/component_updators/projectile_system";
constexpr int32_t kBodyWaitLine = 401;

void SetAngle(ZEF::Entity* entity, float angle)
{
    entity->SetRotation(kuvo::math::CMat22::FromAngle(angle));
}

// The tracer holds a null chunk map when there is no grid world, so callers test GetChunkMap()
// before they trace.
CellRaytracer Tracer()
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    return CellRaytracer(world ? world->GetChunkMap() : nullptr);
}

// Fires one trigger list entry by entry; a trigger without a velocity to follow aims at the point itself.
void FireTrigger(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                 const ProjectileTrigger& t, const Vec2& target, ZEF::Entity* parent)
{
    ShootProjectileEntityById(manager, c->mWhoShot, entity->GetPosition(), target.x, target.y, t.projectiles,
                              parent, nullptr);
}

void RunTimerTriggers(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c)
{
    std::vector<ProjectileTrigger>& list = c->mTriggers.timer_triggers;
    const Vec2 target = entity->GetPosition() + ProjectileVelocity(manager, entity);
    // Runs from the back because a fired entry is overwritten by the last one: whatever moves into
    // slot i has already been counted down this frame and must not be counted again. An entry at 1
    // fires now; one at 0 or below goes further negative and is passed over here, though a wall
    // hit or the end of the lifetime can still fire it.
    for (int32_t i = static_cast<int32_t>(list.size()) - 1; i >= 0; --i) {
        if (--list[i].frames != 0) {
            continue;
        }
        // Copied out before the slot is overwritten, and removed before firing, so the trigger is
        // no longer in the list while its projectiles are being made.
        const ProjectileTrigger fired = list[i];
        list[i] = list.back();
        list.pop_back();
        FireTrigger(manager, entity, c, fired, target, entity);
    }
}

// The powder around an impact throws up dust of its own material and colour that lands on the world and
// fades; the cells stay where they are.
void DustSpray(const Vec2& at)
{
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        KickUpCellsInRect(*world, DustRect{at.x - 2.0f, at.y - 2.0f, at.x + 2.0f, at.y + 2.0f},
                          DustVelocityBox{-30.0f, -50.0f, 30.0f, 0.0f}, kDustRise, 0, 0, nullptr);
    }
}

void LeaveCrack(ZEF::EntityManager& manager, const Vec2& at, const Vec2& v)
{
    const Vec2 d = Unit(v);
    const float r = RandomFloat(0.0f, 2.0f);
    // The crack starts at a random depth of up to two cells along the flight, so repeated hits on
    // one spot don't begin at the same point. When the file doesn't load, the hit simply goes on
    // without a crack.
    ZEF::Entity* crack = LoadEntity(kCrackFile, &manager, at + Scaled(d, r));
    if (auto* electricity = crack ? manager.GetFirstComponent<ElectricityComponent>(crack) : nullptr) {
        electricity->mAvgDir = Scaled(d, 5.0f);
    }
}

// The wall is looked for two cells into the surface.
void WallSound(const Vec2& at, const Vec2& n, bool bounced)
{
    const ProjectileContext& context = GetProjectileContext();
    if (!context.wall_sound) {
        return;
    }
    // Without a surface normal n is zero, and the cell looked at is then the struck one itself.
    grid::ICell* cell =
        GetContextCell(static_cast<int32_t>(at.x + 2.0f * n.x), static_cast<int32_t>(at.y + 2.0f * n.y));
    ProjectileWallSound sound;
    if (cell && MakeProjectileWallSound(cell->GetCellData(), at, bounced, context, sound)) {
        context.wall_sound(sound);
    }
}

} // namespace

bool MakeProjectileWallSound(const grid::CellData* material, const Vec2& at, bool bounced,
                             const ProjectileContext& context, ProjectileWallSound& out)
{
    if (!material) {
        return false;
    }
    // The wall sound material wins and the solid one is the fallback; 0 means unset, so a material
    // with neither is silent and out is left untouched.
    const int32_t id = material->audio_physics_material_wall != 0 ? material->audio_physics_material_wall
                                                                  : material->audio_physics_material_solid;
    if (id == 0) {
        return false;
    }
    out.audio_material = id;
    out.size = kWallSoundSize / context.audio_collision_size_multiplier;
    out.speed =
        (bounced ? kBouncedWallSoundSpeed : kWallSoundSpeed) / context.audio_collision_speed_multiplier;
    out.position = at;
    return true;
}

namespace {

// A bounce off the wall; true when the projectile glanced off and flies on.
bool TryBounce(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
               VelocityComponent* vc, const Vec2& at, const Vec2& v, const Vec2& n, bool has_normal, float dt)
{
    const int32_t before = c->bounces_left;
    // Every wall hit uses up one bounce, even one too steep to glance off. With bounces_left at 1
    // this hit may still bounce and leaves 0; the next one finds 0 and stops the shot.
    c->bounces_left = before - 1;
    if (before <= 0) {
        return false;
    }
    bool bounced = false;
    float angle = 0.0f;
    if (has_normal) {
        const Vec2 r = Reflect(v, n);
        // With v = (100, 50) on a floor whose normal is (0, -1), r is (100, -50) and the dot
        // product is 10000 - 2500 = 7500, so it glances off. Flying straight at the floor with v =
        // (0, 100), it is -10000, and only bounce_at_any_angle lets it rebound here.
        if (Dot(r, v) > kGlanceDot || c->bounce_at_any_angle) {
            vc->mVelocity = Scaled(r, c->bounce_energy);
            angle = AngleOf(n);
            bounced = true;
        }
    }
    // The fallback for a missing normal or too steep a hit: the shot goes back the way it came,
    // turned by up to 0.1 radians either way. The bounce effect then points along the new velocity
    // instead of along the normal.
    if (c->bounce_always && !bounced) {
        vc->mVelocity = Rotate(Scaled(v, -c->bounce_energy), RandomFloat(-0.1f, 0.1f));
        angle = AngleOf(vc->mVelocity);
        bounced = true;
    }
    if (!bounced) {
        return false;
    }
    DustSpray(at);
    // The bounced shot spends a full frame of its new velocity from the point of impact, which
    // takes it off the wall before the next step is traced.
    entity->SetPosition(at + Scaled(vc->mVelocity, dt));
    if (c->velocity_sets_rotation) {
        SetAngle(entity, AngleOf(vc->mVelocity));
    }
    if (!c->bounce_fx_file.empty()) {
        if (ZEF::Entity* fx = LoadEntity(c->bounce_fx_file, &manager, at)) {
            SetAngle(fx, angle);
        }
    }
    return true;
}

// The projectile meets a wall at res; true when it bounced and flies on.
bool WallHit(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c, VelocityComponent* vc,
             const Vec2& res, float dt)
{
    // Taken by value because TryBounce overwrites the component's velocity, while the triggers,
    // the crack and the final angle all need the speed and direction of arrival.
    const Vec2 v = vc->mVelocity;
    Vec2 n(0.0f, 0.0f);
    CellRaytracer tracer = Tracer();
    const bool has_normal =
        tracer.GetChunkMap() && tracer.GetSurfaceNormal(res, n, kNormalRayLength, kNormalRayCount, true);
    if (has_normal) {
        // Both lists fire before the bounce is decided, so a shot that glances off has still spent
        // its active triggers. Without a normal there is nothing to reflect along, and they stay
        // in their lists.
        FireTriggersOnHitWorld(manager, c->mTriggers.hit_world_triggers, n, v, entity, c);
        FireTriggersOnHitWorld(manager, c->mTriggers.timer_triggers, n, v, entity, c);
    }
    LeaveCrack(manager, res, v);
    const bool bounced = TryBounce(manager, entity, c, vc, res, v, n, has_normal, dt);
    WallSound(res, n, bounced);
    if (bounced) {
        return true;
    }
    if (GetDamageContext().play_entity_event) {
        GetDamageContext().play_entity_event(entity, "hit");
    }
    // From here the shot is stopped: it is put on the wall and its velocity zeroed before the
    // message and the collision handler run, so both find it at rest at the point of impact.
    // Nothing here touches the entity or component after OnProjectileCollision, and the false
    // result makes UpdateProjectile return at once.
    entity->SetPosition(res);
    if (c->velocity_sets_rotation) {
        SetAngle(entity, AngleOf(v) + RandomFloat(-0.1f, 0.1f));
    }
    vc->mVelocity = Vec2(0.0f, 0.0f);
    if (c->ground_collision_fx) {
        DustSpray(res);
    }
    Message_CollisionWithCell collision;
    manager.SendMessage(entity, &collision);
    OnProjectileCollision(manager, entity, c, entity->GetPosition());
    return false;
}

// The march stopped in a cell of a rigid body: damage its owner and push the body. False when the body
// is the projectile's own, which it flies through.
bool RigidBodyHit(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                  VelocityComponent* vc, const Vec2& from, const Vec2& to, const Vec2& res,
                  const kuvo::math::CVector2<int>& cell_at)
{
    grid::ICell* cell = GetContextCell(cell_at.x, cell_at.y);
    b2Body* body = cell ? cell->GetBody() : nullptr;
    // Cells without a body are ordinary terrain, and the hit stands as a wall hit.
    if (!body) {
        return true;
    }
    grid::PhysicsBridge* bridge = GetPhysicsBridge(body);
    ZEF::Entity* owner =
        bridge ? EntityRegistry::GetEntity(static_cast<uint32_t>(bridge->mEntityId)) : nullptr;
    // The false result clears step.hit in March, so UpdateProjectile moves the projectile on to
    // the full end of its step instead of stopping it at its own cells.
    if (owner == entity) {
        return false;
    }
    if (owner) {
        entity->SetPosition(res);
        if (manager.GetFirstComponent<DamageModelComponent>(owner)) {
            ProjectileDamageEntity(manager, entity, c, owner,
                                   Vec2(static_cast<float>(cell_at.x), static_cast<float>(cell_at.y)), 1.0f);
        }
        // Looked up again because the damage may have destroyed the owner's body or changed the
        // cell; the pointers taken before it can't be relied on for the push.
        cell = GetContextCell(cell_at.x, cell_at.y);
        body = cell ? cell->GetBody() : nullptr;
    }
    PhysicsWorld* physics = GetPhysicsContext().GetPhysicsWorld();
    if (body && physics && c->physics_impulse_coeff > 0.0f) {
        // A long wait names a fixed place in its log line, the same in every build.
        WaitForUnlockedWorld(physics, kBodyWaitPlace, kBodyWaitLine);
        // The push follows this frame's displacement, not the velocity, so it grows with the
        // length of the step: a step of (4, 0) with coefficient 2 and mass 0.5 gives (4, 0). It is
        // a vector and is only scaled to physics units, while the place it acts on is converted as
        // a point.
        const Vec2 force = Scaled(to - from, c->physics_impulse_coeff * vc->mass);
        const Vec2 point(static_cast<float>(cell_at.x), static_cast<float>(cell_at.y));
        const Vec2 f = WorldToBox2DScale(force);
        const Vec2 p = WorldToBox2D(point);
        ApplyForce(body, b2Vec2(f.x, f.y), b2Vec2(p.x, p.y), true);
    }
    return true;
}

// What March found: whether something stopped the shot, and the point it reached. A shot can have
// a res short of its goal with hit still false, as when it is slowed while passing through the
// world.
struct StepResult
{
    bool hit = false;
    Vec2 res;
};

// Traces the step through the cells in one of three ways, tried in order: passing through slowed,
// drilling, or stopping at the first obstacle. The caller moves the entity to the result, but
// drilling also cuts the velocity and removes cells, and the plain trace may damage and push a
// rigid body on the way.
StepResult March(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                 VelocityComponent* vc, const Vec2& from, Vec2 to)
{
    StepResult step{false, to};
    CellRaytracer tracer = Tracer();
    if (!c->collide_with_world || !tracer.GetChunkMap()) {
        return step;
    }
    if (c->penetrate_world) {
        Vec2 hit;
        if (tracer.Raytrace(from, to, hit, true, -1)) {
            // One obstructed cell anywhere on the path shortens the whole step: 10 cells with a
            // coefficient of 0.6 become 6. The velocity itself is unchanged, so full steps resume
            // as soon as the path is clear.
            step.res = from + Scaled(to - from, c->penetrate_world_velocity_coeff);
        }
        return step;
    }
    const float g = c->ground_penetration_coeff * vc->mass;
    if (g > 0.0f) {
        // The callback runs for the cells along the path and decides whether the shot goes on. It
        // works on the live velocity, so each cell drilled leaves less energy for the next. This
        // branch returns before the go_through_this_material and rigid-body handling, so neither
        // applies to a drilling shot.
        step.hit = tracer.RaytraceFiltered(from, to, step.res,
                                           [vc, g](const kuvo::math::CVector2<int>& at, grid::ICell* cell) {
                                               return ProjectileGroundPenetration(cell, at, g, vc->mVelocity);
                                           });
        return step;
    }
    const CellFactory* materials = grid::GetMaterialRegistry();
    // -1 stands for no material to ignore, used when none is named or there is no registry.
    const int32_t ignored = !c->go_through_this_material.empty() && materials
                                ? materials->GetType(c->go_through_this_material)
                                : -1;
    kuvo::math::CVector2<int> cell_at;
    step.hit = tracer.Raytrace(from, to, step.res, cell_at, true, ignored);
    if (step.hit) {
        step.hit = RigidBodyHit(manager, entity, c, vc, from, to, step.res, cell_at);
    }
    return step;
}

// The picture of the projectile's first enabled sprite, or null.
as::Sprite* ProjectilePicture(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    auto* sprite = manager.GetFirstComponent<SpriteComponent>(entity);
    return sprite ? sprite->mSprite : nullptr;
}

// A streak as long as the step: the step over the picture's width (its animation frame's, else its
// image's, else one pixel), never shorter than the picture itself.
// What the lifetime's end fires along: the velocity, or a rigid-body projectile's own flight in pixels per
// second while its body lives.
Vec2 LifetimeVelocity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    // The velocity component takes precedence; the rigid body is asked only when there is none,
    // and only while it is alive, since its b2Body is read directly.
    if (manager.GetFirstComponent<VelocityComponent>(entity)) {
        return ProjectileVelocity(manager, entity);
    }
    auto* body = manager.GetFirstComponent<PhysicsBodyComponent>(entity);
    if (!body || !IsBodyAlive(body)) {
        return Vec2(0.0f, 0.0f);
    }
    const b2Vec2 v = Box2DToWorldScale(body->mBody->GetLinearVelocity());
    return Vec2(v.x, v.y);
}

void StretchSprite(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c, const Vec2& from)
{
    if (!c->velocity_sets_scale) {
        return;
    }
    float w = 1.0f;
    if (as::Sprite* picture = ProjectilePicture(manager, entity)) {
        const as::RectAnimation* animation = picture->current_rect_animation;
        w = animation && animation->frame_width > 0 ? static_cast<float>(animation->frame_width)
                                                    : picture->texture_size.x;
        w = w > 0.0f ? w : 1.0f;
    }
    const Vec2 d = entity->GetPosition() - from;
    // A step of 20 pixels with an 8-pixel picture and a coefficient of 1 gives a scale of 2.5; a
    // step of 4 would give 0.5 and is held at 1. The width was forced above zero earlier, so the
    // division is defined.
    const float s = std::sqrt(Dot(d, d)) / w * c->velocity_sets_scale_coeff;
    entity->SetScaleX(s > 1.0f ? s : 1.0f);
}

// A rolling projectile turns its animation a frame each step it covers a pixel or more (scaled by
// velocity_updates_animation), forward going right and back going left; not while in a liquid.
void TurnAnimation(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                   const VelocityComponent* vc, const Vec2& from)
{
    if (c->velocity_updates_animation == 0.0f || !vc || vc->mAverageLiquidHitCount > 0) {
        return;
    }
    const Vec2 at = entity->GetPosition();
    // Whole pixels are compared, so movement inside one pixel counts as none. However far the step
    // goes, the animation turns by one frame, and a purely vertical step turns it backwards
    // because dx is not above 0.
    const int32_t dx = static_cast<int32_t>(at.x) - static_cast<int32_t>(from.x);
    const int32_t dy = static_cast<int32_t>(at.y) - static_cast<int32_t>(from.y);
    const float d = std::sqrt(static_cast<float>(dx * dx + dy * dy)) * c->velocity_updates_animation;
    as::Sprite* picture = ProjectilePicture(manager, entity);
    const as::RectAnimation* animation = picture ? picture->current_rect_animation : nullptr;
    if (d < 1.0f || !animation || animation->frame_count < 1) {
        return;
    }
    const int32_t n = animation->frame_count;
    const int32_t next = picture->current_frame + (dx > 0 ? 1 : -1);
    // The double modulo keeps the frame in range when going back past the start: with 4 frames,
    // frame 0 minus 1 is -1, -1 % 4 is -1, and (-1 + 4) % 4 is 3.
    animation->SetFrame(picture, ((next % n) + n) % n, true);
}

} // namespace

// Decides for one cell whether the shot passes, returning true to go on and false to stop, and
// charges the cost to both cell and velocity. Cells that are neither of platform type 1 nor solid
// cost nothing.
bool ProjectileGroundPenetration(grid::ICell* cell, const kuvo::math::CVector2<int>& at, float coeff,
                                 Vec2& velocity)
{
    if (!cell || (cell->GetPlatformType() != 1 && !cell->IsSolid())) {
        return true;
    }
    const float speed_squared = Dot(velocity, velocity);
    if (speed_squared <= kSlowDrillSpeedSquared) {
        return false;
    }
    // With coeff 0.01 and speed 200 the energy is 200. A cell with 50 hp is destroyed, 50 of the
    // energy is used and the velocity is scaled by 0.75 to 150. A cell with 300 hp keeps 100, all
    // the energy is used, and the shot stops with zero velocity.
    const float energy = 0.5f * coeff * speed_squared;
    const int32_t before = cell->GetHp();
    const int32_t after = std::max(0, before - static_cast<int32_t>(std::lround(energy)));
    cell->SetHp(after);
    const float used = std::min(static_cast<float>(before), energy);
    velocity = Scaled(velocity, 1.0f - used / energy);
    if (after > 0) {
        return false;
    }
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        // Type 0 replaces the cell whose hp ran out, clearing the way for the shot.
        world->CreateCell(at.x, at.y, 0, true);
    }
    return true;
}

void FireTriggersOnHitWorld(ZEF::EntityManager& manager, std::vector<ProjectileTrigger>& list, const Vec2& n,
                            const Vec2& v, ZEF::Entity* entity, ProjectileComponent* c)
{
    const Vec2 target = entity->GetPosition() + Reflect(v, n);
    size_t i = 0;
    // The index moves on only past inactive entries: after a removal the last entry sits in slot i
    // and still has to be looked at.
    while (i < list.size()) {
        if (!list[i].active) {
            ++i;
            continue;
        }
        ProjectileTrigger fired = list[i];
        list[i] = list.back();
        list.pop_back();
        for (ShotProjectile& record : fired.projectiles) {
            // Applied to the copied trigger, so the shots fired on impact carry the child
            // multiplier on top of their own speed.
            record.action_values.speed_multiplier *= record.action_values.child_speed_multiplier;
        }
        FireTrigger(manager, entity, c, fired, target, entity);
    }
}

void InitProjectileLifetime(ProjectileComponent* c)
{
    // The spread applies to an endless lifetime too: it stays endless only when the draw is 0.
    if (c->lifetime_randomness > 0) {
        c->lifetime += RandomInRange(-c->lifetime_randomness, c->lifetime_randomness);
    }
    // Keeps the lifetime as drawn, after the spread, since the counter itself is run down every
    // frame.
    c->mStartingLifetime = c->lifetime;
}

void UpdateProjectileFrame(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c, float dt)
{
    auto* vc = manager.GetFirstComponent<VelocityComponent>(entity);
    // A negative value means not yet recorded, so the speed is taken once, before this frame's
    // triggers, step or drilling can change it.
    if (vc && c->mInitialSpeed < 0.0f) {
        c->mInitialSpeed = std::sqrt(Dot(vc->mVelocity, vc->mVelocity));
    }
    RunTimerTriggers(manager, entity, c);
    // Firing triggers can change the entity, so the step is taken only if c is still its
    // projectile component.
    if (vc && manager.GetFirstComponent<ProjectileComponent>(entity) == c) {
        const Vec2 p = entity->GetPosition();
        UpdateProjectile(manager, entity, c, p, p + Scaled(vc->mVelocity, dt), dt);
    }
    UpdateProjectileLifetime(manager, entity, c);
}

void UpdateProjectile(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                      const Vec2& from, Vec2 to, float dt)
{
    if (entity->IsKilled()) {
        return;
    }
    auto* vc = manager.GetFirstComponent<VelocityComponent>(entity);
    auto* body = manager.GetFirstComponent<PhysicsBodyComponent>(entity);
    // A projectile with a physics body isn't moved here, nor is one with an empty step. Such a
    // projectile still goes through the low-speed and entity checks from where it stands.
    const bool moving = vc && !(from.x == to.x && from.y == to.y) && !body;
    StepResult step{false, entity->GetPosition()};
    if (moving) {
        step = March(manager, entity, c, vc, from, to);
        entity->SetPosition(step.res);
        if (!c->collide_with_world || c->penetrate_world) {
            // Otherwise the move to the end of the step further down would undo the shortening
            // that penetrate_world applied.
            to = step.res;
        }
    }
    const Vec2 v = vc ? vc->mVelocity : Vec2(0.0f, 0.0f);
    const float limit = c->die_on_low_velocity_limit;
    // The velocity is read after March, so a shot slowed by drilling can die in the same frame.
    // Squares are compared to avoid a root, and a projectile without a velocity component counts
    // as standing still.
    if (c->die_on_low_velocity && limit * limit >= Dot(v, v)) {
        OnProjectileCollision(manager, entity, c, step.res);
        return;
    }
    if (c->collide_with_entities) {
        // Counted down before the hit test, so a value of 3 spares the shooter for two frames and
        // the third can hit. A value of -1 isn't counted and spares the shooter for good.
        if (c->collide_with_shooter_frames > 0) {
            --c->collide_with_shooter_frames;
        }
        // The search for entities ends where the cells stopped the shot, so nothing behind a wall
        // is hit. CollectEntitiesAlongPath pulls a back to the first box entered, while step.res
        // keeps the wall point for WallHit.
        Vec2 a = step.res;
        std::vector<ZEF::Entity*> entities;
        std::vector<HitboxComponent*> boxes;
        CollectEntitiesAlongPath(manager, c->collide_with_tag, from, a, entities, boxes);
        if (!entities.empty() &&
            ProjectileCollideWithEntities(manager, entity, c, vc, entities, boxes, a, step.res, to)) {
            return;
        }
    }
    if (moving && !step.hit) {
        // Uses to rather than step.res because a deflection has rewritten it with the new end
        // point, and because a shot passing through its own body must reach the full length of its
        // step.
        entity->SetPosition(to);
        if (c->velocity_sets_rotation) {
            SetAngle(entity, AngleOf(vc->mVelocity));
        } else {
            const kuvo::math::CMat22& r = entity->GetTransform().rotation;
            SetAngle(entity, std::atan2(r.ex.y, r.ex.x) + c->angular_velocity * dt);
        }
        if (c->velocity_sets_y_flip) {
            entity->SetScaleY(vc->mVelocity.x > 0.0f ? 1.0f : -1.0f);
        }
        if (vc->mLatestLiquidHitCount > 0 && c->die_on_liquid_collision) {
            OnProjectileCollision(manager, entity, c, from);
            return;
        }
    } else if (moving && step.hit) {
        if (!WallHit(manager, entity, c, vc, step.res, dt)) {
            return;
        }
    }
    StretchSprite(manager, entity, c, from);
    TurnAnimation(manager, entity, c, vc, from);
}

void UpdateProjectileLifetime(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c)
{
    if (entity->IsKilled() || c->lifetime == -1) {
        return;
    }
    // The count is lowered first, so a lifetime of 1 ends this frame, and so does one of 0.
    if (--c->lifetime > 0) {
        return;
    }
    const Vec2 p = entity->GetPosition();
    const Vec2 v = LifetimeVelocity(manager, entity);
    // The lifetime has its own choice of whether to explode, and it replaces the general one
    // before the death is handled.
    c->on_death_explode = c->on_lifetime_out_explode;
    std::vector<ProjectileTrigger> timers;
    // Every timer still waiting fires now, whatever its remaining frames. Swapping the list out
    // leaves the component's own empty, so none can fire again from there, and the loop doesn't
    // depend on the component while projectiles are made.
    timers.swap(c->mTriggers.timer_triggers);
    for (const ProjectileTrigger& t : timers) {
        FireTrigger(manager, entity, c, t, p + v, nullptr);
    }
    if (c->on_collision_spawn_entity && !c->spawn_entity.empty()) {
        if (c->spawn_entity_is_projectile) {
            ZEF::Entity* shooter = EntityRegistry::GetEntity(c->mWhoShot);
            ShootProjectileFromFile(manager, shooter ? shooter : entity, p, p.x + v.x, p.y + v.y,
                                    c->spawn_entity, nullptr, 0, true);
        } else {
            LoadEntity(c->spawn_entity, &manager, p);
        }
    }
    if (!c->on_death_explode && c->on_collision_remove_projectile) {
        // Only the component goes and the entity stays in the world; c must not be used after this
        // call.
        manager.RemoveComponent(entity, c);
        return;
    }
    HandleProjectileImpact(manager, entity, c);
}
