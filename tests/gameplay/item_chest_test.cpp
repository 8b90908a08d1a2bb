// Chests and the action spawn table: weights by level, seeded loot, the fixed card list and the queue.

#include "component_updators/items/action_spawn_table.h"
#include "component_updators/items/item_chest_system.h"
#include "components/damage/damage_model_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "items_fixture.h"
#include "reflection/xml_archive.h"
#include "utils/xml/xml_node.h"

#include <gtest/gtest.h>
#include <map>

namespace {

// Builds one entry of the action list. The levels and weights are parallel comma lists matched by
// place: levels "0,1,2" with weights "1,0.5" give weight 1 at level 0, 0.5 at level 1 and nothing
// at level 2.
ConfigGunActionInfo Action(const std::string& id, const std::string& levels, const std::string& weights,
                           const std::string& flag = "")
{
    ConfigGunActionInfo info;
    info.action_id = id;
    info.action_spawn_level = levels;
    info.action_spawn_probability = weights;
    info.action_spawn_requires_flag = flag;
    info.action_max_uses = 7;
    return info;
}

// Sets up the chest system on a small, known action list. The action list, the spawn table and the
// chest queue are reached through global functions and outlive a test, so whatever a test changes
// there has to be undone in TearDown.
class ItemChestTest : public ItemsFixture
{
protected:
    void SetUp() override
    {
        // The base comes first because it prepares mEntities, which the chest system is built on.
        ItemsFixture::SetUp();
        mChests = std::make_unique<ItemChestSystem>(GetGlobalEventManager(), mEntities.get());
        mChests->InitSelf();
        // Each action covers one case: BOLT has more levels than weights, BOMB shares level 1 with
        // it, RARE is gated by the flag "won", DEEP stretches the table to level 12, and BROKEN
        // has one level below zero and one far too large.
        UseActions({Action("BOLT", "0,1,2", "1,0.5"), Action("BOMB", "1", "1"),
                    Action("RARE", "1", "5", "won"), Action("DEEP", "12", "1"),
                    Action("BROKEN", "-3,99999999999", "1,1")});
    }
    void TearDown() override
    {
        ChestSpawnQueue().clear();
        ClearActionSpawnTable();
        // The collector goes before the reset, so that this test's actions are not there to be
        // collected again.
        SetGunActionCollector(nullptr);
        ResetGunActionTable();
        mChests.reset();
        ItemsFixture::TearDown();
    }
    // Replaces the whole action list. The lambda keeps its own copy of the actions because it is
    // called after this method has returned. Both tables are cleared, since the spawn table is
    // derived from the action list and would otherwise still show the old one; a test then calls
    // BuildActionSpawnTable itself.
    void UseActions(std::vector<ConfigGunActionInfo> actions)
    {
        SetGunActionCollector([actions](std::vector<ConfigGunActionInfo>& list,
                                        std::map<std::string, ConfigGunActionInfo>& by_id) {
            for (const ConfigGunActionInfo& info : actions) {
                list.push_back(info);
                by_id[info.action_id] = info;
            }
        });
        ResetGunActionTable();
        ClearActionSpawnTable();
    }
    // Makes a chest entity and its component. The position and the seed are set before the
    // component is added, because a seed of 0 is replaced here by one taken from the place. The
    // counts of 3 to 6 cards at level 1 are defaults that a test may overwrite before it asks for
    // the loot.
    ItemChestComponent* Chest(Vec2 at, unsigned int seed)
    {
        ZEF::Entity* entity = Entity("chest", at);
        auto* chest = new ItemChestComponent();
        chest->mSeed = seed;
        chest->item_count_min = 3;
        chest->item_count_max = 6;
        chest->level = 1;
        mEntities->AddComponent(entity, chest, true);
        HandBuffer<ItemChestComponent>(*mChests);
        mChests->OnComponentAddedToEntity(entity, chest);
        mOwners[chest] = entity;
        return chest;
    }
    // Queues the loot directly, without a death message or an update, and returns it as text. The
    // queue is emptied first so that only this chest's spawns are read. A spawn is written as its
    // action or its file, then its uses, as in "bullet:10". The chest must come from Chest(), as
    // at() throws for an unknown one.
    std::vector<std::string> Loot(ItemChestComponent& chest)
    {
        ChestSpawnQueue().clear();
        QueueChestLoot(*mEntities, mOwners.at(&chest), chest);
        std::vector<std::string> loot;
        for (const ChestSpawn& spawn : ChestSpawnQueue()) {
            loot.push_back(spawn.action_id + spawn.file + ":" + std::to_string(spawn.uses));
        }
        return loot;
    }

    std::unique_ptr<ItemChestSystem> mChests;
    // The entity of each chest, needed because the loot is queued for an entity and its component
    // together. Neither pointer is owned here.
    std::map<const ItemChestComponent*, ZEF::Entity*> mOwners;
};

TEST_F(ItemChestTest, LevelsTakeTheWeightAtTheirPlaceAndBadLevelsAreRefused)
{
    BuildActionSpawnTable();
    const ActionSpawnTable& table = GetActionSpawnTable();
    // Levels 0 to 12 make 13 rows. DEEP's 12 is the highest level accepted, and the refused
    // 99999999999 does not enlarge the table.
    ASSERT_EQ(table.levels.size(), 13u);
    ASSERT_EQ(table.totals.size(), 13u);
    // Rows keep the order of the action list, so BOLT is entry 0 in each of the three levels it
    // names.
    EXPECT_FLOAT_EQ(table.levels[0][0].weight, 1.0f);
    EXPECT_FLOAT_EQ(table.levels[1][0].weight, 0.5f);
    EXPECT_FLOAT_EQ(table.levels[2][0].weight, 0.0f) << "no probability piece";
    EXPECT_EQ(table.levels[1].size(), 2u) << "the flag-gated action is absent";
    const std::string log = TakeLog();
    EXPECT_NE(log.find("refused spawn level -3"), std::string::npos);
    EXPECT_NE(log.find("refused spawn level 99999999999"), std::string::npos);

    kuvo::RandomGenerator generator;
    generator.SetSeed(5.0);
    ActionSpawnEntry row;
    // Level 2 holds BOLT at weight 0, so the draw fails without a log line. Level 11 has no entry
    // and does log one. Levels -1 and 40 lie outside the table and fail as well.
    EXPECT_FALSE(SpawnActionItem(2, generator, row)) << "a level of weight 0 chooses nothing";
    EXPECT_TRUE(TakeLog().empty());
    EXPECT_FALSE(SpawnActionItem(11, generator, row));
    EXPECT_NE(TakeLog().find("nothing to spawn for level: 11"), std::string::npos);
    EXPECT_FALSE(SpawnActionItem(-1, generator, row));
    EXPECT_FALSE(SpawnActionItem(40, generator, row));
}

// A negative weight is taken as given: it lowers its level's total, and the draw passes it by.
TEST_F(ItemChestTest, ANegativeWeightLowersItsLevelsTotalAndIsNeverDrawn)
{
    // SHY's -1 and BOLT's 2 leave level 4 a total of 1. HUGE has level 5 to itself, and its weight
    // is refused and stored as 0.
    UseActions({Action("SHY", "4", "-1"), Action("BOLT", "4", "2"), Action("HUGE", "5", "-1e30")});
    BuildActionSpawnTable();
    const ActionSpawnTable& table = GetActionSpawnTable();
    EXPECT_FLOAT_EQ(table.totals[4], 1.0f);
    EXPECT_FLOAT_EQ(table.levels[4][0].weight, -1.0f);
    EXPECT_FLOAT_EQ(table.levels[5][0].weight, 0.0f) << "beyond the largest weight either way";
    const std::string log = TakeLog();
    // The line break is part of the search: "-1" alone would also match the refusal of "-1e30",
    // which is in the same log.
    EXPECT_EQ(log.find("refused spawn probability -1\n"), std::string::npos);
    EXPECT_NE(log.find("refused spawn probability -1e30"), std::string::npos);
    kuvo::RandomGenerator generator;
    generator.SetSeed(3.0);
    // SHY stands before BOLT in the row, so each draw has to get past the negative weight to reach
    // BOLT.
    for (int draw = 0; draw < 50; ++draw) {
        ActionSpawnEntry row;
        ASSERT_TRUE(SpawnActionItem(4, generator, row));
        EXPECT_EQ(row.action_id, "BOLT");
    }
}

TEST_F(ItemChestTest, AFlagGatedActionSpawnsOnceTheFlagIsHeldOrInADailyRun)
{
    // Either condition is enough by itself: the flag held outside a daily run, or a daily run
    // without the flag.
    for (const auto& [flag_held, daily] : {std::pair{true, false}, std::pair{false, true}}) {
        // The gate is applied while the table is built, so each round has to start from an empty
        // table.
        ClearActionSpawnTable();
        // The value is copied under a new name because C++17 does not let a lambda capture a
        // structured binding directly.
        GetItemContext().has_persistent_flag = [held = flag_held](const std::string& f) {
            return held && f == "won";
        };
        GetItemContext().is_daily_run = [daily = daily]() { return daily; };
        BuildActionSpawnTable();
        // BOLT, BOMB and now RARE.
        EXPECT_EQ(GetActionSpawnTable().levels[1].size(), 3u);
    }
}

TEST_F(ItemChestTest, ChestsOfOneSeedDropTheSameCardsAlsoAfterTheirFileForm)
{
    ItemChestComponent* first = Chest(Vec2(100.0f, 100.0f), 0);
    EXPECT_NE(first->mSeed, 0u) << "seeded from its place";
    ItemChestComponent* same_place = Chest(Vec2(100.0f, 100.0f), 0);
    EXPECT_EQ(same_place->mSeed, first->mSeed);
    const std::vector<std::string> loot = Loot(*first);
    EXPECT_GE(loot.size(), 3u);

    kuvo::CXmlNode* node = kuvo::CXmlNode::CreateNewNode();
    kuvo::CXmlArchive writer(node, kuvo::CXmlArchive::kWrite);
    first->XmlSerialize(&writer);
    // This chest stands elsewhere and is seeded from there, so equal loot below shows that reading
    // the file form brought the first chest's seed and counts with it.
    ItemChestComponent* loaded = Chest(Vec2(300.0f, 50.0f), 0);
    kuvo::CXmlArchive reader(node, kuvo::CXmlArchive::kRead);
    loaded->XmlSerialize(&reader);
    // Both archives work on this node, so it is freed only after the reading is done.
    kuvo::CXmlNode::FreeNode(node);
    EXPECT_EQ(Loot(*loaded), loot);
}

TEST_F(ItemChestTest, FixedCardsPairWithTheirUsesAndASeedThatWouldStopTheGeneratorIsMapped)
{
    ItemChestComponent* chest = Chest(Vec2(100.0f, 100.0f), 2147483647u);
    // With both counts at 0 no card is drawn at random, and the loot is just the fixed lists.
    chest->item_count_min = 0;
    chest->item_count_max = 0;
    // The spaces round the commas are dropped. Uses pair with cards by place: the first bullet
    // takes 10, the second bullet and the damage card find no piece and get -1. The extra entity
    // follows the cards, also with -1.
    chest->actions = " bullet , bullet ,damage";
    chest->action_uses_remaining = "10";
    chest->other_entities_to_spawn = "data/entities/items/goldnugget.xml";
    EXPECT_EQ(Loot(*chest), (std::vector<std::string>{"bullet:10", "bullet:-1", "damage:-1",
                                                      "data/entities/items/goldnugget.xml:-1"}));
    // The expected values fit a remainder by 2147483647 in which 0 becomes 1: 4294967294 is twice
    // that number and leaves 0, so it gives 1; 2147483648 leaves 1; 12 stays as it is.
    EXPECT_EQ(ChestGeneratorSeed(4294967294u), 1.0);
    EXPECT_EQ(ChestGeneratorSeed(2147483648u), 1.0);
    EXPECT_EQ(ChestGeneratorSeed(12u), 12.0);
}

// An enemy's drop takes its counts from its hit points and depth, and keeps them in its component: a band
// of two whole bounds rounds both up or both down.
TEST_F(ItemChestTest, AnEnemysDropCountsFollowItsHitPointsAndDepth)
{
    GetItemContext().tunables.drop_level_1 = 1.0f;
    GetItemContext().tunables.drop_level_9 = 3.0f;
    using Bounds = std::pair<int32_t, int32_t>;
    // The g in the case names is half the hit points, so 10 gives 5 and 30 gives 15. At a depth of
    // 13000 it is tripled, so 4 hit points give 6 instead of 2. Each case lists the pairs of
    // lowest and highest count that may be stored.
    const struct
    {
        const char* what;
        float max_hp;
        float y;
        std::vector<Bounds> allowed;
    } cases[] = {
        {"no hit points", 0.0f, 0.0f, {{0, 0}}},
        {"g 5 at the surface", 10.0f, 0.0f, {{1, 2}, {0, 1}}},
        {"g 15", 30.0f, -50.0f, {{2, 3}, {1, 2}}},
        {"g 2 at the surface", 4.0f, 0.0f, {{1, 1}, {0, 0}}},
        {"g 6 three times deeper in the deep", 4.0f, 13000.0f, {{1, 2}, {0, 1}}},
    };
    for (const auto& c : cases) {
        // Which way the bounds are rounded may differ by seed, so several seeds are tried. Either
        // listed pair passes, but a mix of the two, such as 0 and 2, fails.
        for (unsigned int seed = 1; seed <= 12; ++seed) {
            ItemChestComponent* chest = Chest(Vec2(100.0f, c.y), seed);
            // The flag and the damage model must be in place before Loot, because that is when the
            // counts of 3 to 6 from Chest() are replaced.
            chest->enemy_drop = true;
            auto* model = new DamageModelComponent();
            model->max_hp = c.max_hp;
            mEntities->AddComponent(mOwners.at(chest), model, true);
            Loot(*chest);
            const Bounds stored{chest->item_count_min, chest->item_count_max};
            EXPECT_NE(std::find(c.allowed.begin(), c.allowed.end(), stored), c.allowed.end())
                << c.what << ": " << stored.first << ".." << stored.second;
        }
    }
}

TEST_F(ItemChestTest, ADeathQueuesTheLootAndTheNextUpdateSpawnsItAtTheChest)
{
    ItemChestComponent* chest = Chest(Vec2(120.0f, 80.0f), 77);
    // No random cards, so the nugget is the one spawn to expect in the queue.
    chest->item_count_min = 0;
    chest->item_count_max = 0;
    chest->other_entities_to_spawn = "data/entities/items/goldnugget.xml";
    ZEF::Entity* entity = mOwners.at(chest);
    GetItemContext().tunables.design_itemchest_drops_actions = false;
    Message_Death death;
    mEntities->SendMessage(entity, &death);
    EXPECT_TRUE(ChestSpawnQueue().empty()) << "the tunable keeps chests shut";
    GetItemContext().tunables.design_itemchest_drops_actions = true;
    // The same chest is used again: a death while the tunable is off does not use it up.
    mEntities->SendMessage(entity, &death);
    ASSERT_EQ(ChestSpawnQueue().size(), 1u);
    // The chest is gone before the spawn happens, so the queued entry must carry the position
    // itself.
    mEntities->DestroyEntity(entity);
    mChests->Update(1.0f / 60.0f);
    EXPECT_TRUE(ChestSpawnQueue().empty());
    std::vector<ZEF::Entity*>* nuggets = mEntities->GetEntitiesWithTag("gold_nugget");
    ASSERT_TRUE(nuggets && nuggets->size() == 1u);
    EXPECT_EQ((*nuggets)[0]->GetPosition().x, 120.0f);
}

} // namespace
