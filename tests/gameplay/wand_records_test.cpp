// The wand side without scripts: mana recharging, the action table, the shot state and the shot assembly.

#include "component_updators/wands/gun_shot_state.h"
#include "component_updators/wands/mana_reloader_system.h"
#include "component_updators/wands/shot_assembly.h"
#include "component_updators/wands/wand_limits.h"
#include "components/wands/ability_component.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "reflection/record_serialization.h"
#include "reflection/serializer.h"
#include "support/log_capture.h"

#include <cmath>
#include <gtest/gtest.h>

TEST(ManaReloader, RechargesUpToTheCeilingAndLeavesMoreAlone)
{
    struct Case
    {
        float mana;
        float max;
        float speed;
        float after;
    };
    // A step of 1/60 s at speed 30 adds 0.5, so 50 becomes 50.5, while 99.9 would reach 100.4 and
    // stops at 100. Mana already above the ceiling, 120, is not pulled down to it, and a negative
    // speed drains: 50 becomes 49.5.
    const Case cases[] = {
        {50.0f, 100.0f, 30.0f, 50.5f},   {99.9f, 100.0f, 30.0f, 100.0f}, {120.0f, 100.0f, 30.0f, 120.0f},
        {100.0f, 100.0f, 30.0f, 100.0f}, {50.0f, 100.0f, -30.0f, 49.5f},
    };
    for (const Case& c : cases) {
        AbilityComponent ability;
        ability.mana = c.mana;
        ability.mana_max = c.max;
        ability.mana_charge_speed = c.speed;
        RechargeMana(ability, 1.0f / 60.0f);
        EXPECT_FLOAT_EQ(ability.mana, c.after) << c.mana << " " << c.speed;
    }
}

// The collector and the table it fills are global, so each test sets its own collector and the
// teardown clears both; otherwise a table filled by one test would answer the lookups of the next.
class GunActionTableTest : public ::testing::Test
{
protected:
    void TearDown() override
    {
        // A collector may hold references to a test's locals, as the counting one below does, so
        // it is detached once the test body is over.
        SetGunActionCollector(nullptr);
        ResetGunActionTable();
    }
};

TEST_F(GunActionTableTest, TheLaterOfARepeatedIdWinsAndTheListKeepsBoth)
{
    // The collector fills the list and the map itself. Both records have the same id: push_back
    // keeps the two of them, while the map assignment overwrites drain 5 with 7.
    SetGunActionCollector(
        [](std::vector<ConfigGunActionInfo>& list, std::map<std::string, ConfigGunActionInfo>& by_id) {
            for (const float drain : {5.0f, 7.0f}) {
                ConfigGunActionInfo info;
                info.action_id = "BOLT";
                info.action_mana_drain = drain;
                list.push_back(info);
                by_id[info.action_id] = info;
            }
        });
    EXPECT_EQ(GetGunActionInfo("BOLT").action_mana_drain, 7.0f);
    EXPECT_EQ(GetCachedGunActionInfos().size(), 2u);
    EXPECT_TRUE(HasGunActionInfo("BOLT"));
    // Ids are matched with their case.
    EXPECT_FALSE(HasGunActionInfo("bolt"));
    // An unknown id does not fail: the lookup still gives a record, with a drain of 10.
    EXPECT_EQ(GetGunActionInfo("NONE").action_mana_drain, 10.0f);
    EXPECT_EQ(GetGunActionTypeName(3), "$inventory_actiontype_drawmany");
    // A type number past the names or below zero gives an empty name, so callers need no range
    // check of their own.
    EXPECT_EQ(GetGunActionTypeName(8), "");
    EXPECT_EQ(GetGunActionTypeName(-1), "");
}

// A table is kept once it holds an action; a collection that registered nothing is tried again at the
// next lookup, so a metadata script that registers late is not shut out for the run.
TEST_F(GunActionTableTest, IsCollectedOnceItHoldsAnActionAndAgainWhileEmpty)
{
    int32_t runs = 0;
    bool registers = false;
    SetGunActionCollector([&runs, &registers](std::vector<ConfigGunActionInfo>& list,
                                              std::map<std::string, ConfigGunActionInfo>& by_id) {
        ++runs;
        if (registers) {
            ConfigGunActionInfo info;
            info.action_id = "BOLT";
            list.push_back(info);
            by_id[info.action_id] = info;
        }
    });
    EXPECT_FALSE(HasGunActionInfo("BOLT"));
    GetGunActionInfo("BOLT");
    // Both lookups found the table empty, and each ran the collector.
    EXPECT_EQ(runs, 2);
    registers = true;
    // The third run finds the action and the table is kept, so the two lookups after it leave the
    // count at 3.
    EXPECT_EQ(GetCachedGunActionInfos().size(), 1u);
    EXPECT_TRUE(HasGunActionInfo("BOLT"));
    GetGunActionInfo("BOLT");
    EXPECT_EQ(runs, 3);
    // Unlike GetCachedGunActionInfos, this collects again even when the table already holds
    // actions.
    GetGunActionInfos();
    EXPECT_EQ(runs, 4);
}

TEST(GunActionRecord, ADefaultRecordIsTwoHundredFortyFiveBytes)
{
    // Pins the size of the serialised form: a change to which members are written, or to their
    // width, shows up here.
    ConfigGunActionInfo info;
    network_utils::CSerialSaver saver;
    kuvo::reflect::Serialize(info, &saver);
    EXPECT_EQ(saver.mBuffer.size(), 245u);
}

// The shot state is global, so it is put back to a fresh one on both sides of each test. The
// helpers build the records a shot script leaves behind, in the order in which AssembleShot reads
// them.
class GunShotStateTest : public ::testing::Test
{
protected:
    void SetUp() override { GetGunShotState() = GunShotState(); }
    void TearDown() override { GetGunShotState() = GunShotState(); }
    // The kind stays at its default, which the assembly reads as the start of a projectile.
    static ShotScriptRecord Begin(const std::string& file)
    {
        ShotScriptRecord record;
        record.entity_file = file;
        return record;
    }
    // A record without a file: an end, a trigger or a config. Only the timer trigger below passes
    // frames.
    static ShotScriptRecord Mark(ShotRecordKind kind, int32_t frames = 0)
    {
        ShotScriptRecord record;
        record.kind = kind;
        record.frames = frames;
        return record;
    }
};

TEST_F(GunShotStateTest, AssemblyNestsTriggersAndConfigsReachEarlierProjectiles)
{
    ConfigGunActionInfo config;
    config.damage_projectile_add = 3.0f;
    ShotScriptRecord set = Mark(ShotRecordKind::kSetProjectileConfigs);
    set.config = config;
    // Begin and end records nest like brackets: b.xml opens inside the hit-world trigger of a.xml
    // and becomes its payload, not a projectile of the shot. The config record comes after a.xml
    // has closed and before c.xml opens, so it reaches a.xml, with 3, and leaves c.xml at 0.
    const std::vector<ShotScriptRecord> records = {
        Begin("a.xml"),
        Mark(ShotRecordKind::kBeginTriggerHitWorld),
        Begin("b.xml"),
        Mark(ShotRecordKind::kEndProjectile),
        Mark(ShotRecordKind::kEndTrigger),
        Mark(ShotRecordKind::kBeginTriggerTimer, 30), // no projectile: no trigger
        Mark(ShotRecordKind::kEndTrigger),
        Mark(ShotRecordKind::kEndProjectile),
        set,
        Begin("c.xml"),
        Mark(ShotRecordKind::kEndProjectile),
    };
    std::vector<std::string> words;
    const std::vector<ShotProjectile> shot = AssembleShot(records, words);
    ASSERT_EQ(shot.size(), 2u);
    EXPECT_EQ(shot[0].entity_file, "a.xml");
    EXPECT_EQ(shot[0].action_values.damage_projectile_add, 3.0f);
    ASSERT_EQ(shot[0].triggers.hit_world_triggers.size(), 1u);
    // The timer trigger was opened and closed with nothing inside, so it is dropped rather than
    // kept as an empty trigger.
    EXPECT_TRUE(shot[0].triggers.timer_triggers.empty());
    ASSERT_EQ(shot[0].triggers.hit_world_triggers[0].projectiles.size(), 1u);
    EXPECT_EQ(shot[0].triggers.hit_world_triggers[0].projectiles[0].entity_file, "b.xml");
    EXPECT_EQ(shot[1].entity_file, "c.xml");
    EXPECT_EQ(shot[1].action_values.damage_projectile_add, 0.0f);
}

class WandLimits : public LogCapture
{
};

TEST_F(WandLimits, ANumberOutsideItsLimitIsRefusedWithTheFileAndTheMemberGoesBackToItsDefault)
{
    // Each case spoils one member through set, and kept_default then tells whether that member is
    // back at its default. NaN is among the values because it compares false with every number: a
    // check that only asks whether a value is below the minimum or above the maximum would let it
    // pass.
    const struct
    {
        void (*set)(AbilityComponent&);
        bool (*kept_default)(const AbilityComponent&);
        const char* member;
    } cases[] = {
        {[](AbilityComponent& a) { a.mana_max = std::nanf(""); },
         [](const AbilityComponent& a) { return a.mana_max == 100.0f; }, "mana_max"},
        {[](AbilityComponent& a) { a.mana_max = -5.0f; },
         [](const AbilityComponent& a) { return a.mana_max == 100.0f; }, "mana_max"},
        {[](AbilityComponent& a) { a.mana_charge_speed = INFINITY; },
         [](const AbilityComponent& a) { return a.mana_charge_speed == 10.0f; }, "mana_charge_speed"},
        {[](AbilityComponent& a) { a.mana = -std::nanf(""); },
         [](const AbilityComponent& a) { return a.mana == 0.0f; }, "mana"},
        {[](AbilityComponent& a) { a.gunaction_config.fire_rate_wait = -99999; },
         [](const AbilityComponent& a) { return a.gunaction_config.fire_rate_wait == 0; },
         "gunaction_config.fire_rate_wait"},
        {[](AbilityComponent& a) { a.gun_config.deck_capacity = 1000000; },
         [](const AbilityComponent& a) { return a.gun_config.deck_capacity == 2; },
         "gun_config.deck_capacity"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.member);
        AbilityComponent ability;
        c.set(ability);
        // Discards what was logged so far, so the text taken below belongs to this case alone.
        TakeLog();
        // False means that at least one number was refused; the plain wand at the end gets true.
        EXPECT_FALSE(KeepWandNumbersWithinLimits(ability, "data/entities/items/crafted_wand.xml"));
        EXPECT_TRUE(c.kept_default(ability));
        const std::string text = TakeLog();
        // The search stops at the equals sign, so the way a NaN or an infinity is printed does not
        // matter.
        EXPECT_NE(
            text.find(std::string("Warning - data/entities/items/crafted_wand.xml - AbilityComponent ") +
                      c.member + "="),
            std::string::npos)
            << text;
    }
    AbilityComponent plain;
    plain.mana_charge_speed = -30.0f; // a draining wand is meant
    EXPECT_TRUE(KeepWandNumbersWithinLimits(plain, "wand.xml"));
}
