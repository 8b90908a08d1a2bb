#pragma once
// MaterialInventorySystem: the physical life of material containers (flasks, pouches, bags). A hit hard
// enough may spring a leak (a particle emitter at the hit point that sprays the contents out); a dying
// container bursts its contents into the world as flying cells (staining the creature it hit) or leaves a
// bag holding them; a kick sloshes by fullness; a container marked so dies when it runs dry. The death
// handling runs once per component. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_framework/message_types_world.h"
#include "components/items/material_inventory_component.h"

#include <cstdint>

inline constexpr const char* kMaterialBagFile = "data/entities/items/material_backbag.xml";

class MaterialInventorySystem
    : public ZEF::ComponentUpdator<MaterialInventoryComponent, MaterialInventorySystem, 0>,
      public MessageListener<MaterialInventoryComponent, Message_Death>,
      public MessageListener<MaterialInventoryComponent, Message_DamageReceived>,
      public MessageListener<MaterialInventoryComponent, Message_PhysicsBodyDestroyed>,
      public MessageListener<MaterialInventoryComponent, Message_Kick>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, MaterialInventoryComponent* component) override;
    void UpdateComponent(ZEF::Entity* entity, MaterialInventoryComponent* component);
    void OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                   Message_Death* message) override;
    void OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                   Message_DamageReceived* message) override;
    void OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                   Message_PhysicsBodyDestroyed* message) override;
    void OnMessage(ZEF::Entity* entity, MaterialInventoryComponent* component,
                   Message_Kick* message) override;
};

// The container's death: a burst when it spills, else a bag when it holds at least one whole unit. Runs
// once per component (is_death_handled).
void HandleMaterialInventoryDeath(ZEF::EntityManager& manager, ZEF::Entity* entity,
                                  MaterialInventoryComponent& component, uint32_t hit_entity_id);
// Throws every whole unit of the contents into the world around the entity's hit box; a creature that
// the container hit (hit_entity_id, 0 for none) takes half of each material as stains first.
void BurstMaterialInventory(ZEF::EntityManager& manager, ZEF::Entity* entity,
                            MaterialInventoryComponent& component, uint32_t hit_entity_id);
// Stains up to `amount` pixels of the entity's sprite stains with the material, when the material stains.
void StainWithMaterial(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t material, double amount);
