#pragma once
// DamageModelSystem: the system of DamageModelComponent. Each frame, before the walk over the
// components, it fades the hurt flash overlay and runs the contact gather of every component as jobs
// on the update pool (each job writes only its own components and their entities' character data);
// the walk then turns what was gathered into damage on the main thread: materials, fire, air, falls,
// electricity, wetness and physics hits, the invincibility count-down and deferred deaths.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "components/damage/damage.h"
#include "components/damage/damage_model_component.h"

#include <string>
#include <utility>
#include <vector>

class CellFactory;

class DamageModelSystem : public ZEF::ComponentUpdator<DamageModelComponent, DamageModelSystem, 0>,
                          public MessageListener<DamageModelComponent, Message_Shot>
{
public:
    DamageModelSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);
    ~DamageModelSystem() override;

    void OnComponentAddedToEntity(ZEF::Entity* entity, DamageModelComponent* component) override;
    void PreLoop(ZEF::ComponentBuffer<DamageModelComponent>* buffer) override;
    void UpdateComponent(ZEF::Entity* entity, DamageModelComponent* component);
    void OnMessage(ZEF::Entity* entity, DamageModelComponent* component, Message_Shot* message) override;

    // The whole-buffer pass before the walk: flash fade, then the gather of every slot.
    void UpdateAll(ZEF::ComponentBuffer<DamageModelComponent>* buffer);
    // What the component's entity touches this frame (contact_gather.cpp); frame is the pass's frame.
    static void UpdateMaterialsGather(ZEF::Entity* entity, DamageModelComponent* component, int32_t frame);
    static void UpdateMaterialDamage(ZEF::Entity* entity, DamageModelComponent* component, int32_t frame);
    void UpdateFireDamage(ZEF::Entity* entity, DamageModelComponent* component);
    void UpdateDrowning(ZEF::Entity* entity, DamageModelComponent* component);

    static void KillMe(ZEF::Entity* entity, DamageModelComponent* model, const std::string& description,
                       uint32_t type_bits, const Damage& damage);

    // [SECTION] Material lists (material_lists.cpp)
    static void ParseMaterialDamageLists(const std::string& names, const std::string& amounts,
                                         const CellFactory* materials,
                                         std::vector<std::pair<int32_t, float>>& out, ZEF::Entity* entity);
    static void ParseMaterialList(const std::string& names, const CellFactory* materials,
                                  std::vector<int32_t>& out);
};

// The hit of a rigid-body cell moving at velocity (rigid-body units) on an entity in the direction
// towards_entity: the share of the speed aimed at it times (speed - 5) squared times the mass; 0 up to
// speed 5.
float PhysicsHitStrength(const kuvo::math::CVector2<float>& towards_entity,
                         const kuvo::math::CVector2<float>& velocity, float mass);

// Stain indices in StatusEffectDataComponent::stain_effects (the effect's bit position + 1).
inline constexpr int32_t kWetStain = 1;
inline constexpr int32_t kOiledStain = 2;
inline constexpr int32_t kAlcoholicStain = 6;

// Whether any of the stains wet, oiled, bloody, slimy or radioactive is at 0.15 or more.
class StatusEffectDataComponent;
bool HasAnyStainStatusEffect(const StatusEffectDataComponent* status);
bool IsStainEffectActive(const StatusEffectDataComponent* status, int32_t stain_index);
