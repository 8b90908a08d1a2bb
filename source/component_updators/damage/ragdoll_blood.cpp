// The blood that a torn-apart body sprays: each part joined to another leaks its share of the body's
// blood from the joint, through a particle emitter fed by a material inventory that empties itself.

#include "component_framework/component_registry.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/entityserializer/entity_template.h"
#include "component_updators/damage/ragdoll_loader.h"
#include "components/damage/damage_model_component.h"
#include "components/items/material_inventory_component.h"
#include "components/sprites/particle_emitter_component.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/queries/entity_queries.h"
#include "grid/cells/cell_factory.h"
#include "grid/cells/serialize_material.h"

#include <box2d/b2_body.h>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

// The world state's multiplier for the current frame, or 1 when there is no world state entity or
// component.
int32_t GoreMultiplier(ZEF::EntityManager* manager)
{
    ZEF::Entity* world_state = GetWorldStateEntity(manager);
    auto* state = world_state ? manager->GetFirstComponent<WorldStateComponent>(world_state) : nullptr;
    return state ? state->gore_multiplier.Get(DamageGameFrame()) : 1;
}

// Out of the joint, away from the dead entity, faster for heavier parts.
void AimSpray(ParticleEmitterComponent& emitter, const Vec2& joint, const Vec2& centre, float mass)
{
    grid::GridRandomUtility& random = GetDamageContext().random;
    Vec2 d(joint.x - centre.x, joint.y - centre.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? Vec2(d.x / length, d.y / length) : Vec2(0.0f, 0.0f);
    // The two axes are scaled by separate rolls, so the direction varies a little as well as the
    // speed.
    d.x *= random.RandomFloat(0.85f, 1.15f);
    d.y *= random.RandomFloat(0.85f, 1.15f);
    // For a part of mass 0.1, s lies between 36 and 120, and the speed below between about 25 and
    // 132.
    const float s = random.RandomFloat(0.3f, 1.0f) * 1200.0f * mass;
    const float speed = random.RandomFloat(0.7f * s, 1.1f * s);
    emitter.x_vel_min = d.x * speed * random.RandomFloat(0.8f, 1.0f);
    emitter.x_vel_max = d.x * speed * random.RandomFloat(1.0f, 1.2f);
    emitter.y_vel_min = d.y * speed * random.RandomFloat(0.8f, 1.0f);
    emitter.y_vel_max = d.y * speed * random.RandomFloat(1.0f, 1.2f);
}

void AddSprayEmitter(ZEF::EntityManager* manager, ZEF::Entity* part, const BloodSpray& spray, int32_t count,
                     bool cosmetic)
{
    auto* emitter =
        dynamic_cast<ParticleEmitterComponent*>(CreateComponentByName("ParticleEmitterComponent"));
    if (!emitter) {
        return;
    }
    const Vec2 at = part->GetPosition();
    // The joint is a world position; the emitter needs it relative to the part it sits on.
    emitter->offset = Vec2(spray.joint.x - at.x, spray.joint.y - at.y);
    // When a cosmetic emitter is added as well, the real one emits only every 3 to 5 frames in
    // place of every 1 to 2, and the cosmetic one keeps the fast rhythm.
    const bool slow = spray.some_cosmetic && !cosmetic;
    emitter->emission_interval_min_frames = slow ? 3 : 1;
    emitter->emission_interval_max_frames = slow ? 5 : 2;
    emitter->count_min = 1;
    emitter->count_max = 3;
    emitter->mMaterialInventoryMax = count;
    emitter->use_material_inventory = true;
    emitter->is_trail = true;
    emitter->x_pos_offset_min = -1.0f;
    emitter->y_pos_offset_min = -1.0f;
    emitter->x_pos_offset_max = 1.0f;
    emitter->y_pos_offset_max = 1.0f;
    emitter->emit_real_particles = !cosmetic;
    emitter->emit_cosmetic_particles = cosmetic;
    emitter->airflow_force = 1.0f;
    emitter->airflow_time = 0.001f;
    emitter->airflow_scale = 0.0833f;
    AimSpray(*emitter, spray.joint, spray.centre, spray.mass);
    manager->AddComponent(part, emitter, true);
}

} // namespace

// Returns true only when the inventory and its emitters were set up, which the caller uses to ask
// for the sound just once per death.
bool AddBloodSpray(ZEF::EntityManager* manager, ZEF::Entity* part, const BloodSpray& spray)
{
    const CellFactory* materials = grid::GetMaterialRegistry();
    // Refuses id 0 and the negative id of an unknown material. The upper bound also protects the
    // index into count_per_material_type below.
    if (spray.material < 1 || !materials || spray.material >= materials->GetTypeCount()) {
        return false;
    }
    // With an absolute amount, the part gets its share by mass: mass 2 of a total of 8 with an
    // amount of 100 gives 25. A negative amount or a zero total falls back to 1000 per unit of
    // mass, so mass 0.5 gives 500.
    const int32_t amount = spray.absolute_amount >= 0 && spray.total_mass > 0.0f
                               ? static_cast<int32_t>(spray.mass / spray.total_mass * spray.absolute_amount)
                               : static_cast<int32_t>(spray.mass * 1000.0f);
    // The product is cut to a whole number before it is used: a gore multiplier of 1 with a
    // tunable of 0.5 gives 0 and no blood, while 3 with 0.5 gives 1.
    const int32_t gore = static_cast<int32_t>(static_cast<float>(GoreMultiplier(manager)) *
                                              GetDamageContext().tunables.ragdoll_blood_multiplier);
    // Gore 2 with amount 25 makes 50, which the roll spreads to between 40 and 60.
    const int32_t count = static_cast<int32_t>(static_cast<float>(gore * amount) *
                                               GetDamageContext().random.RandomFloat(0.8f, 1.2f));
    if (count <= 0) {
        return false;
    }
    // Comes after the count check, so a part without blood makes no sound. A sound file that does
    // not load is passed over, and the spray goes on.
    if (spray.with_sound) {
        if (EntityTemplate* sound = LoadEntityTemplate(kBloodSpraySoundFile)) {
            InstantiateTemplateComponents(*sound, part, manager, true);
        }
    }
    auto* inventory =
        dynamic_cast<MaterialInventoryComponent*>(CreateComponentByName("MaterialInventoryComponent"));
    if (!inventory) {
        return false;
    }
    inventory->drop_as_item = false;
    inventory->kill_when_empty = true;
    inventory->leak_on_damage_percent = 1.0f;
    // One slot per material type, indexed by material id; only the sprayed material gets a count.
    inventory->count_per_material_type.assign(static_cast<size_t>(materials->GetTypeCount()), 0.0);
    inventory->count_per_material_type[static_cast<size_t>(spray.material)] = count;
    // The inventory is added before the emitters, which are set to draw on it.
    manager->AddComponent(part, inventory, true);
    AddSprayEmitter(manager, part, spray, count, false);
    if (spray.some_cosmetic) {
        AddSprayEmitter(manager, part, spray, count, true);
    }
    return true;
}
