// The run's statistics: what the game statistics system counts from deaths, kills, pick-ups and visits
// into the kinds' records and the session's run, and the end of a run folded into the all-time record
// with its readable cause of death.

#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_updators/status/game_stats_system.h"
#include "components/world_props/world_state_component.h"
#include "gameplay_utils/contexts/status_context.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/end_of_run_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/run_statistics.h"
#include "persistence_fixture.h"
#include "reflection/xml_file.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Stands in for the translator and changes a single word, so the expected sentences show that the
// cause of death goes through the callback.
std::string Upper(const std::string& text)
{
    return text == "melee" ? "MELEE" : text;
}

TEST(EndOfRun, CausesOfDeathReadAsSentences)
{
    // The text before " | " is the killer and the text after it the cause. The killer gets a
    // capital, spaces for underscores and "'s", or a bare apostrophe after a final s, as in
    // "hiisis" to "Hiisis'". An empty or "NULL" killer leaves the cause alone, while a text
    // without the separator passes through whole, which is why a lone "NULL" stays. The extra text
    // goes in front, joined by " and ".
    const struct
    {
        const char* killed_by;
        const char* extra;
        const char* expected;
    } cases[] = {
        {"zombie | melee", "", "Zombie's MELEE"},
        {"hiisis | fire", "", "Hiisis' fire"},
        {"cave_brute | melee", "", "Cave brute's MELEE"},
        {" | fall", "", "fall"},
        {"NULL | $damage_fire", "", "$damage fire"},
        {"NULL", "", "NULL"},
        {"drowning", "", "drowning"},
        {"zombie | melee", "polymorphed to grazer", "polymorphed to grazer and Zombie's MELEE"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ReadableCauseOfDeath(c.killed_by, c.extra, Upper), c.expected) << c.killed_by;
    }
}

TEST(EndOfRun, PlaytimeIsHoursMinutesSeconds)
{
    // 3725.9 is 1 * 3600 + 2 * 60 + 5.9: the fraction is dropped, not rounded, and minutes and
    // seconds are padded to two digits while hours are not.
    EXPECT_EQ(FormatPlaytime(3725.9), "1:02:05");
    EXPECT_EQ(FormatPlaytime(59.0), "0:00:59");
    EXPECT_EQ(FormatPlaytime(36000.0), "10:00:00");
}

TEST(EndOfRun, HighestKeepsTheBestAndGlobalSumsWithoutWrapping)
{
    GlobalStats global;
    // The depth to beat: the run below dies at y 90, which is more than 50, so its position
    // replaces this one.
    global.highest.death_pos = {1.0f, 50.0f};
    // One below the largest int, so that adding the run's 5 kills would overflow; the sum has to
    // stop at the maximum.
    global.global.enemies_killed = std::numeric_limits<int>::max() - 1;
    impl::ConfigPlayerStats player;
    player.stats.dead = true;
    player.stats.death_pos = {7.0f, 90.0f};
    player.stats.playtime = 100.0;
    player.stats.enemies_killed = 5;
    impl::ConfigItemStats nugget;
    nugget.name = "Gold nugget";
    impl::ConfigItemStats heart;
    heart.name = "Extra max health";
    impl::ConfigItemStats wand;
    wand.name = "Wand";
    // Four entries give two items: the nugget counts as neither, the heart goes to the heart
    // containers, and the two wands count separately although they share a name.
    player.item_map = {nugget, heart, wand, wand};
    global.session.gold = 30;
    EndOfRunFlags flags;
    // Playtime competes for the record only in a completed run, where less is better.
    flags.completed = true;
    BuildDeathStats(global, player, flags, [](const std::string& t) { return t; });
    EXPECT_EQ(global.session.items, 2);
    EXPECT_EQ(global.session.heart_containers, 1);
    EXPECT_EQ(global.highest.death_pos.y, 90.0f);
    EXPECT_DOUBLE_EQ(global.highest.playtime, 100.0);
    EXPECT_EQ(global.highest.gold, 30);
    EXPECT_EQ(global.global.enemies_killed, std::numeric_limits<int>::max());
    EXPECT_EQ(global.global.death_count, 1);
    EXPECT_EQ(global.global.playtime_str, "0:01:40");

    // A slower completed run keeps the fastest; a run not completed leaves it; infinite gold marks the
    // best run and adds no gold.
    player.stats.playtime = 300.0;
    // Each call adds the session to the totals again. The session's 30 gold has gone in twice
    // after this one, which makes the 60 checked at the end.
    BuildDeathStats(global, player, flags, [](const std::string& t) { return t; });
    EXPECT_DOUBLE_EQ(global.highest.playtime, 100.0);
    flags.completed = false;
    player.stats.playtime = 50.0;
    flags.infinite_gold = true;
    // Neither the best nor the total may take up this 1000 while the infinite flag is set: they
    // stay at 30 and 60.
    global.session.gold = 1000;
    BuildDeathStats(global, player, flags, [](const std::string& t) { return t; });
    // The 50 seconds would beat 100, but the run was not completed.
    EXPECT_DOUBLE_EQ(global.highest.playtime, 100.0);
    EXPECT_TRUE(global.highest.gold_infinite);
    EXPECT_EQ(global.highest.gold, 30);
    EXPECT_EQ(global.global.gold, 60);
}

// Wires a real entity manager, statistics system and run store together without the rest of the
// game. Messages sent to loaded entities then go through the system into the kinds' records and
// the player's record, both of which the tests read directly.
class RunCountingTest : public PersistenceFixture
{
protected:
    void SetUp() override
    {
        PersistenceFixture::SetUp();
        InitEntitySystem(false);
        mEntities = std::make_unique<ZEF::EntityManager>(GetGlobalEventManager());
        mSystem = std::make_unique<GameStatsSystem>(GetGlobalEventManager(), mEntities.get());
        mSystem->InitSelf();
        // The fixed playtime of 3725.9 seconds is what a test later reads back as "1:02:05". The
        // last of the callbacks is the wallet reader, which is left null here and supplied by the
        // test that needs it.
        mStore = std::make_unique<RunStatistics>(RunStatisticsHost{
            [] { return true; }, [] { return 3725.9; }, [] { return 77u; }, nullptr, nullptr, nullptr});
        // The global context gets a plain pointer while the fixture keeps the ownership, so
        // TearDown has to clear the context before the store goes.
        GetStatusContext().statistics = mStore.get();
        mSystem->Update(1.0f / 60.0f); // statistics are on from the next message
        WriteFile("data/entities/zombie.xml", "<Entity name=\"zombie\"><GameStatsComponent /></Entity>");
        WriteFile("data/entities/hero.xml", "<Entity name=\"hero\" tags=\"player_unit\">"
                                            "<GameStatsComponent is_player=\"1\" /></Entity>");
        // This record is shared by the whole process; without the reset, the counts of an earlier
        // test would show up in this one.
        GetPlayerStatsRecord() = impl::ConfigPlayerStats();
    }
    void TearDown() override
    {
        // Cleared first, because the pointer in the global context would otherwise outlive the
        // store it points to.
        GetStatusContext() = StatusContext();
        mEntities->DestroyAllEntities();
        // Destroying entities may leave component deletes pending; they are carried out while the
        // manager and the system still exist.
        ZEF::FlushDeferredComponentDeletes();
        mEntities.reset();
        mSystem.reset();
        GetPlayerStatsRecord() = impl::ConfigPlayerStats();
        PersistenceFixture::TearDown();
    }
    // A system made by hand finds the components of its messages through the buffer it is handed.
    void Hand()
    {
        // Tests call this after loading the entities and before sending the first message, since
        // the system looks up the receiving component in this buffer.
        mSystem->SetComponentBuffer(mEntities->GetComponentBuffer(GetComponentTypeId<GameStatsComponent>()));
    }
    ZEF::Entity* WorldState()
    {
        ZEF::Entity* entity = mEntities->CreateEntity();
        mEntities->AddTag(entity, "world_state");
        auto* state = new WorldStateComponent();
        state->session_stat_file = "??STA/sessions/run1";
        mEntities->AddComponent(entity, state, true);
        return entity;
    }

    std::unique_ptr<ZEF::EntityManager> mEntities;
    std::unique_ptr<GameStatsSystem> mSystem;
    std::unique_ptr<RunStatistics> mStore;
};

TEST_F(RunCountingTest, ADeathByAZombieIsCountedUnderKillerAndCauseAndNamesTheKiller)
{
    WorldState();
    ZEF::Entity* zombie = LoadEntity("data/entities/zombie.xml", mEntities.get(), {0.0f, 0.0f});
    ZEF::Entity* hero = LoadEntity("data/entities/hero.xml", mEntities.get(), {5.0f, 6.0f});
    ASSERT_NE(zombie, nullptr);
    ASSERT_NE(hero, nullptr);
    Hand();
    auto* stats = mEntities->GetFirstComponent<GameStatsComponent>(hero);
    EXPECT_EQ(stats->name, "hero");
    // The player's record belongs to the session, while another kind, such as the zombie below,
    // gets a file under its own name that does not depend on the session.
    EXPECT_EQ(stats->stats_filename, "??STA/sessions/run1_kills.xml");
    EXPECT_EQ(mEntities->GetFirstComponent<GameStatsComponent>(zombie)->stats_filename,
              "??STA/stats_zombie.xml");
    EXPECT_EQ(mStore->GetRunFile(), "??STA/sessions/run1_stats.xml");

    Message_Death death;
    death.damage_message = "melee";
    // The killer is named by its id, and its name is joined with the damage message into the key
    // "zombie | melee", the same form that ReadableCauseOfDeath takes apart.
    death.entity_thats_responsible = static_cast<unsigned int>(zombie->mId);
    death.entity_type_id = zombie->mEntityTypeId;
    mEntities->SendMessage(hero, &death);
    // The reference is to the live record, so the kill sent further down shows in it without
    // another lookup.
    const impl::ConfigStats& record = GetKillStats("??STA/sessions/run1_kills.xml");
    EXPECT_EQ(record.deaths, 1);
    EXPECT_EQ(record.death_map.at("zombie | melee"), 1);

    Message_KilledSomeone killed;
    killed.entity_killed = static_cast<unsigned int>(zombie->mId);
    // One message counts in two places: the kills of the hero's kind and the enemies killed in the
    // player's record.
    mEntities->SendMessage(hero, &killed);
    EXPECT_EQ(record.kills, 1);
    EXPECT_EQ(GetPlayerStatsRecord().stats.enemies_killed, 1);
    EXPECT_NE(TakeLog().find("Player killed someone!\n"), std::string::npos);
    EXPECT_EQ(GetCurrentGameStats().enemies_killed, 0); // the game's own source is not installed here
    EXPECT_EQ(mStore->CurrentGameStats().playtime_str, "1:02:05");
}

TEST_F(RunCountingTest, AnItemPickedTwiceAndABiomeVisitedTwiceCountOnce)
{
    WorldState();
    ZEF::Entity* hero = LoadEntity("data/entities/hero.xml", mEntities.get(), {5.0f, 6.0f});
    Hand();
    ZEF::Entity* wand = mEntities->CreateEntity();
    Message_ItemPickUp picked;
    picked.item_name = "Wand";
    picked.entity_item = static_cast<unsigned int>(wand->mId);
    mEntities->SendMessage(hero, &picked);
    // The same message again, with the same item entity, must leave both the counter and the item
    // list at one.
    mEntities->SendMessage(hero, &picked);
    EXPECT_EQ(GetPlayerStatsRecord().stats.items, 1);
    EXPECT_EQ(GetPlayerStatsRecord().item_map.size(), 1u);
    Message_VisitedNewBiome visit;
    visit.biome_id_name = "hills";
    mEntities->SendMessage(hero, &visit);
    // A biome is known by its name, so a second visit to "hills" adds nothing.
    mEntities->SendMessage(hero, &visit);
    EXPECT_EQ(GetPlayerStatsRecord().stats.places_visited, 1);
}

// The run's file, written at the quit or at the death, holds the player's wallet as it stood then; once
// the player has gone, the last known gold stays.
TEST_F(RunCountingTest, TheRunsFileRecordsTheWalletAtEachWrite)
{
    // Captured by reference in the wallet callback, so the test can change the wallet between
    // writes. A negative value makes the callback return false, as if the player had gone.
    int money = 43;
    RunStatistics store(RunStatisticsHost{[] { return true; }, [] { return 55.8; }, [] { return 7u; },
                                          nullptr, nullptr,
                                          [&money](int& gold, int& spent) {
                                              if (money < 0) {
                                                  return false;
                                              }
                                              gold = money;
                                              spent = 30;
                                              return true;
                                          }});
    store.StartRun("??STA/sessions/run2_stats.xml");
    // Saves and then reads the file into a fresh record, so the checks below see what reached the
    // disk and not what the store holds in memory.
    const auto saved = [&store] {
        store.SaveRun();
        impl::ConfigPlayerStats file;
        LoadXmlFile(file, "??STA/sessions/run2_stats.xml");
        return file.stats;
    };
    EXPECT_EQ(saved().gold, 43);
    // The total is the gold in hand plus the gold spent: 43 + 30.
    EXPECT_EQ(saved().gold_all, 73);
    money = 12;
    EXPECT_EQ(saved().gold, 12);
    money = -1;
    // The callback now fails, and the 12 of the previous write has to stay instead of falling to 0
    // or -1.
    EXPECT_EQ(saved().gold, 12);
    EXPECT_DOUBLE_EQ(saved().playtime, 55.8);
}

TEST_F(RunCountingTest, APlayerWithoutAWorldStateRecordsNoRun)
{
    ZEF::Entity* hero = LoadEntity("data/entities/hero.xml", mEntities.get(), {5.0f, 6.0f});
    // The missing world state is not fatal: the hero still loads, and the problem is only logged.
    ASSERT_NE(hero, nullptr);
    EXPECT_TRUE(mStore->GetRunFile().empty());
    EXPECT_NE(TakeLog().find("no world state for the player's session statistics"), std::string::npos);
    // Without a run file the save does nothing; not even the sessions folder is created.
    mStore->SaveRun();
    EXPECT_FALSE(Exists("save_stats/sessions"));
}

} // namespace
