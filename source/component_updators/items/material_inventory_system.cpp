/*
 * The contents are a list of amounts indexed by material id, and the code here reads, fits or
 * moves that list. Adding a component fits the list to the loaded materials, and a hit may attach
 * an emitter that draws on it. A death, a destroyed body or running dry leads to
 * HandleMaterialInventoryDeath, which chooses between a burst and a bag and lets only the first
 * call through. A burst turns amounts into flying cells after sharing them with a creature that
 * was hit, while a bag gets a copy of the whole component before the original is removed.
 */
#include "component_updators/items/material_inventory_system.h"

#include "component_framework/component_registry.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "components/items/item_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"
#include "grid/particles/cell_particle.h"
#include "grid/particles/grid_particles.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

constexpr float kPressureScale = 100.0f;   // leak pressure factors are given in hundreds
constexpr float kFarHitSquared = 65536.0f; // a hit beyond 256 pixels leaks from the centre
constexpr float kBurstSpeed = 100.0f;      // pixels per second per velocity coefficient
constexpr float kBagLift = 12.0f;          // pixels above the hit box centre
constexpr int32_t kBagPickUpDelay = 15;    // frames
constexpr int32_t kDryDeathChance = 15;    // in 101 each frame
constexpr int kRunOutDamageBit = 512;      // the damage type of running out of material
constexpr float kDefaultBoxHalf = 2.0f;    // pixels, for a container without a hit box
constexpr const char* kSloshEvent = "liquid_container_hit";

Vec2f Normalised(const Vec2f& v)
{
    // A zero vector has no direction; returning zero avoids 0/0, whose NaN would spread into the
    // velocities built from the result.
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
}

Vec2f Rotated(const Vec2f& v, float angle)
{
    const float c = std::cos(angle);
    const float s = std::sin(angle);
    return Vec2f(v.x * c - v.y * s, v.y * c + v.x * s);
}

// The hit point in the container's own frame, kept on its hit box (or dropped when far without one).
Vec2f LeakOffset(ZEF::EntityManager& manager, ZEF::Entity* entity, const Vec2f& hit)
{
    Vec2f d = hit - entity->GetPosition();
    const auto& transform = entity->GetTransform();
    // An axis scaled to zero is left undivided, as the division would give infinity or NaN.
    if (transform.scale.x != 0.0f) {
        d.x /= transform.scale.x;
    }
    if (transform.scale.y != 0.0f) {
        d.y /= transform.scale.y;
    }
    // The transform's x axis gives the entity's angle, and turning by its negative undoes it. With
    // ex = (0, 1), a quarter turn, the offset (0, 5) becomes (5, 0).
    d = Rotated(d, -std::atan2(transform.rotation.ex.y, transform.rotation.ex.x));
    if (const auto* box = manager.GetFirstComponent<HitboxComponent>(entity)) {
        // The point is clamped to the box on each axis: a hit at x = 9 on a box from -3 to 3 leaks
        // from x = 3. The distance test below applies only to entities without a box.
        d.x = std::max(std::min(d.x, box->aabb_max_x), box->aabb_min_x);
        d.y = std::max(std::min(d.y, box->aabb_max_y), box->aabb_min_y);
    } else if (d.x * d.x + d.y * d.y > kFarHitSquared) {
        d = Vec2f(0.0f, 0.0f);
    }
    return d;
}

// Gives the emitter a velocity range that points from the entity's origin out through the leak.
// The direction is jittered by up to 15 percent on each axis and multiplied by a random pressure:
// factors of 0.5 and 0.8 give 50 to 80. An offset of zero has no direction, so such a leak gets
// zero velocity.
void AimLeak(ParticleEmitterComponent& emitter, const MaterialInventoryComponent& component, const Vec2f& d)
{
    Vec2f v = Normalised(d);
    v.x *= RandomFloat(0.85f, 1.15f);
    v.y *= RandomFloat(0.85f, 1.15f);
    const float pressure = RandomFloat(component.leak_pressure_min * kPressureScale,
                                       component.leak_pressure_max * kPressureScale);
    v = Vec2f(v.x * pressure, v.y * pressure);
    // Each limit is drawn separately, at 0.6 to 1.0 and 1.0 to 1.4 times the aimed velocity, so
    // two leaks with the same offset still spray differently.
    emitter.x_vel_min = RandomFloat(0.6f, 1.0f) * v.x;
    emitter.x_vel_max = RandomFloat(1.0f, 1.4f) * v.x;
    emitter.y_vel_min = RandomFloat(0.6f, 1.0f) * v.y;
    emitter.y_vel_max = RandomFloat(1.0f, 1.4f) * v.y;
}

// Extents relative to the entity's position. The defaults make a 4 by 4 pixel square around it.
struct Box
{
    float min_x = -kDefaultBoxHalf;
    float max_x = kDefaultBoxHalf;
    float min_y = -kDefaultBoxHalf;
    float max_y = kDefaultBoxHalf;
};

Box ContainerBox(ZEF::EntityManager& manager, ZEF::Entity* entity)
{
    Box box;
    if (const auto* hitbox = manager.GetFirstComponent<HitboxComponent>(entity)) {
        box = Box{hitbox->aabb_min_x, hitbox->aabb_max_x, hitbox->aabb_min_y, hitbox->aabb_max_y};
    }
    return box;
}

constexpr float kBurstAirflowForce = 1.0f;
constexpr float kBurstAirflowScale = 0.0833f;

void ThrowCell(GridParticles& particles, int32_t material, const Vec2f& p, const Vec2f& velocity)
{
    // CreateParticle can return null, in which case this cell is skipped.
    grid::CellParticle* cell =
        particles.CreateParticle(material, p.x, p.y, velocity.x, velocity.y, false, 0, true);
    if (cell) {
        // The burst's cells drift in the air as they scatter.
        cell->mNoiseStrength = kBurstAirflowForce;
        cell->mNoiseScale = kBurstAirflowScale;
        cell->mState = grid::kParticleThrown;
        cell->mDensity = 0.0f;
    }
}

// Moves the contents into a newly loaded bag entity. On success the component is removed from the
// dying entity, so a caller must not use its reference afterwards.
void DropBag(ZEF::EntityManager& manager, ZEF::Entity* entity, MaterialInventoryComponent& component)
{
    // The bag hops up to 40 pixels a second to a random side and 50 to 80 upwards, as negative y
    // is up.
    const float a = RandomFloat(0.0f, 40.0f);
    const float s = RandomInRange(0, 1) == 1 ? 1.0f : -1.0f;
    const float vy = RandomFloat(-80.0f, -50.0f);
    Vec2f at = GetEntityHitboxCenter(&manager, entity);
    at.y -= kBagLift;
    ZEF::Entity* bag = LoadEntity(kMaterialBagFile, &manager, at);
    // Without a bag the component stays on the container with its contents.
    if (!bag) {
        return;
    }
    if (auto* velocity = manager.GetFirstComponent<VelocityComponent>(bag)) {
        velocity->mVelocity = Vec2f(s * a, vy);
    }
    if (auto* item = manager.GetFirstComponent<ItemComponent>(bag)) {
        // A bag dropped at frame 1000 can be picked up from frame 1015, so it is not collected the
        // moment it appears.
        item->next_frame_pickable = ItemFrame() + kBagPickUpDelay;
    }
    ZEF::Component* copy = CreateComponentByName("MaterialInventoryComponent");
    if (!copy) {
        return;
    }
    // The copy must be taken before the original is removed below, since its contents are read
    // from there.
    copy->CopyFrom(&component);
    // The bag brings its own (empty) store in its file; the dying container's contents replace it.
    if (auto* own = manager.GetFirstComponentIncludingDisabled<MaterialInventoryComponent>(bag)) {
        manager.RemoveComponent(bag, own);
    }
    manager.RemoveComponent(entity, &component);
    manager.AddComponent(bag, copy, true);
}

} // namespace

// [SECTION] Handlers

void MaterialInventorySystem::OnComponentAddedToEntity(ZEF::Entity* /*entity*/,
                                                       MaterialInventoryComponent* component)
{
    // Without a material registry the count is 0, so neither branch below runs and the list stays
    // as it was loaded.
    const CellFactory* materials = grid::GetMaterialRegistry();
    const auto count = materials ? static_cast<size_t>(materials->GetTypeCount()) : 0u;
    // Counts are indexed by material id: a longer list was saved with another material list, and its
    // amounts would land on the wrong materials.
    if (materials && component->count_per_material_type.size() > count) {
        logger_error << "MaterialInventoryComponent: refused " << component->count_per_material_type.size()
                     << " counts for " << count << " materials\n";
        component->count_per_material_type.clear();
    }
    // New entries start at 0.0 and existing ones keep their index. With 450 materials, 400 saved
    // counts gain 50 zeros, while 500 are cleared above and become 450 zeros.
    if (component->count_per_material_type.size() < count) {
        component->count_per_material_type.resize(count, 0.0);
    }
}

void MaterialInventorySystem::UpdateComponent(ZEF::Entity* entity, MaterialInventoryComponent* component)
{
    // The random draw comes before GetTotal, so the total is asked for on about 15 of 101 frames.
    // A dry container therefore lasts about seven frames on average.
    if (!component->kill_when_empty || RandomInRange(0, 100) >= kDryDeathChance ||
        component->GetTotal() > 0) {
        return;
    }
    Message_Death death;
    death.damage_type_bit_field = kRunOutDamageBit;
    death.damage_message = "run out of material";
    // The message goes out before Kill, so its listeners, this system's own death handler among
    // them, run while the entity is not yet killed by this call.
    mEntityManager->SendMessage(entity, &death);
    entity->Kill();
}

void MaterialInventorySystem::OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                                        Message_Death* message)
{
    // The id in the message names the creature the body died against. It lets the burst stain that
    // creature, and 0 means there was none.
    HandleMaterialInventoryDeath(*mEntityManager, entity, *component,
                                 message->physicsbody_died_when_hitting_this);
}

void MaterialInventorySystem::OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                                        Message_DamageReceived* message)
{
    const float chance = component->leak_on_damage_percent;
    // The comparisons are negated so that a NaN chance or damage also stops here. Damage must
    // exceed the minimum: a hit equal to it does not leak. Fatal hits are left to the death
    // handling.
    if (!(chance > 0.0f) || message->is_fatal || !(message->damage > component->min_damage_to_leak)) {
        return;
    }
    // Despite its name, leak_on_damage_percent is compared with a number from 0 to 1: a value of
    // 0.25 leaks on about one qualifying hit in four.
    if (!(chance > RandomFloat(0.0f, 1.0f))) {
        return;
    }
    ZEF::Component* created = CreateComponentByName("ParticleEmitterComponent");
    if (!created) {
        return;
    }
    // The cast is unchecked and relies on the name above creating exactly this type.
    auto* emitter = static_cast<ParticleEmitterComponent*>(created);
    const Vec2f d = LeakOffset(*mEntityManager, entity, message->position);
    emitter->offset = d;
    emitter->count_min = 1;
    emitter->count_max = 1;
    emitter->emission_interval_min_frames = 1;
    emitter->emission_interval_max_frames = 2;
    emitter->b2_force = component->b2_force_on_leak;
    AimLeak(*emitter, *component, d);
    emitter->use_material_inventory = true;
    emitter->emit_real_particles = true;
    emitter->mMaterialInventoryMax = component->GetTotal();
    // All leaks of one container share the largest known maximum. If the first opened at a total
    // of 1000 and the second opens at 400, the second also gets 1000. The new emitter is not
    // attached yet, so the loop sees only older ones.
    auto it = mEntityManager->GetComponentIterator<ParticleEmitterComponent>(entity);
    while (ParticleEmitterComponent* other = it.Next()) {
        if (other->use_material_inventory) {
            emitter->mMaterialInventoryMax =
                std::max(emitter->mMaterialInventoryMax, other->mMaterialInventoryMax);
        }
    }
    // Attached last, so the emitter is fully set up when it reaches the entity.
    mEntityManager->AddComponent(entity, emitter, true);
}

void MaterialInventorySystem::OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                                        Message_PhysicsBodyDestroyed* message)
{
    // A body that was merely cleaned up must not spill its contents. For a real break no creature
    // is known, hence the id 0. If Message_Death arrives as well, whichever comes first decides
    // the outcome.
    if (!message->cleaned_up) {
        HandleMaterialInventoryDeath(*mEntityManager, entity, *component, 0);
    }
}

void MaterialInventorySystem::OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                                        Message_Kick* /*message*/)
{
    const ItemContext& context = GetItemContext();
    if (context.entity_audio_event) {
        context.entity_audio_event(entity, kSloshEvent, component->GetFullness());
    }
}

// [SECTION] Death

void HandleMaterialInventoryDeath(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                  MaterialInventoryComponent& component, uint32_t hit_entity_id)
{
    if (component.is_death_handled) {
        return;
    }
    // Set before any work, so a second death message or a body break that follows from the burst
    // returns above.
    component.is_death_handled = true;
    // Spilling wins over dropping: with both options set, no bag appears.
    if (component.on_death_spill) {
        BurstMaterialInventory(manager, entity, component, hit_entity_id);
        return;
    }
    if (component.drop_as_item && component.GetTotal() > 0) {
        // Must stay the last use of the component, because DropBag removes it from the entity.
        DropBag(manager, entity, component);
    }
}

void BurstMaterialInventory(ZEF::EntityManager& manager, ZEF::Entity* entity,
                            MaterialInventoryComponent& component, uint32_t hit_entity_id)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    GridParticles* particles = world ? world->GetGridParticles() : nullptr;
    const Box box = ContainerBox(manager, entity);
    const Vec2f origin = entity->GetPosition();
    // The middle of the box, which need not be the entity's origin: limits of -3 and 5 give 8 *
    // 0.5 - 3 = 1.
    const Vec2f centre = origin + Vec2f((box.max_x - box.min_x) * 0.5f + box.min_x,
                                        (box.max_y - box.min_y) * 0.5f + box.min_y);
    std::vector<double>& counts = component.count_per_material_type;
    for (size_t i = 0; i < counts.size(); ++i) {
        if (!(counts[i] > 0.0)) {
            continue;
        }
        const auto material = static_cast<int32_t>(i);
        ZEF::Entity* hit =
            hit_entity_id != 0 ? manager.GetEntity(static_cast<int32_t>(hit_entity_id)) : nullptr;
        // A creature already killed takes no share, and the full amount flies.
        if (hit && !hit->IsKilled()) {
            // The halved amount serves both as the stain allowance and as the cells thrown. Of 7
            // units, 3.5 remain, giving up to 3 stains and 3 cells.
            counts[i] *= 0.5;
            StainWithMaterial(manager, hit, material, counts[i]);
        }
        // The cast drops the fraction, so 0.9 of a material throws nothing.
        const auto cells = static_cast<int64_t>(counts[i]);
        for (int64_t n = 0; n < cells; ++n) {
            const Vec2f p =
                origin + Vec2f(RandomFloat(box.min_x, box.max_x), RandomFloat(box.min_y, box.max_y));
            // Cells fly away from the box centre, with a little scatter on each axis. A
            // coefficient of 0.5 gives a speed of about 50 pixels a second.
            Vec2f u = Normalised(p - centre);
            u.x += RandomFloat(-0.15f, 0.15f);
            u.y += RandomFloat(-0.15f, 0.15f);
            const float speed = component.death_throw_particle_velocity_coeff * kBurstSpeed;
            if (particles) {
                ThrowCell(*particles, material, p, Vec2f(u.x * speed, u.y * speed));
            }
        }
    }
}
