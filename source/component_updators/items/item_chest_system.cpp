/*
 * Turns the death of a chest or creature into queued spawns and carries them out later. A seed is
 * fixed when the component is added; on death QueueChestLoot starts a generator from it and passes
 * that one generator through the drop counts, the number of cards and the card draws. The order
 * and number of these draws are part of the result, so an added, dropped or moved draw changes the
 * loot that existing seeds give. PreUpdate empties the queue.
 */
#include "component_updators/items/item_chest_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/items/action_cards.h"
#include "component_updators/items/action_spawn_table.h"
#include "component_updators/items/item_placement.h"
#include "components/damage/damage_model_component.h"
#include "components/items/item_component.h"
#include "gameplay_utils/contexts/item_context.h"
#include "procedural_utils/position_random.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr double kSeedScale = 2147483645.0; // a chest's seed is one draw times this
constexpr double kGeneratorModulus = 2147483647.0;
constexpr float kDropDepth = 13000.0f;     // world y from which the deepest drop rate applies
constexpr float kBandChance = 0.44974095f; // chance that a band's lone card survives
constexpr double kCeilingChance = 0.4497409462928772;

struct Counts
{
    float lower = 0.0f;
    float upper = 0.0f;
};

// Maps the drop value g to a lower and upper card count, still unrounded. Up to 3 the result is
// one card or none; above that it is a range that EnemyDropCounts rounds.
Counts BandOf(float g, kuvo::RandomGenerator& generator)
{
    const auto lone = [&generator](double chance) {
        Counts counts;
        // A chance of 1.0 skips this draw, so that band takes one draw from the generator where
        // the other two take two. With even draws, a card remains in about 0.2 x 0.45 = 9 percent
        // of cases for g up to 1, and in about 45 percent for g from 2 to 3.
        if (chance >= 1.0 || generator.Next() <= chance) {
            counts = Counts{1.0f, 1.0f};
        }
        if (generator.Next() > kBandChance) {
            counts = Counts{};
        }
        return counts;
    };
    if (g <= 0.0f) {
        return Counts{};
    }
    if (g <= 1.0f) {
        return lone(0.2);
    }
    if (g <= 2.0f) {
        return lone(0.5);
    }
    if (g <= 3.0f) {
        return lone(1.0);
    }
    if (g <= 4.0f) {
        return Counts{0.44974095f, 0.8994819f};
    }
    if (g <= 6.0f) {
        return Counts{0.8994819f, 1.3492229f};
    }
    if (g <= 10.0f) {
        return Counts{0.8994819f, 1.7989638f};
    }
    return Counts{1.3492229f, 2.2487047f};
}

// An enemy's drop follows its hit points and how deep it lives.
void EnemyDropCounts(const DamageModelComponent& model, float y, kuvo::RandomGenerator& generator,
                     int32_t& min, int32_t& max)
{
    const ItemTunables& tunables = GetItemContext().tunables;
    const float depth = std::clamp(y / kDropDepth, 0.0f, 1.0f);
    // The rate runs from drop_level_1 at y 0 and above to drop_level_9 at 13000 and falls off
    // fast: at 6500 the factor is 0.5 to the fourth, 0.0625, so most of the change lies in the
    // upper half.
    const float g = (tunables.drop_level_9 +
                     (tunables.drop_level_1 - tunables.drop_level_9) * std::pow(1.0f - depth, 4.0f)) *
                    0.5f * model.max_hp;
    const Counts counts = BandOf(g, generator);
    // One draw rounds both limits the same way, which keeps min at or below max. For g = 5 the
    // limits 0.90 and 1.35 become 1 and 2, or 0 and 1. The draw is taken even when the limits are
    // already whole.
    const bool ceiling = generator.Next() < kCeilingChance;
    min = static_cast<int32_t>(ceiling ? std::ceil(counts.lower) : std::floor(counts.lower));
    max = static_cast<int32_t>(ceiling ? std::ceil(counts.upper) : std::floor(counts.upper));
}

void QueueFixedCards(const ItemChestComponent& chest, float x, float y)
{
    if (chest.actions.empty()) {
        return;
    }
    const std::vector<std::string> actions = kuvo::Split(",", chest.actions);
    const std::vector<std::string> uses = kuvo::Split(",", chest.action_uses_remaining);
    for (size_t i = 0; i < actions.size(); ++i) {
        // The two lists are matched by position. With actions "a, b" and uses "3", a gets 3 and b
        // gets -1, the mark for no given count.
        const int32_t count = i < uses.size() ? kuvo::CastFromString<int32_t>(uses[i], 0) : -1;
        QueueActionItemSpawn(TrimString(actions[i]), x, y, count);
    }
}

void RunSpawn(ZEF::EntityManager& manager, const ChestSpawn& spawn)
{
    const kuvo::math::CVector2<float> at(spawn.x, spawn.y);
    // An action id takes precedence over the file. A uses value of 0 is a real count and is
    // written; a negative one leaves the card as it was loaded.
    if (!spawn.action_id.empty()) {
        ZEF::Entity* card = LoadItemActionEntity(manager, spawn.action_id, at);
        auto* item = card ? manager.GetFirstComponentIncludingDisabled<ItemComponent>(card) : nullptr;
        if (item && spawn.uses >= 0) {
            item->uses_remaining = spawn.uses;
        }
        return;
    }
    if (ZEF::Entity* entity = LoadEntity(spawn.file, &manager, at)) {
        PrepareSpawnedItem(manager, entity);
    }
}

} // namespace

// [SECTION] The queue

void RunChestSpawnQueue(ZEF::EntityManager& manager)
{
    std::vector<ChestSpawn>& queue = ChestSpawnQueue();
    // The size is read again on each turn and the entry is copied, because a spawn may itself
    // append to the queue: that can move the vector's storage, and the new entry still runs in
    // this pass before the clear.
    for (size_t i = 0; i < queue.size(); ++i) {
        const ChestSpawn spawn = queue[i];
        RunSpawn(manager, spawn);
    }
    queue.clear();
}

double ChestGeneratorSeed(uint32_t seed)
{
    // For example 2147483648 becomes 1, while 0, 2147483647 and 4294967294 leave a remainder of 0
    // and also become 1.
    const double state = std::fmod(static_cast<double>(seed), kGeneratorModulus);
    return state == 0.0 ? 1.0 : state;
}

void QueueChestLoot(ZEF::EntityManager& manager, ZEF::Entity* entity, ItemChestComponent& chest)
{
    kuvo::RandomGenerator generator;
    generator.SetSeed(ChestGeneratorSeed(chest.mSeed));
    const float x = entity->GetPosition().x;
    const float y = entity->GetPosition().y;
    int32_t min = chest.item_count_min;
    int32_t max = chest.item_count_max;
    const auto* model = manager.GetFirstComponent<DamageModelComponent>(entity);
    // A creature without a damage model falls back to the counts set in the component.
    if (chest.enemy_drop && model) {
        // The counts stay with the component, as a saved or inspected dead creature shows them.
        EnemyDropCounts(*model, y, generator, min, max);
        chest.item_count_min = min;
        chest.item_count_max = max;
    }
    // Adding 1 makes max reachable: with min 1, max 3 and a draw of 0.7, 0.7 x 3 = 2.1 is cut to 2
    // and n is 3. When n is 0 or less, no card is drawn.
    const int32_t n = min + static_cast<int32_t>(generator.Next() * static_cast<double>(max - min + 1));
    for (int32_t i = 0; i < n; ++i) {
        SpawnActionItemAt(x, y, chest.level, generator);
    }
    QueueFixedCards(chest, x, y);
    if (!chest.other_entities_to_spawn.empty()) {
        for (const std::string& file : kuvo::Split(",", chest.other_entities_to_spawn)) {
            // The empty action id is what sends RunSpawn to the file.
            ChestSpawnQueue().push_back(ChestSpawn{"", file, x, y, -1});
        }
    }
}

// [SECTION] The system

void ItemChestSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    RunChestSpawnQueue(*mEntityManager);
}

void ItemChestSystem::OnComponentAddedToEntity(ZEF::Entity* entity, ItemChestComponent* chest)
{
    // Stands before the seed check so that a chest that already has its seed gets the table as
    // well.
    if (GetActionSpawnTable().levels.empty()) {
        BuildActionSpawnTable();
    }
    // A stored seed is kept, since the position may have changed by the time the component is
    // added again. Zero counts as not yet seeded.
    if (chest->mSeed != 0) {
        return;
    }
    worldgen::PositionSeededRandom generator(entity->GetPosition().x, entity->GetPosition().y,
                                             ItemWorldSeed());
    chest->mSeed = static_cast<unsigned int>(generator.Next() * kSeedScale);
}

void ItemChestSystem::OnMessage(ZEF::Entity* entity, ItemChestComponent* chest, Message_Death* /*message*/)
{
    if (GetItemContext().tunables.design_itemchest_drops_actions) {
        QueueChestLoot(*mEntityManager, entity, *chest);
    }
}
