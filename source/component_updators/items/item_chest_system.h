#pragma once
// ItemChestSystem: an entity with an ItemChestComponent releases loot when it dies: a number of cards drawn
// by level from the action spawn table, a fixed list of cards and other entity files. All of a chest's
// randomness comes from its own seed, fixed once from its place and the world seed, so a chest in a world
// always drops the same loot, also after a save and a load. Nothing is created while the death is
// handled: the spawns wait in one queue, carried out at the start of the system's next update (which runs
// also when no chest is left). Main thread only.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_combat.h"
#include "component_updators/items/chest_spawn_queue.h"
#include "components/items/item_chest_component.h"

#include <cstdint>
#include <string>
#include <vector>

class ItemChestSystem : public ZEF::ComponentUpdator<ItemChestComponent, ItemChestSystem, 0>,
                        public MessageListener<ItemChestComponent, Message_Death>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void PreUpdate() override;
    bool UpdateWhenEmpty() override { return true; }
    void OnComponentAddedToEntity(ZEF::Entity* entity, ItemChestComponent* chest) override;
    void OnMessage(ZEF::Entity* entity, ItemChestComponent* chest, Message_Death* message) override;
};

// Carries out and empties the queue.
void RunChestSpawnQueue(ZEF::EntityManager& manager);
// The chest's loot queued as its death orders it, drawn from its seed.
void QueueChestLoot(ZEF::EntityManager& manager, ZEF::Entity* entity, ItemChestComponent& chest);
// The generator state a chest seed starts from: the seed taken modulo the generator's modulus, where the
// one seed value that would stop the generator (a multiple of the modulus) becomes 1.
double ChestGeneratorSeed(uint32_t seed);
