/*
 * Turns explosion components and the messages an entity receives into explosions at the entity's
 * position. The first system is driven by the life of its component: adding, updating and removing
 * it each test the trigger and meet in Explode, which ends by killing the entity or dropping the
 * component. The second is driven by messages: hits, deaths and destroyed bodies go through
 * RollExplosion, where mDone limits the component to one explosion. A body that lost cells takes a
 * detour, as its handler sends a death message to the same entity and then kills it. Randomness,
 * frame numbers and the cell world come from the shared contexts.
 */
#include "component_updators/explosions/explosion_systems.h"

#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_handler.h"
#include "component_updators/explosions/explosion_factory.h"
#include "components/damage/damage.h"
#include "components/physics/physics_body_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/contexts/explosion_context.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/live_bodies.h"
#include "grid/world/grid_world.h"

namespace {

// The frames by which explosion damage delays an explode-on-damage explosion, so chains go off in turn.
constexpr int32_t kChainDelayMin = 4;
constexpr int32_t kChainDelayMax = 6;
// A death for a body that lost too much of itself: a type bit no damage uses.
constexpr uint32_t kBodyLossDeathBits = 512;

float RollUnit()
{
    return GetExplosionContext().random.RandomFloat(0.0f, 1.0f);
}

} // namespace

// [SECTION] ExplosionSystem

void ExplosionSystem::Explode(ZEF::Entity* entity, ExplosionComponent* component, bool removing)
{
    // The exploding entity itself is named as responsible, replacing what the config held, and
    // this has to be set before DoExplosion receives the config.
    component->config_explosion.who_is_responsible = EntityRegistry::AddEntity(entity);
    DoExplosion(component->config_explosion, entity->GetPosition());
    if (component->kill_entity) {
        entity->Kill();
        return;
    }
    // A component already on its way out must not be removed a second time. The removal below does
    // not set off another explosion through OnComponentRemovingFromEntity, because that hook acts
    // on ON_DEATH alone and passes removing as true.
    if (!removing) {
        if (ZEF::EntityManager* manager = DamageEntities()) {
            manager->RemoveComponent(entity, component);
        }
    }
}

void ExplosionSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ExplosionComponent* component)
{
    if (component->trigger == EXPLOSION_TRIGGER_TYPE::ON_CREATE) {
        Explode(entity, component, false);
        return;
    }
    // -1 stands for a timer not yet set, so a frame the component already carries is kept. Added
    // at frame 1000 with timeout_frames 60 and timeout_frames_random 10, it is due at 1060 plus a
    // roll of up to 10.
    if (component->trigger == EXPLOSION_TRIGGER_TYPE::ON_TIMER && component->mTimerTriggerFrame == -1) {
        component->mTimerTriggerFrame =
            GetPhysicsContext().GetGameFrame() + component->timeout_frames +
            ExplosionRandomRange(GetExplosionContext().random, 0, component->timeout_frames_random);
    }
}

void ExplosionSystem::OnComponentRemovingFromEntity(ZEF::Entity* entity, ExplosionComponent* component)
{
    if (component->trigger == EXPLOSION_TRIGGER_TYPE::ON_DEATH) {
        Explode(entity, component, true);
    }
}

void ExplosionSystem::UpdateComponent(ZEF::Entity* entity, ExplosionComponent* component)
{
    if (component->trigger == EXPLOSION_TRIGGER_TYPE::ON_TIMER &&
        GetPhysicsContext().GetGameFrame() >= component->mTimerTriggerFrame) {
        Explode(entity, component, false);
    }
}

// [SECTION] ExplodeOnDamageSystem

void ExplodeOnDamageSystem::RollExplosion(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                                          float chance, uint32_t type_bits)
{
    // Written as a negated comparison so that a NaN chance is turned away along with zero and
    // negative ones.
    if (!(chance > 0.0f) || component->mDone) {
        return;
    }
    if (RollUnit() > chance) {
        return;
    }
    if ((type_bits & damage_bits::kExplosion) != 0) {
        // The delay is added to the component's own config, which is harmless to repeat calls
        // because mDone is set right after: a delay of 0 to 0 becomes 4 to 6 once.
        component->config_explosion.delay.min += kChainDelayMin;
        component->config_explosion.delay.max += kChainDelayMax;
    }
    // Set before the explosion, so that a hit or death message it brings back to this entity ends
    // at the test above.
    component->mDone = true;
    ExplodeAt(entity, component->config_explosion, entity->GetPosition());
}

void ExplodeOnDamageSystem::OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                                      Message_DamageReceived* message)
{
    RollExplosion(entity, component, component->explode_on_damage_percent,
                  static_cast<uint32_t>(message->damage_type_bit_field));
}

void ExplodeOnDamageSystem::OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                                      Message_Death* message)
{
    RollExplosion(entity, component, component->explode_on_death_percent,
                  static_cast<uint32_t>(message->damage_type_bit_field));
}

void ExplodeOnDamageSystem::OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                                      Message_PhysicsBodyModified* message)
{
    if (!(component->physics_body_modified_death_probability > 0.0f)) {
        return;
    }
    // The share of cells gone: 60 left of 100 gives 0.4. An original count of 0 is taken as no
    // loss, which avoids a division by zero.
    const float lost =
        message->pixel_count_orig == 0
            ? 0.0f
            : 1.0f - static_cast<float>(message->pixel_count) / static_cast<float>(message->pixel_count_orig);
    // The loss is tested first, so a random number is drawn just for bodies that lost enough.
    if (lost < component->physics_body_destruction_required ||
        RollUnit() > component->physics_body_modified_death_probability) {
        return;
    }
    // The message goes out before the kill, so listeners on the entity hear of the death, this
    // system's own Message_Death handler among them. That handler may then roll
    // explode_on_death_percent, without the chain delay, as the type bit is not that of an
    // explosion.
    Message_Death death;
    death.damage_message = "physics body damaged";
    death.damage_type_bit_field = static_cast<int>(kBodyLossDeathBits);
    death.entity_thats_responsible = 0;
    if (ZEF::EntityManager* manager = DamageEntities()) {
        manager->SendMessage(entity, &death);
    }
    entity->Kill();
}

void ExplodeOnDamageSystem::OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* component,
                                      Message_PhysicsBodyDestroyed* message)
{
    // A body that was merely cleaned up does not count as a death. The type bits are 0, so the
    // explosion gets no chain delay.
    if (!message->cleaned_up) {
        RollExplosion(entity, component, component->explode_on_death_percent, 0);
    }
}

void ExplodeOnDamageSystem::OnMessage(ZEF::Entity* entity, ExplodeOnDamageComponent* /*component*/,
                                      Message_Explosion* /*message*/)
{
    ZEF::EntityManager* manager = DamageEntities();
    auto* body = manager ? manager->GetFirstComponent<PhysicsBodyComponent>(entity) : nullptr;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    // A body destroyed since the last body pass is not ours to release: its memory may hold a newer body.
    if (!IsBodyAlive(body) || !world) {
        return;
    }
    world->ReleaseBody(body->mBody);
    // The component stays after its body is released, so its pointer is cleared to keep later
    // readers off the released body.
    body->mBody = nullptr;
}
