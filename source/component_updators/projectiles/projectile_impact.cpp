// What a projectile does to what it hits, how it dies and what its removal fires.

#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_framework/message_types_world.h"
#include "component_framework/update_loop.h"
#include "component_updators/projectiles/projectile_context.h"
#include "component_updators/projectiles/projectile_death_sprites.h"
#include "component_updators/projectiles/projectile_launch.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/damage/damage.h"
#include "components/damage/physics_body_collision_damage_component.h"
#include "components/explosions/hit_effect_component.h"
#include "components/items/item_component.h"
#include "components/items/item_stash_component.h"
#include "components/items/material_inventory_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/torch_component.h"
#include "components/status/status_effect_data_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/entries/explosion_entries.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/last_sucked_material.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/services/projectile_math.h"
#include "gameplay_utils/tables/status_effect_table.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "utils/random/random.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <box2d/box2d.h>
#include <cmath>

namespace {

using namespace projectile_math;

constexpr const char* kConcreteMaterial = "concrete_static";
// A clone leaves at four fifths of a freshly drawn speed: a draw of 200 gives 160.
constexpr float kCloneSpeedFactor = 0.8f;
constexpr float kCloneTurn = 1.4137167f; // ± 0.45 pi
// Ring n is searched at radius n, so this is also the farthest distance from the place of death at
// which a cell can land.
constexpr int32_t kDeathCellRings = 10;
// It is compared with a squared length, so it stands for a speed of 10. A projectile moving at
// exactly 10 is not slow.
constexpr float kSlowDeathSpeedSquared = 100.0f;
// The death material of a projectile that gives back whatever a material sucker took last.
constexpr const char* kSuckerDeathMaterial = "_MATERIAL_SUCKER_";

// Goes through the config's own member visitor, so the damage types need no listing here, and
// changes the caller's amounts in place. A factor of 1 leaves them as they are and 0 clears them.
void ForEachAmount(ConfigDamagesByType& amounts, float factor)
{
    amounts.VisitMembers(
        [factor](const char* /*name*/, float& amount, auto /*metadata*/) { amount *= factor; });
}

// The game effect files of a hit (an empty name between commas is skipped), each attached to the target
// with the shooter as its caster, so that the target's resistances and the effects' groups apply.
void AttachGameEffects(ZEF::EntityManager& manager, ZEF::Entity* target, const std::string& list,
                       const ProjectileComponent* c, bool reuse)
{
    // Without a projectile component the effects are still attached, but with caster 0 and herd
    // -1.
    const uint32_t caster = c ? static_cast<uint32_t>(c->mWhoShot) : 0u;
    const int32_t herd = c ? c->mShooterHerdId : -1;
    for (const std::string& file : kuvo::Split(",", list)) {
        if (!file.empty()) {
            ExplosionEntries().AttachGameEffectEntity(manager, target, file, caster, herd, nullptr, reuse);
        }
    }
}

// A projectile that is a rigid body dealing collision damage hurts what it hits through its own collision
// handlers, as when it strikes anything else: the hit becomes a collision message to itself, with the
// body's velocity in pixels per second and the target's id. False when it is no such body (or the body
// is gone).
bool HitAsPhysicsBody(ZEF::EntityManager& manager, ZEF::Entity* projectile, ZEF::Entity* target)
{
    // Every check comes before the message is sent, so a false result has changed nothing and
    // ProjectileDamageEntity can go on with its ordinary damage path.
    if (!manager.GetFirstComponent<PhysicsBodyCollisionDamageComponent>(projectile)) {
        return false;
    }
    auto* body = manager.GetFirstComponent<PhysicsBodyComponent>(projectile);
    grid::PhysicsBridge* bridge = body ? GetLivePhysicsBridge(body) : nullptr;
    if (!bridge) {
        return false;
    }
    const b2Vec2 v = Box2DToWorldScale(body->mBody->GetLinearVelocity());
    Message_PhysicsBodyCollision message;
    message.body = body->mBody;
    message.bridge = bridge;
    message.collision_velocity = MessageVector2(v.x, v.y);
    // A killed target goes out as id 0, the same convention ProjectileDamageEntity uses for its
    // list of damaged entities.
    message.entity_we_hit = target->IsKilled() ? 0u : static_cast<uint32_t>(target->mId);
    manager.SendMessage(projectile, &message);
    return true;
}

// A target without status data passes the status condition; both conditions must hold when both are set.
bool HitEffectConditionHolds(ZEF::EntityManager& manager, const HitEffectComponent& h, ZEF::Entity* target)
{
    auto* status = manager.GetFirstComponent<StatusEffectDataComponent>(target);
    if (status && h.condition_status != STATUSEFFECT_TYPE::NONE &&
        !IsStainEffectActive(*status, static_cast<uint32_t>(h.condition_status))) {
        return false;
    }
    return h.condition_effect == GAME_EFFECT::NONE ||
           GetGameEffectComponent(&manager, target, h.condition_effect) != nullptr;
}

// The file's components join the entity (with their added events); a missing file is reported by the
// template loader and adds nothing.
void MergeEntityFile(ZEF::EntityManager& manager, ZEF::Entity* entity, const std::string& file)
{
    if (EntityTemplate* entity_template = LoadEntityTemplate(file)) {
        InstantiateTemplateComponents(*entity_template, entity, &manager, true);
    }
}

// The kinds of effect act on different things: loaded files go onto the target, the ragdoll and
// critical kinds change only the Damage of this hit, and the damage boost changes the projectile
// as well. The call therefore belongs after the Damage is built and before it is handed to
// TakeDamage; a later change to it would no longer count.
void ApplyHitEffect(ZEF::EntityManager& manager, HitEffectComponent& h, ZEF::Entity* target, Damage& damage,
                    ProjectileComponent* c)
{
    if (!HitEffectConditionHolds(manager, h, target)) {
        return;
    }
    switch (h.effect_hit) {
    case HIT_EFFECT::LOAD_ENTITY:
        MergeEntityFile(manager, target, h.value_string);
        return;
    case HIT_EFFECT::LOAD_CHILD_ENTITY:
        if (ZEF::Entity* child = LoadEntity(h.value_string, &manager, target->GetPosition())) {
            target->AddChild(child);
        }
        return;
    case HIT_EFFECT::LOAD_GAME_EFFECT:
        AttachGameEffects(manager, target, h.value_string, c, false);
        return;
    case HIT_EFFECT::CONVERT_RAGDOLL_TO_MATERIAL: {
        const CellFactory* materials = grid::GetMaterialRegistry();
        damage.ragdoll_fx = RAGDOLL_FX::CONVERT_TO_MATERIAL;
        // The string value names a material for this kind, not a file. Without a material registry
        // the id is -1.
        damage.ragdoll_material = materials ? materials->GetType(h.value_string) : -1;
        return;
    }
    case HIT_EFFECT::CRITICAL_HIT_BOOST:
        // Only this hit's copy gets the extra chance. The component keeps its own, so the next hit
        // starts from there again.
        damage.damage_critical.chance += h.value;
        return;
    case HIT_EFFECT::DAMAGE_BOOST:
        // The Damage was already built from the component, so the factor must reach both: with a
        // value of 1.5, a component damage of 10 becomes 15, and the amounts copied earlier are
        // scaled on their own two lines below. The explosion damage is raised too, because the
        // collision that follows the hit may set that explosion off.
        c->damage *= static_cast<float>(h.value);
        c->config_explosion.damage *= static_cast<float>(h.value);
        ForEachAmount(damage.damage_by_type, static_cast<float>(h.value));
        return;
    default:
        return;
    }
}

// A shot of herd 0 (the player's) makes an item it reaches pickable again: a stash only once it holds
// nothing, so that no one takes a satchel with its cards still inside; a spent torch gets one use back.
void MakeItemPickable(ZEF::EntityManager& manager, ZEF::Entity* target, const ProjectileComponent* c)
{
    auto* item = manager.GetFirstComponent<ItemComponent>(target);
    if (!item || c->mShooterHerdId != 0) {
        return;
    }
    // Both outcomes return here, so a stash does not reach the torch step below.
    if (manager.GetFirstComponent<ItemStashComponent>(target)) {
        if (!target->mChildren || target->mChildren->empty()) {
            item->is_pickable = true;
        }
        return;
    }
    item->is_pickable = true;
    // Only a negative count is refilled, so hits do not add up: -1 becomes 1, and the next hit
    // finds 1 and leaves it.
    if (manager.GetFirstComponent<TorchComponent>(target) && item->uses_remaining < 0) {
        item->uses_remaining = 1;
    }
}

// The items strictly within the radius of the point.
void MakeItemsPickableAround(ZEF::EntityManager& manager, const ProjectileComponent* c, const Vec2& at)
{
    const float r = c->on_death_item_pickable_radius;
    const ZEF::ComponentBufferBase* items = manager.GetComponentBuffer(GetComponentTypeId<ItemComponent>());
    if (!items) {
        return;
    }
    // The box only narrows the candidates; the squared distance then cuts off its corners. With a
    // radius of 10, an item at offset (8, 8) is in the box but gives 128 against 100 and is passed
    // over, and so is one at exactly 10.
    for (ZEF::Entity* e : items->CollectEntitiesInBox(Vec2(at.x - r, at.y - r), Vec2(at.x + r, at.y + r))) {
        const Vec2 d = e->GetPosition() - at;
        if (d.x * d.x + d.y * d.y < r * r) {
            MakeItemPickable(manager, e, c);
        }
    }
}

// `neighbour` is the last occupied place looked at, in column neighbour_x.
void PlaceDeathCell(int32_t x, int32_t y, int32_t material, grid::ICell* neighbour, int32_t neighbour_x,
                    bool concrete)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Looked up on the first call and kept for later ones. The call path starts in DeathMaterial,
    // which returns early without a registry, so there is one to ask by the time this runs.
    static const int32_t concrete_id = materials ? materials->GetType(kConcreteMaterial) : -1;
    // Beside concrete the new cell becomes concrete itself, whatever material was asked for. A
    // neighbour in the same column, straight above or below, does not cause this.
    if (concrete && neighbour && neighbour->GetMaterial() == concrete_id && neighbour_x != x) {
        material = concrete_id;
    }
    grid::ICell* cell = world->CreateCell(x, y, material, false);
    // Reactions are checked only when the search met something occupied on its way; a cell that
    // went into the very first place tried has no known neighbour to react with.
    if (cell && neighbour) {
        cell->CheckReactions(world, x, y);
    }
}

// Searches outwards in rings around the point and puts a single cell into the first free place,
// then stops. The centre itself is not tried, and when all rings are full nothing is placed. The
// last occupied place seen is carried from ring to ring, because PlaceDeathCell decides on
// concrete and reactions by it.
void EmitDeathCell(const Vec2& at, int32_t material, bool concrete)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    // The random first angle keeps the cells of many deaths from always landing on the same side.
    const float start = RandomFloat(-3.1415f, 3.1415f);
    grid::ICell* occupied = nullptr;
    int32_t occupied_x = 0;
    for (int32_t ring = 1; ring <= kDeathCellRings; ++ring) {
        // About one point for each unit of circumference, rounded: ring 1 has 6 points, ring 2 has
        // 13 and ring 10 has 63.
        const int32_t points = std::max(1, static_cast<int32_t>(ring * 2.0f * 3.14159265f + 0.5f));
        for (int32_t i = 0; i < points; ++i) {
            const float angle =
                start + 2.0f * 3.14159265f * static_cast<float>(i) / static_cast<float>(points);
            // The cast drops the fraction, so two angles of a ring can give the same place. An
            // occupied place is then merely looked at twice.
            const int32_t x = static_cast<int32_t>(at.x + std::cos(angle) * ring);
            const int32_t y = static_cast<int32_t>(at.y + std::sin(angle) * ring);
            grid::ICell* cell = world->GetChunkMap()->GetCell(x, y);
            if (cell) {
                occupied = cell;
                occupied_x = x;
                continue;
            }
            PlaceDeathCell(x, y, material, occupied, occupied_x, concrete);
            return;
        }
    }
}

void DeathMaterial(ProjectileComponent* c, const Vec2& at)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    if (!c->on_death_emit_particle || c->on_death_emit_particle_type.empty() || !materials) {
        return;
    }
    // The sucker name is a marker and not a material, so it must be caught before the registry is
    // asked for it.
    const int32_t material = c->on_death_emit_particle_type == kSuckerDeathMaterial
                                 ? LastSuckedMaterial()
                                 : materials->GetType(c->on_death_emit_particle_type);
    // Id 0 and negative ids, such as those of a name that was not found, place nothing.
    if (material > 0) {
        EmitDeathCell(at, material, c->on_death_particle_check_concrete);
    }
}

// The shooter's material store tagged "digger", which a collecting explosion fills; null without one.
std::vector<double>* ShootersDiggerCounts(ZEF::EntityManager& manager, const ProjectileComponent& c)
{
    ZEF::Entity* shooter = c.collect_materials_to_shooter ? EntityRegistry::GetEntity(c.mWhoShot) : nullptr;
    auto* store =
        shooter ? manager.GetFirstComponentWithTag<MaterialInventoryComponent>(shooter, "digger") : nullptr;
    // The pointer leads into the shooter's component, so use it at once and do not store it.
    return store ? &store->count_per_material_type : nullptr;
}

// The explosion goes through an optional hook of the projectile context. The flag is cleared
// whether or not the hook is set, and this is what keeps OnProjectileRemoved from exploding a
// projectile that HandleProjectileImpact has already exploded.
void Explode(ZEF::Entity* entity, ProjectileComponent* c, const Vec2& at, std::vector<double>* digger_counts)
{
    if (GetProjectileContext().explode) {
        GetProjectileContext().explode(entity, c->config_explosion, at, digger_counts);
    }
    c->on_death_explode = false;
}

// Makes two copies that fly off from the surface the projectile died at. Without a world or a
// surface normal near the point there are no copies, and the caller kills the original all the
// same.
void MakeClones(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c, const Vec2& at)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    CellRaytracer tracer(world ? world->GetChunkMap() : nullptr);
    Vec2 n(0.0f, 0.0f);
    if (!world || !tracer.GetSurfaceNormal(at, n, 5.0f, 16, true)) {
        return;
    }
    for (int32_t i = 0; i < 2; ++i) {
        // The copy is taken from the original while it is still alive, so this must run before the
        // caller's Kill.
        ZEF::Entity* clone = manager.CloneEntity(entity);
        const float speed = RandomFloat(c->speed_min, c->speed_max) * kCloneSpeedFactor;
        const float turn = RandomFloat(-kCloneTurn, kCloneTurn);
        const Vec2 d(-n.x * speed, -n.y * speed);
        // Turns the vector opposite to the normal by the random angle. The angle stays under a
        // quarter turn, so a clone with a positive speed always keeps some motion along that
        // vector: at the limit of 81 degrees about 16 percent of its speed.
        const Vec2 velocity(d.x * std::cos(turn) - d.y * std::sin(turn),
                            d.x * std::sin(turn) + d.y * std::cos(turn));
        if (auto* p = manager.GetFirstComponentIncludingDisabled<ProjectileComponent>(clone)) {
            // Counting down here is what ends the duplication; a clone that kept the full number
            // would go on copying itself at each death.
            p->on_death_duplicate_remaining = c->on_death_duplicate_remaining - 1;
            // The copied lifetime is partly used up, so the clone gets the starting value back.
            p->lifetime = c->mStartingLifetime;
        }
        if (auto* v = manager.GetFirstComponentIncludingDisabled<VelocityComponent>(clone)) {
            v->mVelocity = velocity;
        }
    }
}

} // namespace

// Turns the projectile's settings and its present velocity into one Damage, without changing the
// component. The order of the steps matters for the projectile amount: first the larger of the two
// settings is taken, then the multiplier is applied, then the speed share. Settings of 10 and 6, a
// multiplier of 2 and half the initial speed give 10, 20 and finally 10.
Damage BuildProjectileDamage(ZEF::EntityManager& manager, ZEF::Entity* projectile, ProjectileComponent* c,
                             ZEF::Entity* target, const Vec2& at, float multiplier)
{
    const Vec2 v = ProjectileVelocity(manager, projectile);
    Damage d;
    d.target = target;
    d.damage_by_type = c->damage_by_type;
    d.ragdoll_impulse = Vec2(v.x * c->ragdoll_force_multiplier, v.y * c->ragdoll_force_multiplier);
    d.entity_thats_responsible = c->mWhoShot;
    d.entity_type_id = c->mWhoShotEntityTypeID;
    d.responsible_herd_id = c->mShooterHerdId;
    d.position = at;
    d.ragdoll_fx = c->ragdoll_fx_on_collision;
    d.damage_critical.CopyFrom(c->damage_critical);
    d.blood_count_multiplier = c->blood_count_multiplier;
    // The effect from the shot record, which FireRecord copies into config, only fills in when the
    // projectile has none or the normal one. A special effect of the projectile itself wins.
    if ((d.ragdoll_fx == RAGDOLL_FX::NONE || d.ragdoll_fx == RAGDOLL_FX::NORMAL) &&
        c->config.ragdoll_fx != 0) {
        d.ragdoll_fx = static_cast<RAGDOLL_FX::Enum>(c->config.ragdoll_fx);
    }
    d.damage_game_effect_entities = c->damage_game_effect_entities;
    // A force multiplier of 0 or below would divide by zero: the blood then sprays at the plain speed.
    d.blood_velocity_multiplier =
        c->ragdoll_force_multiplier > 0.0f ? std::sqrt(0.005f / c->ragdoll_force_multiplier) : 1.0f;
    if (c->damage > 0.0f) {
        // The larger value counts, not the sum, so a projectile that sets its damage in both
        // places does not hit twice as hard.
        d.damage_by_type.projectile = std::max(c->damage, d.damage_by_type.projectile);
    }
    if (c->knockback_force != 0.0f) {
        auto* vc = manager.GetFirstComponent<VelocityComponent>(projectile);
        // Knockback grows with the actual speed and the mass. It is not touched by the multiplier
        // applied below.
        d.knockback_force = projectile_math::Length(v) * c->knockback_force * (vc ? vc->mass : 1.0f);
    }
    ForEachAmount(d.damage_by_type, multiplier);
    if (c->damage_scaled_by_speed) {
        // An initial speed of 1 or less is raised to 1, which rules out a division by zero. Only
        // the projectile amount is scaled by speed; fire, electricity and the rest keep theirs.
        const float s = c->mInitialSpeed > 1.0f ? c->mInitialSpeed : 1.0f;
        d.damage_by_type.projectile = projectile_math::Length(v) / s * d.damage_by_type.projectile;
    }
    return d;
}

void ApplyProjectileHitEffects(ZEF::EntityManager& manager, ZEF::Entity* projectile, ZEF::Entity* target,
                               Damage& damage, ProjectileComponent* c)
{
    // The walk covers the projectile's hierarchy, so an effect on an attached entity counts like
    // one on the projectile itself. Effects are applied one after the other to the same Damage, so
    // two damage boosts of 2 multiply to 4.
    ZEF::ForEachEntityInHierarchy(projectile, [&](ZEF::Entity* h) {
        auto it = manager.GetComponentIterator<HitEffectComponent>(h);
        while (HitEffectComponent* effect = it.Next()) {
            ApplyHitEffect(manager, *effect, target, damage, c);
        }
    });
}

// Callers rely on the zero for an entity without a velocity component: its knockback and
// speed-scaled damage come out as 0, and its death triggers count as slow and scatter.
Vec2 ProjectileVelocity(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    auto* v = manager.GetFirstComponent<VelocityComponent>(entity);
    return v ? v->mVelocity : Vec2(0.0f, 0.0f);
}

// True means the hit is finished for this projectile. False means it flies on: the herd may not be
// hit, the target was hit before, or the shot penetrates and has just dealt its damage. A rigid
// body that hurts through its own collision returns true even when it penetrates.
bool ProjectileDamageEntity(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                            ZEF::Entity* target, const Vec2& at, float multiplier)
{
    if (!CanHitHerd(c->friendly_fire, target, manager, c->mShooterHerdId)) {
        return false;
    }
    if (c->penetrate_entities) {
        // The id is noted before any damage is dealt, so a penetrating shot that stays inside a
        // target for several frames hurts it once. Killed targets share id 0.
        const uint32_t id = target->IsKilled() ? 0u : static_cast<uint32_t>(target->mId);
        if (std::find(c->mDamagedEntities.begin(), c->mDamagedEntities.end(), id) !=
            c->mDamagedEntities.end()) {
            return false;
        }
        c->mDamagedEntities.push_back(id);
    }
    if (HitAsPhysicsBody(manager, entity, target)) {
        return true;
    }
    // Built before the effects below, which read the effect list from it and change its amounts.
    Damage damage = BuildProjectileDamage(manager, entity, c, target, at, multiplier);
    MakeItemPickable(manager, target, c);
    // The shot's effects go on whatever its damage does: also on a target without a damage model and
    // through a protection that stops the damage. The damage step then finds them there.
    AttachGameEffects(manager, target, damage.damage_game_effect_entities, c, true);
    ApplyProjectileHitEffects(manager, entity, target, damage, c);
    const Vec2 p = entity->GetPosition();
    const Vec2 v = ProjectileVelocity(manager, entity);
    for (const auto* list : {&c->mTriggers.hit_world_triggers, &c->mTriggers.timer_triggers}) {
        // Fired from a copy, so the loop does not depend on the component's list staying unchanged
        // while new entities are loaded. The component keeps its triggers, and a penetrating shot
        // fires them again at the next new target.
        const std::vector<ProjectileTrigger> fired = *list;
        for (const ProjectileTrigger& t : fired) {
            // Aimed one velocity step ahead of the projectile, so the new shots go on in its
            // direction of flight.
            ShootProjectileEntityById(manager, c->mWhoShot, p, p.x + v.x, p.y + v.y, t.projectiles, nullptr,
                                      nullptr);
        }
    }
    damage.play_damage_sounds = c->play_damage_sounds;
    // Damage comes before the collision step, because that step can kill the projectile or remove
    // its component.
    DamageEntries().TakeDamage(damage);
    if (c->penetrate_entities) {
        return false;
    }
    OnProjectileCollision(manager, entity, c, entity->GetPosition());
    return true;
}

// First spawns what a collision leaves behind, then ends the projectile. Dying takes precedence
// over merely losing the component, and with neither flag set the projectile goes on. Treat the
// component as gone after this call; ProjectileDamageEntity calls it last for that reason.
void OnProjectileCollision(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                           const Vec2& at)
{
    if (c->on_collision_spawn_entity && !c->spawn_entity.empty()) {
        if (c->spawn_entity_is_projectile) {
            const Vec2 v = ProjectileVelocity(manager, entity);
            ZEF::Entity* shooter = EntityRegistry::GetEntity(c->mWhoShot);
            // When the shooter no longer exists, the projectile stands in as the shooter, so that
            // the spawned shot still has one.
            ShootProjectileFromFile(manager, shooter ? shooter : entity, at, at.x + v.x, at.y + v.y,
                                    c->spawn_entity, nullptr, 0, true);
        } else {
            LoadEntity(c->spawn_entity, &manager, at);
        }
    }
    if (c->on_collision_die) {
        HandleProjectileImpact(manager, entity, c);
    } else if (c->on_collision_remove_projectile) {
        manager.RemoveComponent(entity, c);
    }
}

// The one way a projectile dies by impact: it leaves its material, frees items nearby, then either
// explodes or splits, and is killed last. A second call for a killed entity does nothing, so two
// collisions in the same frame do not double the effects.
void HandleProjectileImpact(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c)
{
    if (!c || entity->IsKilled()) {
        return;
    }
    const Vec2 at = entity->GetPosition();
    DeathMaterial(c, at);
    if (c->on_death_item_pickable_radius > 0.0f) {
        MakeItemsPickableAround(manager, c, at);
    }
    // Only the last generation explodes, sparks and leaves its sprite; earlier ones split instead.
    // With 2 remaining, the projectile leaves two clones with 1, these leave four with 0, and
    // those four explode, provided a surface is found each time.
    if (c->on_death_duplicate_remaining < 1) {
        if (c->on_death_explode) {
            if (c->explosion_dont_damage_shooter) {
                c->config_explosion.dont_damage_this = c->mWhoShot;
            }
            // Responsibility is written into the explosion just before it goes off, since the
            // explosion hook gets that config and not the projectile component.
            c->config_explosion.who_is_responsible = c->mWhoShot;
            Explode(entity, c, at, ShootersDiggerCounts(manager, *c));
        }
        if (c->damage_by_type.electricity > 0.0f) {
            ShowProjectileDeathSpark(at);
        }
        if (c->on_death_gfx_leave_sprite) {
            LeaveProjectileSprite(manager, entity, at);
        }
    } else {
        MakeClones(manager, entity, c, at);
    }
    entity->Kill();
}

// Covers what is still owed when the projectile goes. An explosion happens only if the flag is
// still set, and without a digger store, so nothing is credited to the shooter. The death triggers
// are then queued as deferred shots instead of being fired during the removal.
void OnProjectileRemoved(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c)
{
    if (c->on_death_explode) {
        Explode(entity, c, entity->GetPosition(), nullptr);
    }
    std::vector<ProjectileTrigger> triggers;
    // Swapping empties the component's list before anything is queued, so a second call finds no
    // triggers to fire.
    triggers.swap(c->mTriggers.death_triggers);
    if (triggers.empty()) {
        return;
    }
    const Vec2 v = ProjectileVelocity(manager, entity);
    const bool slow = v.x * v.x + v.y * v.y < kSlowDeathSpeedSquared;
    const Vec2 at = entity->GetPosition();
    const uint32_t shooter = c->mWhoShot;
    // The deferred call keeps ids for the projectile and the shooter and looks them up when it
    // runs, because a plain pointer could outlive the entity by then.
    const uint32_t self = EntityRegistry::AddEntity(entity);
    ZEF::EntityManager* owner = &manager;
    for (ProjectileTrigger& t : triggers) {
        // A projectile still moving passes its direction on. A slow one has no useful direction,
        // so each trigger draws its own point 20 to 80 units away, all around.
        Vec2 target = at + v;
        if (slow) {
            const float length = RandomFloat(20.0f, 80.0f);
            const float angle = RandomFloat(0.0f, 2.0f * 3.14159265f);
            target = at + Vec2(std::cos(angle) * length, std::sin(angle) * length);
        }
        // Position, target and records are stored by value, and the records are moved out of the
        // local list, so the call needs nothing from the component. The manager is held by pointer
        // and must still exist when the call runs.
        AddDeferredCall([owner, shooter, at, target, records = std::move(t.projectiles), self]() {
            ShootProjectileEntityById(*owner, shooter, at, target.x, target.y, records,
                                      EntityRegistry::GetEntity(self), nullptr);
        });
    }
}
