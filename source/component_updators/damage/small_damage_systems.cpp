/*
 * Turns component data into damage, deaths and bar widths, mostly once per update of an entity.
 * Both area walks gather tagged entities from a box and pass them to one shared loop, which spares
 * the dealer and its herd and hands the others to InflictDamage; collisions build a Damage and go
 * through TakeDamage instead. Cooldowns and lifetimes are kept as absolute frame numbers compared
 * with DamageGameFrame, so the adding or enabling hook must set a lifetime's end before its update
 * can count down. Nothing is deleted here directly: an expired or too slow entity gets Kill.
 */
#include "component_updators/damage/small_damage_systems.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_updators/damage/damage_step.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/sprites/sprite_component.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/update/grid_world_thread_impl.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// Blinking is limited to remaining values 1 to 179, the range LifetimeBlinkPeriod is written for.
constexpr int32_t kBlinkFrames = 180;

// Both sides need a genome to count as one herd, so a missing dealer or a target without a genome
// is not spared. Herds are read for the given frame.
bool SameHerd(ZEF::EntityManager* manager, GenomeDataComponent* dealer, ZEF::Entity* target, int32_t frame)
{
    auto* genome = manager->GetFirstComponent<GenomeDataComponent>(target);
    return dealer && genome && dealer->herd_id.Get(frame) == genome->herd_id.Get(frame);
}

// The shared body of both target walks; circle false skips the circle test.
bool DamageCandidates(const std::vector<ZEF::Entity*>& candidates, bool circle, float radius,
                      const Vec2& centre, float damage, uint32_t type_bits, float knockback_force,
                      const std::string& description, ZEF::Entity* dealer, const Vec2& impulse,
                      bool& any_damaged, RAGDOLL_FX::Enum ragdoll_fx)
{
    ZEF::EntityManager* manager = DamageEntities();
    // One frame number serves the whole walk, so each target's herd is judged at the same moment.
    const int32_t frame = DamageGameFrame();
    bool killed = false;
    any_damaged = false;
    for (ZEF::Entity* target : candidates) {
        if (target == dealer) {
            continue;
        }
        const float dx = target->GetPosition().x - centre.x;
        const float dy = target->GetPosition().y - centre.y;
        // Compares squares to avoid a root, and strictly: with radius 10 a target at offset (6, 8)
        // gives 100 > 100, which is false, so it is skipped.
        if (circle && !(radius * radius > dx * dx + dy * dy)) {
            continue;
        }
        auto* model = manager->GetFirstComponent<DamageModelComponent>(target);
        if (!model) {
            continue;
        }
        auto* dealer_genome = dealer ? manager->GetFirstComponent<GenomeDataComponent>(dealer) : nullptr;
        if (SameHerd(manager, dealer_genome, target, frame)) {
            continue;
        }
        // The hit position is the target's own, not the centre of the area.
        InflictDamage(target, model, damage, type_bits, description, ragdoll_fx, impulse, dealer,
                      target->GetPosition(), knockback_force);
        any_damaged = true;
        // Read after the hit, because the kill mark may be set by it. Once true it stays true for
        // the rest of the walk.
        killed = killed || target->mKillState > 0;
    }
    return killed;
}

} // namespace

bool ApplyToEntitiesInBox(float radius, float damage, uint32_t type_bits, float knockback_force,
                          const std::string& description, ZEF::Entity* dealer, const Vec2& centre,
                          const Vec2& impulse, bool& any_damaged, const std::string& target_tag,
                          RAGDOLL_FX::Enum ragdoll_fx)
{
    // Static so that its capacity is reused between calls; the entries of the last call must be
    // cleared before the new query.
    static std::vector<ZEF::Entity*> candidates;
    candidates.clear();
    // The query covers the square around the circle; its corners are cut off later by the distance
    // test.
    DamageEntities()->GetEntitiesWithTagInBox(target_tag, Vec2(centre.x - radius, centre.y - radius),
                                              Vec2(centre.x + radius, centre.y + radius), candidates);
    return DamageCandidates(candidates, true, radius, centre, damage, type_bits, knockback_force, description,
                            dealer, impulse, any_damaged, ragdoll_fx);
}

bool ApplyToEntitiesInAABB(const Vec2& min, const Vec2& max, float damage, uint32_t type_bits,
                           float knockback_force, const std::string& description, ZEF::Entity* dealer,
                           const Vec2& impulse, bool& any_damaged, const std::string& target_tag,
                           RAGDOLL_FX::Enum ragdoll_fx)
{
    std::vector<ZEF::Entity*> candidates;
    DamageEntities()->GetEntitiesWithTagInBox(target_tag, min, max, candidates);
    // The zero radius and centre are placeholders, unused while the circle flag is false.
    return DamageCandidates(candidates, false, 0.0f, Vec2(), damage, type_bits, knockback_force, description,
                            dealer, impulse, any_damaged, ragdoll_fx);
}

void AreaDamageSystem::UpdateComponent(ZEF::Entity* entity, AreaDamageComponent* c)
{
    // Data may hold 0 (its slider allows it); such a box acts every frame rather than dividing by 0.
    const int32_t every = std::max(1, std::abs(c->update_every_n_frame));
    // Counted on the platform's frame number, so boxes of equal period act on the same frames:
    // with 5, on frames 0, 5, 10. The damage is not multiplied by the period.
    if (zoru::IPlatform::Instance()->GetFrameNum() % every != 0) {
        return;
    }
    const Vec2& at = entity->GetPosition();
    bool any = false;
    // The box corners are offsets from the entity, so the area moves with it. The entity is passed
    // as dealer and thus never hurts itself.
    ApplyToEntitiesInAABB(Vec2(at.x + c->aabb_min.x, at.y + c->aabb_min.y),
                          Vec2(at.x + c->aabb_max.x, at.y + c->aabb_max.y), c->damage_per_frame,
                          damage_bits::kPhysicsHit, 0.0f, c->death_cause, entity, Vec2(), any, "mortal",
                          RAGDOLL_FX::NORMAL);
}

void DamageNearbyEntitiesSystem::UpdateComponent(ZEF::Entity* entity, DamageNearbyEntitiesComponent* c)
{
    const int32_t now = DamageGameFrame();
    if (now < c->mNextDamageFrame) {
        return;
    }
    // Drawn once before the search, so all targets of this pass take the same amount, and the
    // random sequence advances even when nothing is near.
    const float damage = GetDamageContext().random.RandomFloat(c->damage_min, c->damage_max);
    bool any = false;
    ApplyToEntitiesInBox(c->radius, damage, damage_bits::kMelee | damage_bits::kNearby,
                         c->knockback_multiplier, c->damage_description, entity, entity->GetPosition(),
                         c->mVelocity, any, c->target_tag, c->ragdoll_fx);
    // Only a hit starts the pause: at frame 100 with a pause of 20 the next attempt is at 120.
    // After a miss the search runs again at the next update.
    if (any) {
        c->mNextDamageFrame = now + c->time_between_damaging;
    }
}

void PhysicsBodyCollisionDamageSystem::OnMessage(ZEF::Entity* entity, PhysicsBodyCollisionDamageComponent* c,
                                                 Message_PhysicsBodyCollision* message)
{
    if (!message->is_in_grid) {
        return;
    }
    const Vec2& v = message->collision_velocity;
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // The threshold only decides whether the hit counts; the damage below uses the whole speed.
    // With threshold 3, multiplier 2 and speed 5 it is 10, not 4.
    if (!(speed > c->speed_threshold)) {
        return;
    }
    Damage damage;
    damage.target = entity;
    damage.position = entity->GetPosition();
    damage.physicsbody_died_when_hitting_this = message->entity_we_hit;
    damage.damage_by_type.physics_hit = c->damage_multiplier * speed;
    TakeDamage(damage);
}

// Fixes the frame of death when the component starts. A disabled component is left untouched so
// that its clock can start on enabling.
void LifetimeSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, LifetimeComponent* c)
{
    if (!c->IsEnabled()) {
        return;
    }
    const int32_t now = DamageGameFrame();
    c->creation_frame = now;
    // A negative lifetime means no end: only the creation frame is noted.
    if (c->lifetime >= 0) {
        const float extra =
            GetDamageContext().random.RandomFloat(c->randomize_lifetime.min, c->randomize_lifetime.max);
        // The random part loses its fraction: at frame 1000, lifetime 60 and extra 4.9 give 1064.
        c->kill_frame = now + c->lifetime + static_cast<int32_t>(extra);
    }
}

void LifetimeSystem::OnEnabledChanged(ZEF::Entity* entity, LifetimeComponent* c)
{
    // A kill frame of 0 stands for a clock not yet started. Disabling and enabling again later
    // therefore does not prolong a running lifetime.
    if (c->IsEnabled() && c->kill_frame == 0) {
        OnComponentAddedToEntity(entity, c);
    }
}

namespace {
// Half the side of the box marked for redrawing around a blinking body, pixels.
constexpr float kBlinkHalfBox = 8.0f;
} // namespace

// Blinking quickens towards the end: 120 frames left gives 20, 119 gives 8, 59 gives 5 and 14
// gives 2.
int32_t LifetimeBlinkPeriod(int32_t remaining)
{
    if (remaining <= 14) {
        return 2;
    }
    if (remaining <= 59) {
        return 5;
    }
    return remaining <= 119 ? 8 : 20;
}

void LifetimeSystem::UpdateComponent(ZEF::Entity* entity, LifetimeComponent* c)
{
    if (c->lifetime < 0) {
        return;
    }
    const int32_t remaining = c->kill_frame - DamageGameFrame();
    // Tested with <= so that an entity whose exact last frame was missed, for instance while
    // disabled, still dies at its next update.
    if (remaining <= 0) {
        entity->Kill();
        return;
    }
    if (remaining >= kBlinkFrames) {
        return;
    }
    auto* body = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(entity);
    // The body must be known to be alive before its bridge is fetched from it.
    grid::PhysicsBridge* bridge = body && IsBodyAlive(body) ? GetPhysicsBridge(body->mBody) : nullptr;
    if (!bridge) {
        return;
    }
    // White shows only on frames that divide evenly: with period 20 at 160, 140 and 120 left, each
    // for a single frame.
    const bool flash = remaining % LifetimeBlinkPeriod(remaining) == 0;
    // Leaving here when the colour is unchanged keeps redraw requests to the frames where it
    // flips.
    if (bridge->mWhite == flash) {
        return;
    }
    bridge->mWhite = flash;
    // The grid redraws the body's cells white (or back) only where it is told something changed.
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (world && world->GetThreadImpl()) {
        const kuvo::math::CVector2<float> at = entity->GetPosition();
        world->AddUpdateAABB(at.x - kBlinkHalfBox, at.y - kBlinkHalfBox, at.x + kBlinkHalfBox,
                             at.y + kBlinkHalfBox);
    }
}

void DieIfSpeedBelowSystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/, DieIfSpeedBelowComponent* c)
{
    // Squared once on adding, to spare a root per update; a min_speed changed afterwards has no
    // effect until this runs again.
    c->mMinSpeedSquared = c->min_speed * c->min_speed;
}

void DieIfSpeedBelowSystem::UpdateComponent(ZEF::Entity* entity, DieIfSpeedBelowComponent* c)
{
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    if (!velocity) {
        return;
    }
    const Vec2& v = velocity->mVelocity;
    // Strict, so an entity exactly at the limit lives: velocity (3, 4) against a minimum of 5
    // compares 25 > 25. A minimum of 0 kills nothing.
    if (c->mMinSpeedSquared > v.x * v.x + v.y * v.y) {
        entity->Kill();
    }
}

void HealthBarSystem::OnComponentAddedToEntity(ZEF::Entity* entity, HealthBarComponent* c)
{
    // Sets the bar at once, so it does not show an unscaled width until the first update.
    UpdateComponent(entity, c);
}

void HealthBarSystem::UpdateComponent(ZEF::Entity* entity, HealthBarComponent* /*component*/)
{
    auto* sprite = mEntityManager->GetFirstComponentWithTag<SpriteComponent>(entity, "health_bar");
    auto* model = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    if (!sprite || !sprite->mSprite || !model) {
        return;
    }
    as::Sprite* front = sprite->mSprite->GetChildByName("slider_front", false);
    // Text sprites are not stretched, and a max_hp of 0 must leave before the division below.
    if (dynamic_cast<as::TextSprite*>(sprite->mSprite) || model->max_hp == 0.0f) {
        return;
    }
    const float ratio = model->hp / model->max_hp;
    // With a slider_front child only that part shrinks and the rest of the bar keeps its size;
    // otherwise the whole sprite is scaled. 25 of 100 hp gives 0.25.
    if (front) {
        front->SetScaleX(ratio);
    } else {
        sprite->special_scale_x = ratio;
    }
}
