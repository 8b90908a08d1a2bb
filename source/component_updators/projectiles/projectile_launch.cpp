// The launch of one projectile and the firing of a wand's shot records.

#include "component_updators/projectiles/projectile_launch.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/message_handler.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_items.h"
#include "component_updators/projectiles/explosion_preset.h"
#include "component_updators/projectiles/projectile_context.h"
#include "components/creatures/genome_data_component.h"
#include "components/electricity/arc_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/physics_image_shape_component.h"
#include "components/physics/velocity_component.h"
#include "components/physics/verlet_physics_component.h"
#include "components/projectiles/projectile_component.h"
#include "components/sprites/light_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/sprites/sprite_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/contexts/status_context.h"
#include "gameplay_utils/entries/physics_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/last_sucked_material.h"
#include "gameplay_utils/services/launch_velocity.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/cells/cell_data.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <cmath>

namespace {

using namespace projectile_math;

constexpr float kPi = 3.14159265f;
constexpr float kMuzzleFlashOffset = 4.0f; // pixels along the aim
constexpr float kLightFlashFadeOut = 1.0f / 30.0f;
constexpr float kFixedSpeed = 5400.0f; // lightning and verlet projectiles, pixels per second
constexpr int32_t kFriendlyFireShooterFrames = 6;
// Pattern degrees are counted to each side of the aim, so 180 means the whole circle. From this
// value on, PatternAim spaces the shots as on a closed circle.
constexpr float kFullCircleDegrees = 179.0f;
constexpr int32_t kTrailFirstEmitDelay = 3; // frames
constexpr float kMaterialStreakLength = 12.0f;
// Every launch stirs the verlet bodies around the muzzle: radius in pixels, force per unit of closeness.
constexpr float kLaunchVerletRadius = 32.0f;
constexpr float kLaunchVerletForce = 1.0f;
// A creature throws a rigid-body projectile in an arc of this speed (pixels per second) and lob.
constexpr float kBodyThrowSpeed = 135.0f;
constexpr float kBodyThrowLob = 1.0f;
// A drunk shooter's shot turns by up to this much either way (0.08 pi radians).
constexpr float kDrunkAimTurn = 0.2513274f;
// The material of a material shot that takes whatever a material sucker took last.
constexpr const char* kSuckedMaterial = "_MATERIAL_SUCKER_";

// What the launch decided for one projectile: where it starts, the offset aimed at, the aimed velocity,
// the turn applied to it and the speed drawn.
struct LaunchAim
{
    Vec2 position;
    // Target minus position, without the turn. Kinds that build their own velocity from it must
    // turn it themselves.
    Vec2 offset;
    // The turn is already in here, so it must not be applied again.
    Vec2 velocity;
    float turn = 0.0f;
    float speed = 0.0f;
};

// A missing entity is not a player, so callers may ask without checking the shooter first.
bool IsPlayer(ZEF::Entity* entity)
{
    return entity && entity->HasTag("player_unit");
}

// Both callers check that there is a shooter and pass the projectile's present herd as the
// fallback, so a shooter without genome data leaves that herd unchanged.
int32_t ShooterHerd(ZEF::EntityManager& manager, ZEF::Entity* shooter, int32_t fallback)
{
    auto* genome = manager.GetFirstComponent<GenomeDataComponent>(shooter);
    return genome ? genome->herd_id.Get(DamageGameFrame()) : fallback;
}

// Looks at the live direct children, where game effects sit, and not at the entity itself. Effects
// of the same kind are counted one by one, so two boosts count 2.
int32_t CountGameEffects(ZEF::EntityManager& manager, ZEF::Entity* entity, GAME_EFFECT::Enum kind)
{
    int32_t count = 0;
    if (!entity || !entity->mChildren) {
        return 0;
    }
    for (ZEF::Entity* child : *entity->mChildren) {
        if (child->IsKilled()) {
            continue;
        }
        auto it = manager.GetComponentIterator<GameEffectComponent>(child);
        while (GameEffectComponent* effect = it.NextEnabled()) {
            count += effect->effect == kind ? 1 : 0;
        }
    }
    return count;
}

void ShootCasing(ZEF::EntityManager& manager, ZEF::Entity* shooter, const ProjectileComponent& p,
                 const Vec2& at, float aim, float facing)
{
    const float r1 = RandomFloatBetween(-30.0f, -25.0f);
    const float r2 = RandomFloatBetween(-60.0f, -55.0f);
    // The facing sign mirrors the sideways part, so the casing flies up whichever way the shooter
    // aims. Aiming right, (-27, -57) stays as it is; aiming left, (-27, 57) turned by half a
    // circle becomes (27, -57), and y is negative both times.
    Vec2 velocity = Rotate(Vec2(r1, r2 * facing), aim);
    const Vec2 point = at + Rotate(Vec2(p.shell_casing_offset.x, p.shell_casing_offset.y * facing), aim);
    if (auto* v = manager.GetFirstComponent<VelocityComponent>(shooter)) {
        // A moving shooter passes on five times its velocity, so casings thrown while running do
        // not seem to hang behind.
        velocity = velocity + Vec2(5.0f * v->mVelocity.x, 5.0f * v->mVelocity.y);
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!world || !world->GetGridParticles() || !materials) {
        return;
    }
    const int32_t material = materials->GetType(p.shell_casing_material);
    // An unknown casing material gives no casing; the shot itself is not affected.
    if (material < 0) {
        return;
    }
    if (grid::CellParticle* particle = world->GetGridParticles()->CreateParticle(
            material, point.x, point.y, velocity.x, velocity.y, false, 0, false)) {
        particle->mState = grid::kParticleThrown; // rises on a quarter of its gravity until it falls
        particle->mDensity = 0.0f;
    }
}

// LaunchProjectile calls this for index 0 only, so a shot of many projectiles flashes once and
// drops one casing.
void FirstOfShotExtras(ZEF::EntityManager& manager, ZEF::Entity* shooter, const ProjectileComponent& p,
                       const Vec2& position, float aim, float facing)
{
    if (!p.muzzle_flash_file.empty()) {
        if (ZEF::Entity* flash = LoadEntity(p.muzzle_flash_file, &manager,
                                            position + Rotate(Vec2(kMuzzleFlashOffset, 0.0f), aim))) {
            flash->SetRotation(kuvo::math::CMat22::FromAngle(aim));
        }
    }
    if (p.shoot_light_flash_radius > 0.0f && GetProjectileContext().light_flash) {
        GetProjectileContext().light_flash(position, p.shoot_light_flash_radius, p.shoot_light_flash_r,
                                           p.shoot_light_flash_g, p.shoot_light_flash_b);
    }
    if (p.create_shell_casing) {
        ShootCasing(manager, shooter, p, position, aim, facing);
    }
}

// Without a shooter the fields stay as they are, so a projectile that was given a shooter earlier
// keeps it.
void ApplyShooter(ZEF::EntityManager& manager, ZEF::Entity* shooter, ProjectileComponent& p)
{
    if (!shooter) {
        return;
    }
    p.mWhoShot = EntityRegistry::AddEntity(shooter);
    p.mWhoShotEntityTypeID = shooter->mEntityTypeId;
    p.mShooterHerdId = ShooterHerd(manager, shooter, p.mShooterHerdId);
}

// Runs after the action values of the cards are in, so their critical chance is included, and
// copies the result to the explosion at the end so that both hit alike. With a chance of 5, two
// boosts and an extra chance of 10 each, the result is 25. It works in place, so launching the
// same projectile twice would multiply and add again.
void ApplyCritical(ZEF::EntityManager& manager, ZEF::Entity* shooter, ProjectileComponent& p)
{
    const ProjectileContext& context = GetProjectileContext();
    p.damage_critical.damage_multiplier *= context.critical_hit_multiplier;
    if (shooter) {
        p.damage_critical.chance += CountGameEffects(manager, shooter, GAME_EFFECT::CRITICAL_HIT_BOOST) *
                                    context.critical_boost_extra_chance;
    }
    p.config_explosion.damage_critical.CopyFrom(p.damage_critical);
}

// Calls visit(position, previous position) for every point of the verlet chains among the projectile's
// children.
template <typename Visit>
void ForEachChainPoint(ZEF::EntityManager& manager, ZEF::Entity* projectile, Visit visit)
{
    if (!projectile->mChildren) {
        return;
    }
    for (ZEF::Entity* child : *projectile->mChildren) {
        auto* chain = manager.GetFirstComponent<VerletPhysicsComponent>(child);
        if (!chain) {
            continue;
        }
        // The smaller of the two numbers bounds the walk, so a point count larger than the stored
        // positions does not run past them. The previous positions are read at the same index and
        // must reach as far.
        const int32_t points = std::min(chain->num_points, static_cast<int32_t>(chain->positions.size()));
        for (int32_t j = 0; j < points; ++j) {
            visit(chain->positions[j], chain->positions_prev[j]);
        }
    }
}

// Every chain point starts at the projectile and moves along the direction, the previous point one
// frame's speed behind.
void SetChainsMoving(ZEF::EntityManager& manager, ZEF::Entity* projectile, const Vec2& direction, float speed)
{
    const Vec2 at = projectile->GetPosition();
    // Verlet motion has no stored velocity; it is the distance between the present and the
    // previous point. At (100, 50) with direction (1, 0) and speed 4, the previous point is (96,
    // 50) and the chain moves 4 to the right each frame. The direction must have length 1, or it
    // would change the speed.
    const Vec2 behind = at - Vec2(direction.x * speed, direction.y * speed);
    ForEachChainPoint(manager, projectile, [&](Vec2& position, Vec2& previous) {
        position = at;
        previous = behind;
    });
}

// A shot's speed multiplier stretches each chain point's step from its previous point.
void ScaleChainSpeed(ZEF::EntityManager& manager, ZEF::Entity* projectile, float multiplier)
{
    ForEachChainPoint(manager, projectile, [multiplier](Vec2& position, Vec2& previous) {
        // Only the previous point is moved, so the chain stays in place and merely gets faster.
        // With the point at 100, the previous one at 96 and a multiplier of 1.5, the step grows
        // from 4 to 6 and the previous point goes to 94.
        const Vec2 step = previous - position;
        previous = position + Vec2(step.x * multiplier, step.y * multiplier);
    });
}

// The projectile leaves as flying cells of its material, all with the aimed velocity; the entity goes.
void EmitMaterialCells(ZEF::Entity* projectile, const ProjectileComponent& p, const VelocityComponent& v,
                       const Vec2& position, const Vec2& velocity)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    GridParticles* particles = world ? world->GetGridParticles() : nullptr;
    if (particles && materials) {
        const int32_t material = p.on_death_emit_particle_type == kSuckedMaterial
                                     ? LastSuckedMaterial()
                                     : materials->GetType(p.on_death_emit_particle_type);
        // The test inside the loop condition makes an unknown material emit nothing. A single cell
        // that cannot be created is skipped and the rest still follow.
        for (int32_t i = 0; material >= 0 && i < p.on_death_emit_particle_count; ++i) {
            grid::CellParticle* cell = particles->CreateParticle(material, position.x, position.y, velocity.x,
                                                                 velocity.y, false, 0, false);
            if (!cell) {
                continue;
            }
            // The cells leave the entity behind, so they must carry its gravity themselves to fly
            // the same curve.
            cell->mGravityX = v.gravity_x;
            cell->mGravityY = v.gravity_y;
            cell->mFlags |= grid::particle_flags::kStreak;
            cell->mStreakLength = kMaterialStreakLength;
            cell->mState = grid::kParticleThrown;
            cell->mDensity = 0.0f;
        }
    }
    // The entity goes even when no cell was made, for instance without a world; the cells are all
    // that is meant to fly.
    projectile->Kill();
}

// Gives the aimed motion to the projectile in the form its kind needs. Each known kind returns
// from its own case, so only an unknown value reaches the error at the end, and such a projectile
// keeps the velocity it was loaded with.
void SetMoving(ZEF::EntityManager& manager, ZEF::Entity* shooter, ZEF::Entity* projectile,
               ProjectileComponent& p, VelocityComponent& v, const LaunchAim& aim)
{
    switch (p.projectile_type) {
    case PROJECTILE_TYPE::PROJECTILE:
        v.mVelocity = aim.velocity;
        return;
    case PROJECTILE_TYPE::LIGHTNING: {
        // Lightning takes only the direction of the aim. The drawn speed and any lob are left out,
        // and the fixed speed is used in their place.
        const Vec2 u = Rotate(Unit(aim.offset), aim.turn);
        v.mVelocity = Vec2(u.x * kFixedSpeed, u.y * kFixedSpeed);
        return;
    }
    case PROJECTILE_TYPE::VERLET:
        SetChainsMoving(manager, projectile, Unit(Rotate(aim.offset, aim.turn)), aim.speed);
        // A projectile that already has a parent keeps it; FireRecord attaches a triggered one to
        // its parent before the launch.
        if (shooter && !projectile->mParent) {
            shooter->AddChild(projectile);
        }
        // The chain points carry the motion now. A velocity left on the entity would move it a
        // second time.
        v.mVelocity = Vec2(0.0f, 0.0f);
        return;
    case PROJECTILE_TYPE::MATERIAL_PARTICLE:
        EmitMaterialCells(projectile, p, v, aim.position, aim.velocity);
        return;
    }
    logger_error << "Error, couldn't figure out projectile_type: " << static_cast<int32_t>(p.projectile_type)
                 << "\n";
}

// The gravity a rigid body of the entity falls with, in pixels per second squared: the rigid-body world's
// times the gravity scale of the material its image shape is made of.
float BodyThrowGravity(ZEF::EntityManager& manager, ZEF::Entity* projectile)
{
    PhysicsWorld* bodies = GetPhysicsContext().GetPhysicsWorld();
    const float world_gravity = bodies ? bodies->GetWorld()->GetGravity().y : grid::kCellWorldGravity;
    float k = 1.0f;
    const CellFactory* materials = grid::GetMaterialRegistry();
    auto* shape = manager.GetFirstComponentIncludingDisabled<PhysicsImageShapeComponent>(projectile);
    // The range test keeps a material id that the registry does not know from being looked up.
    if (shape && materials && shape->material >= 0 && shape->material < materials->GetTypeCount()) {
        if (const grid::CellData* data = materials->GetCellData(shape->material)) {
            k = data->solid_gravity_scale;
        }
    }
    return Box2DToWorldScale(world_gravity) * k;
}

// A projectile that is a rigid body is thrown at the target; a creature's throw flies the arc that reaches
// it, the player's goes the way the body's own throw takes it. The message names the shooter as the
// thrower: the projectile takes its thrower as its shooter, and a nameless throw would forget who shot.
void ThrowBody(ZEF::EntityManager& manager, ZEF::Entity* shooter, ZEF::Entity* projectile,
               const Vec2& position, const Vec2& target)
{
    Message_ThrowItem message;
    message.mWhoThrew = shooter ? EntityRegistry::AddEntity(shooter) : 0u;
    message.mPos = MessageVector2(position.x, position.y);
    message.mTarget = MessageVector2(target.x, target.y);
    // For the player, or with no shooter, the velocity fields stay unset, and the receiver has
    // only the position and the target to go by.
    if (shooter && !IsPlayer(shooter)) {
        const Vec2 v = ComputeVelocityToReach(target - position, kBodyThrowSpeed, kBodyThrowLob,
                                              Vec2(0.0f, BodyThrowGravity(manager, projectile)), false,
                                              Vec2(0.0f, 0.0f));
        message.velocity = MessageVector2(v.x, v.y);
        message.use_velocity = true;
    }
    manager.SendMessage(projectile, &message);
}

// [SECTION] The action values of a shot record

// The cells a trail leaves a frame: a modder's card may ask for any number, the world takes a few hundred
// a frame; more is cut, logged, and a negative amount leaves none.
int32_t TrailAmount(int32_t asked)
{
    constexpr int32_t kMostTrailCells = 200;
    if (asked > kMostTrailCells) {
        logger_warning << "Warning - trail_material_amount " << asked << " is more than " << kMostTrailCells
                       << ": cut to it\n";
        return kMostTrailCells;
    }
    return std::max(asked, 0);
}

void AddTrailEmitters(ZEF::EntityManager& manager, ZEF::Entity* e, VelocityComponent* v,
                      const ConfigGunActionInfo& c)
{
    // Each material named gets an emitter of its own, all with the same amount, so two materials
    // leave twice as many cells. Empty names between commas are skipped.
    for (const std::string& name : kuvo::Split(",", c.trail_material)) {
        if (name.empty()) {
            continue;
        }
        auto* emitter = new ParticleEmitterComponent();
        emitter->emit_real_particles = true;
        emitter->emitted_material_name = name;
        emitter->emission_interval_min_frames = 0;
        emitter->emission_interval_max_frames = 0;
        const int32_t amount = TrailAmount(c.trail_material_amount);
        // The amount is added to the emitter's default counts and does not replace them.
        emitter->count_min += amount;
        emitter->count_max += amount;
        // Half the side of a square whose area equals the amount, which gives about one cell per
        // unit of area however many are asked for. An amount of 16 gives 2, a box from -2 to 2 on
        // each axis.
        const float h = std::sqrt(static_cast<float>(amount)) * 0.5f;
        emitter->x_pos_offset_min = -h;
        emitter->y_pos_offset_min = -h;
        emitter->x_pos_offset_max = h;
        emitter->y_pos_offset_max = h;
        if (v) {
            emitter->x_vel_min = 0.95f * v->mVelocity.x;
            emitter->x_vel_max = 1.05f * v->mVelocity.x;
            emitter->y_vel_min = 0.95f * v->mVelocity.y;
            emitter->y_vel_max = 1.05f * v->mVelocity.y;
        }
        emitter->m_next_emit_frame = DamageGameFrame() + kTrailFirstEmitDelay;
        emitter->is_trail = true;
        // The emitter is handed over to the manager here; nothing in this function deletes it.
        manager.AddComponent(e, emitter, true);
    }
}

// Only the first sprite found is removed; further ones stay. The scale flag goes off and the flip
// flag goes on, since the new picture was not made for the settings the projectile was loaded
// with.
void ReplaceSprite(ZEF::EntityManager& manager, ZEF::Entity* e, ProjectileComponent& p,
                   const std::string& file)
{
    if (auto* old = manager.GetFirstComponent<SpriteComponent>(e)) {
        manager.RemoveComponent(e, old);
    }
    auto* sprite = new SpriteComponent();
    sprite->image_file = file;
    manager.AddComponent(e, sprite, true);
    p.velocity_sets_scale = false;
    p.velocity_sets_y_flip = true;
}

void AddLightAndSparks(ZEF::EntityManager& manager, ZEF::Entity* e, float radius)
{
    auto* light = new LightComponent();
    light->radius = radius;
    light->r = 255;
    light->g = 128;
    light->b = 64;
    manager.AddComponent(e, light, true);
    auto* sparks = new ParticleEmitterComponent();
    sparks->emitted_material_name = "spark";
    sparks->x_pos_offset_min = -1.0f;
    sparks->y_pos_offset_min = -1.0f;
    sparks->x_pos_offset_max = 1.0f;
    sparks->y_pos_offset_max = 1.0f;
    sparks->x_vel_min = -10.0f;
    sparks->x_vel_max = 10.0f;
    sparks->emission_interval_min_frames = 1;
    sparks->emission_interval_max_frames = 1;
    sparks->count_min = 5;
    sparks->count_max = 10;
    sparks->lifetime_min = 0.3f;
    sparks->lifetime_max = 1.6f;
    // The sparks are for show: they are drawn as cosmetic particles and do not become real ones.
    sparks->create_real_particles = false;
    sparks->emit_cosmetic_particles = true;
    manager.AddComponent(e, sparks, true);
}

// A shot's cards each name a few extras; a modder's list of thousands would merge every one into every
// projectile of every shot.
constexpr size_t kMostExtraEntities = 100;

void MergeExtraEntities(ZEF::EntityManager& manager, ZEF::Entity* e, const std::string& list)
{
    size_t merged = 0;
    for (const std::string& file : kuvo::Split(",", list)) {
        if (file.empty()) {
            continue;
        }
        // The count goes up before the test, so exactly 100 files are let through and the next
        // name stops the loop. Empty names are not counted, while names that fail to load are.
        if (++merged > kMostExtraEntities) {
            logger_warning << "Warning - extra_entities names more than " << kMostExtraEntities
                           << " files: the rest are left out\n";
            return;
        }
        if (EntityTemplate* entity_template = LoadEntityTemplate(file)) {
            InstantiateTemplateComponents(*entity_template, e, &manager, true);
        }
    }
}

// Two lists of game effect files join with a comma between them, so that neither name runs into the other.
void AppendGameEffects(std::string& list, const std::string& more)
{
    // "a.xml" and "b.xml" give "a.xml,b.xml". An empty list gets no leading comma, and one that
    // already ends in a comma gets no second.
    if (!list.empty() && list.back() != ',') {
        list += ",";
    }
    list += more;
}

// A card's material replaces the projectile's, but the amounts add up over what the projectile
// already has. A positive radius also makes a projectile explode that did not before; the other
// values are added either way and show only if something sets the explosion off.
void ApplyExplosionValues(ProjectileComponent& p, const ConfigGunActionInfo& c)
{
    if (!c.material.empty()) {
        p.config_explosion.create_cell_material = c.material;
        p.config_explosion.create_cell_probability += c.material_amount;
    }
    if (c.explosion_radius > 0.0f) {
        p.on_death_explode = true;
        p.config_explosion.explosion_radius += c.explosion_radius;
    }
    p.config_explosion.gore_particle_count += c.gore_particles;
    p.config_explosion.damage += c.damage_explosion_add;
    p.config_explosion.electricity_count += c.lightning_count;
}

// Which record of a shot the launch aims where, for patterned shots.
struct ShotAim
{
    Vec2 target;
    bool patterned = false;
    float fan_step = 0.0f;
};

// Turns the target to the first edge of the fan; LaunchProjectile then adds one step for each
// index. With 30 degrees and 3 records, the first goes at -30, the step is 60 / 2 = 30, and the
// shots leave at -30, 0 and 30. A single record or a pattern of 0 keeps the plain aim.
ShotAim PatternAim(const Vec2& position, const Vec2& target, const ConfigGunActionInfo& c,
                   size_t record_count)
{
    ShotAim aim{target};
    if (c.pattern_degrees == 0.0f || record_count <= 1) {
        return aim;
    }
    const float p = c.pattern_degrees * kPi / 180.0f;
    aim.target = position + Rotate(target - position, -p);
    // An open fan has one gap fewer than it has shots, a closed circle as many gaps as shots. With
    // 180 degrees and 4 records the step is 360 / 4 = 90; dividing by 3 would send the last shot
    // the same way as the first.
    const float n = c.pattern_degrees < kFullCircleDegrees ? static_cast<float>(record_count - 1)
                                                           : static_cast<float>(record_count);
    aim.patterned = true;
    aim.fan_step = 2.0f * p / n;
    return aim;
}

// Brings the angle into the range from 0 to a full turn, so that the order runs once around the
// circle: a quarter turn backwards counts as three quarters forwards. The flag tells an entity
// without velocity apart from one whose angle really is 0.
float SortAngle(ZEF::EntityManager& manager, ZEF::Entity* e, bool& has_velocity)
{
    auto* v = manager.GetFirstComponent<VelocityComponent>(e);
    has_velocity = v != nullptr;
    if (!v) {
        return 0.0f;
    }
    float angle = AngleOf(v->mVelocity);
    while (angle < 0.0f) {
        angle += 2.0f * kPi;
    }
    return angle;
}

// Sorts the shot's entities by flight direction and lets each arc point at the one before it, so
// that arcs join neighbours in the fan and do not cross it. Directions of 0.1, 6.2 and 3.0 are
// linked 3.0 to 0.1 and 6.2 to 3.0. The first entity gets no target here, so the chain stays open.
void LinkArcs(ZEF::EntityManager& manager, std::vector<ZEF::Entity*>& created)
{
    if (created.size() <= 1) {
        return;
    }
    struct Keyed
    {
        bool has_velocity;
        float angle;
        ZEF::Entity* entity;
    };
    std::vector<Keyed> keyed;
    for (ZEF::Entity* e : created) {
        Keyed k{false, 0.0f, e};
        k.angle = SortAngle(manager, e, k.has_velocity);
        keyed.push_back(k);
    }
    // Entities without velocity come first. The sort is stable, so equal directions keep the order
    // they were fired in.
    std::stable_sort(keyed.begin(), keyed.end(), [](const Keyed& a, const Keyed& b) {
        return a.has_velocity != b.has_velocity ? !a.has_velocity : a.angle < b.angle;
    });
    for (size_t i = 1; i < keyed.size(); ++i) {
        if (auto* arc = manager.GetFirstComponent<ArcComponent>(keyed[i].entity)) {
            arc->mArcTarget = static_cast<int32_t>(EntityRegistry::AddEntity(keyed[i - 1].entity));
        }
    }
}

// Lets every projectile above the new one last longer by its lifetime, so that a parent is not
// gone before what hangs on it: a parent with 60 left and a child of 90 gives 150. Several
// children add up. Ancestors that are no projectiles are passed over, endless ones stay endless,
// and without a parent nothing happens.
void AddLifetimeUpTheChain(ZEF::EntityManager& manager, ZEF::Entity* parent, int32_t lifetime)
{
    // An endless child neither shortens nor ends its parents.
    if (lifetime == -1) {
        return;
    }
    for (ZEF::Entity* up = parent; up; up = up->mParent) {
        if (auto* p = manager.GetFirstComponent<ProjectileComponent>(up)) {
            if (p->lifetime != -1) {
                p->lifetime += lifetime;
            }
        }
    }
}

// One record of a shot up to its launch; false when the entity did not load.
ZEF::Entity* FireRecord(ZEF::EntityManager& manager, ZEF::Entity* shooter, const Vec2& position,
                        const Vec2& target, const ShotProjectile& record, size_t record_count, int32_t index,
                        ZEF::Entity* attach_parent)
{
    // A record passes through fixed stages: load, name the shooter, attach to a parent, apply the
    // card values, launch, and scale the speed. The launch reads spread, screen shake and critical
    // values, so the cards must come before it; it also overwrites the velocity, so the speed
    // multiplier must come after it.
    ZEF::Entity* e = LoadEntity(record.entity_file, &manager, position);
    if (!e) {
        return nullptr;
    }
    auto* p = manager.GetFirstComponentIncludingDisabled<ProjectileComponent>(e);
    auto* v = manager.GetFirstComponentIncludingDisabled<VelocityComponent>(e);
    const uint32_t shooter_id = shooter ? EntityRegistry::AddEntity(shooter) : 0;
    if (shooter && p) {
        // Set before the throw message and the card values, so that whatever they start can
        // already tell who shot. The launch sets the same values again.
        p->mWhoShot = shooter_id;
        p->mShooterHerdId = ShooterHerd(manager, shooter, p->mShooterHerdId);
    }
    // An entity without a projectile component returns below and does not reach LaunchProjectile,
    // so a rigid body among them has to be thrown here.
    if ((!p || !v) && manager.GetFirstComponent<PhysicsBodyComponent>(e)) {
        Message_ThrowItem throw_message;
        throw_message.mWhoThrew = shooter_id;
        throw_message.mPos = MessageVector2(position.x, position.y);
        throw_message.mTarget = MessageVector2(target.x, target.y);
        manager.SendMessage(e, &throw_message);
    }
    if (!p) {
        // Not a failure: the entity still counts as part of the shot and takes part in the arc
        // links.
        return e;
    }
    if (attach_parent && p->attach_to_parent_trigger) {
        e->RemoveFromParent();
        attach_parent->AddChild(e);
    }
    // Uses the lifetime as loaded, and runs for any triggered projectile with a parent to answer
    // to, whether or not it was attached.
    AddLifetimeUpTheChain(manager, attach_parent, p->lifetime);
    // Kept on the projectile because some values are needed only at the hit; BuildProjectileDamage
    // reads the ragdoll effect from here.
    p->config.CopyFrom(record.action_values);
    p->mTriggers = record.triggers;
    ApplyGunActionValues(manager, e, *p, v, record.action_values);
    const ShotAim aim = PatternAim(position, target, record.action_values, record_count);
    if (aim.patterned) {
        // Only a pattern replaces the step. Otherwise the projectile's own one stays and still
        // spreads the records by their index.
        p->direction_nonrandom_rad = aim.fan_step;
    }
    LaunchProjectile(manager, shooter, position, aim.target.x, aim.target.y, e, nullptr, index, false, true);
    const float speed_multiplier = record.action_values.speed_multiplier;
    if (auto* moving = manager.GetFirstComponent<VelocityComponent>(e)) {
        moving->mVelocity =
            Vec2(moving->mVelocity.x * speed_multiplier, moving->mVelocity.y * speed_multiplier);
    }
    // The speed of a chain lies in its points, and the velocity scaled above is zero for it, so
    // the multiplier has to be applied there as well.
    if (p->projectile_type == PROJECTILE_TYPE::VERLET) {
        ScaleChainSpeed(manager, e, speed_multiplier);
    }
    return e;
}

} // namespace

// Adds a shot's card values to what the projectile file set. Most are sums, so several shots'
// worth of settings build on the file's own; the blood multiplier is a product, and the ragdoll
// effect and critical multiplier take the larger value. It must run once per projectile, before
// the launch.
void ApplyGunActionValues(ZEF::EntityManager& manager, ZEF::Entity* e, ProjectileComponent& p,
                          VelocityComponent* v, const ConfigGunActionInfo& c)
{
    ApplyExplosionValues(p, c);
    p.damage += c.damage_projectile_add;
    if (c.bounces > 0) {
        p.bounces_left += c.bounces;
        p.bounce_at_any_angle = true;
    }
    p.blood_count_multiplier *= c.blood_count_multiplier;
    p.knockback_force += c.knockback_force;
    if (c.friendly_fire) {
        p.friendly_fire = true;
        p.collide_with_shooter_frames = kFriendlyFireShooterFrames;
    }
    if (!c.trail_material.empty()) {
        AddTrailEmitters(manager, e, v, c);
    }
    if (v) {
        v->gravity_y += c.gravity;
    }
    p.damage_by_type.electricity += c.damage_electricity_add;
    p.damage_by_type.fire += c.damage_fire_add;
    p.damage_by_type.melee += c.damage_melee_add;
    p.camera_shake_when_shot += c.screenshake;
    p.ragdoll_fx_on_collision = std::max(p.ragdoll_fx_on_collision, ToRagdollFx(c.ragdoll_fx));
    // The spread goes to either side of the aim, so pi already covers every direction, and a
    // negative value can narrow it no further than a straight shot. A file value of 0.1 with -10
    // degrees would be about -0.07 and becomes 0.
    p.direction_random_rad = std::clamp(p.direction_random_rad + c.spread_degrees * kPi / 180.0f, 0.0f, kPi);
    if (c.damage_critical_chance > 0) {
        p.damage_critical.chance += c.damage_critical_chance;
        // A card's multiplier counts only together with a chance of its own. A file value of 5 and
        // a card value of 3 leave 5, which ApplyCritical later multiplies by the global factor.
        p.damage_critical.damage_multiplier =
            std::max(p.damage_critical.damage_multiplier, c.damage_critical_multiplier);
    }
    if (c.explosion_radius > 0.0f) {
        // Needs the radius that ApplyExplosionValues has already raised: 10 from the file and 5
        // from the cards pick the effect for 15. The maximum matters only if the file's radius was
        // negative.
        GetExplosionParticleFile(std::max(p.config_explosion.explosion_radius, c.explosion_radius),
                                 p.config_explosion);
    }
    if (!c.sprite.empty()) {
        ReplaceSprite(manager, e, p, c.sprite);
    }
    if (c.light > 0.0f) {
        AddLightAndSparks(manager, e, c.light);
    }
    if (!c.game_effect_entities.empty()) {
        AppendGameEffects(p.damage_game_effect_entities, c.game_effect_entities);
    }
    if (!c.extra_entities.empty()) {
        MergeExtraEntities(manager, e, c.extra_entities);
    }
}

// Readies one projectile and sends it off: effects at the muzzle, shooter, speed and direction,
// critical values, motion, and last the messages. Without a projectile component the aiming part
// is skipped, but a rigid body is still thrown. Without a velocity component everything is worked
// out and only the motion is left out.
void LaunchProjectile(ZEF::EntityManager& manager, ZEF::Entity* shooter, const Vec2& position, float target_x,
                      float target_y, ZEF::Entity* projectile, ZEF::Entity* lead, int32_t index, bool lob,
                      bool send_shot)
{
    if (!projectile) {
        return;
    }
    auto* p = manager.GetFirstComponentIncludingDisabled<ProjectileComponent>(projectile);
    auto* v = manager.GetFirstComponentIncludingDisabled<VelocityComponent>(projectile);
    const Vec2 d(target_x - position.x, target_y - position.y);
    if (p) {
        // Aiming straight up or down, with no sideways part, counts as facing left.
        const float facing = d.x > 0.0f ? 1.0f : -1.0f;
        const float aim = AngleOf(d);
        if (GetProjectileContext().screen_shake) {
            GetProjectileContext().screen_shake(p->camera_shake_when_shot, position);
        }
        if (index == 0) {
            FirstOfShotExtras(manager, shooter, *p, position, aim, facing);
        }
        PhysicsEntries().AddVerletPush({position.x, position.y, kLaunchVerletRadius, kLaunchVerletForce});
        ApplyShooter(manager, shooter, *p);
        const float speed = RandomFloat(p->speed_min, p->speed_max);
        auto* lead_velocity = lead ? manager.GetFirstComponent<VelocityComponent>(lead) : nullptr;
        const float lob_factor = RandomFloat(p->lob_min, p->lob_max);
        Vec2 aimed;
        // A lobbed shot needs the gravity from the velocity component to find its arc. Without
        // that component, and for chains, the shot goes straight at the drawn speed. A lead that
        // has no velocity component is treated as no lead.
        if (lob && p->projectile_type != PROJECTILE_TYPE::VERLET && v) {
            aimed = ComputeVelocityToReach(d, speed, lob_factor, Vec2(v->gravity_x, v->gravity_y),
                                           lead_velocity != nullptr,
                                           lead_velocity ? lead_velocity->mVelocity : Vec2(0.0f, 0.0f));
        } else {
            const Vec2 u = Unit(d);
            aimed = Vec2(u.x * speed, u.y * speed);
        }
        // Chance and pattern add up: each shot strays at random on its own, on top of its fixed
        // place in the fan. With a step of 30 degrees, index 2 is turned by 60 from the target
        // that was passed in.
        const float turn = RandomFloat(-p->direction_random_rad, p->direction_random_rad) +
                           static_cast<float>(index) * p->direction_nonrandom_rad;
        aimed = Rotate(aimed, turn);
        ApplyCritical(manager, shooter, *p);
        if (v) {
            SetMoving(manager, shooter, projectile, *p, *v, LaunchAim{position, d, aimed, turn, speed});
        }
    }
    if (manager.GetFirstComponent<PhysicsBodyComponent>(projectile)) {
        // The body is thrown at the target as it was passed in; the turn and speed drawn above
        // apply to the velocity component only.
        ThrowBody(manager, shooter, projectile, position, Vec2(target_x, target_y));
    }
    if (IsPlayer(shooter)) {
        manager.AddTag(projectile, "player_projectile");
    }
    // Sent last, so that the shooter's components and those of its children see a projectile that
    // is already set up and moving. For a shot record, FireRecord scales the speed only after
    // this.
    if (send_shot && shooter) {
        Message_Shot shot;
        shot.projectile_entity = projectile;
        manager.SendMessageToEntityAndChildren(shooter, &shot);
    }
}

// Launches a projectile straight from its file, with no card values and no triggers, and always
// tells the shooter. Returns null when the file does not load; nothing has been shot then.
ZEF::Entity* ShootProjectileFromFile(ZEF::EntityManager& manager, ZEF::Entity* shooter, const Vec2& position,
                                     float target_x, float target_y, const std::string& file,
                                     ZEF::Entity* lead, int32_t index, bool lob)
{
    ZEF::Entity* projectile = LoadEntity(file, &manager, position);
    if (!projectile) {
        return nullptr;
    }
    LaunchProjectile(manager, shooter, position, target_x, target_y, projectile, lead, index, lob, true);
    return projectile;
}

// Fires all records of one shot. Index and record count come from the list and not from what has
// loaded, so a failed record leaves its gap in the fan; if it is the first one, the muzzle flash
// and casing are missing too.
void ShootProjectileEntity(ZEF::EntityManager& manager, ZEF::Entity* shooter, const Vec2& position,
                           float target_x, float target_y, const std::vector<ShotProjectile>& records,
                           ZEF::Entity* attach_parent, float* light_sum)
{
    Vec2 target(target_x, target_y);
    // One turn for the whole shot: every projectile of it strays the same way.
    if (GetGameEffectComponent(&manager, shooter, GAME_EFFECT::DRUNK)) {
        target = position + Rotate(target - position, RandomFloat(-kDrunkAimTurn, kDrunkAimTurn));
    }
    std::vector<ZEF::Entity*> created;
    for (size_t i = 0; i < records.size(); ++i) {
        ZEF::Entity* e = FireRecord(manager, shooter, position, target, records[i], records.size(),
                                    static_cast<int32_t>(i), attach_parent);
        if (!e) {
            continue;
        }
        created.push_back(e);
        auto* p = manager.GetFirstComponentIncludingDisabled<ProjectileComponent>(e);
        if (p && light_sum) {
            // The sum is three floats, red, green and blue, and is only added to, so the caller
            // has to set it to zero first.
            light_sum[0] += static_cast<float>(p->shoot_light_flash_r);
            light_sum[1] += static_cast<float>(p->shoot_light_flash_g);
            light_sum[2] += static_cast<float>(p->shoot_light_flash_b);
        }
    }
    // Comes after the loop, because the links depend on the final directions of all projectiles in
    // the shot.
    LinkArcs(manager, created);
}

// For callers that keep only the shooter's id, such as triggers and deferred shots. The id is
// looked up at the moment of firing, so a shooter that has gone since then is passed on as no
// shooter.
void ShootProjectileEntityById(ZEF::EntityManager& manager, uint32_t shooter_id, const Vec2& position,
                               float target_x, float target_y, const std::vector<ShotProjectile>& records,
                               ZEF::Entity* attach_parent, float* light_sum)
{
    ShootProjectileEntity(manager, EntityRegistry::GetEntity(shooter_id), position, target_x, target_y,
                          records, attach_parent, light_sum);
}
