#pragma once
// PotionSystem: a held potion sprays its contents along its holder's aim while the secondary fire button
// is down (one cell of each material a frame), or, set to throw a bunch, throws a handful of each material
// once per press; the flask is tinted with the colour of its largest content. The spray's strength
// follows the fullness of the potion's sucker barrel. Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_items.h"
#include "components/items/potion_component.h"

#include <cstdint>

class MaterialInventoryComponent;

class PotionSystem : public ZEF::ComponentUpdator<PotionComponent, PotionSystem, 0>,
                     public MessageListener<PotionComponent, Message_ThrowItem>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, PotionComponent* potion);
    void OnMessage(ZEF::Entity* entity, PotionComponent* potion, Message_ThrowItem* message) override;
};

// The colour (0xAABBGGRR, alpha forced opaque) of the material with the largest count above 0, the first
// on a tie; opaque white for none, for material 0, for a material without a record or no inventory.
uint32_t GetPotionColor(const MaterialInventoryComponent* inventory);
// GetPotionColor of the entity's first material inventory, enabled or not; 0 without one.
uint32_t GetEntityPotionColor(ZEF::EntityManager& manager, ZEF::Entity* entity);
// Tints the potion: its live body's cells are drawn in its colour (and the body marked coloured), and
// its first sprite takes the colour's red, green and blue.
void ColorPotion(ZEF::EntityManager& manager, ZEF::Entity* entity, PotionComponent& potion);
// Sprays (bunch false) or throws a bunch of the potion's contents from its spray point along the aim of
// its root holder; false when a part is missing or the sucker's barrel has no size.
bool SprayPotion(ZEF::EntityManager& manager, ZEF::Entity* entity, PotionComponent& potion, ZEF::Entity* root,
                 bool bunch);
// Whether (frame number + entity id) is divisible by n: spreads periodic work over the frames.
bool IsNthFrameForEntity(const ZEF::Entity* entity, int32_t n);
