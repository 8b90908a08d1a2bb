/*
 * Drives two damage records, an explosion record and a small one declared here through their
 * by-name operations, and compares name lists, metadata, copies and error lines with fixed
 * expectations. Each test builds its own records, but the name lists are shared by all objects of
 * a class, and error lines pile up in one captured log. TakeLog hands over that text and leaves
 * the log empty, so a message has to be taken before the next one can be compared alone. The last
 * test constructs one class from eight threads and then reads its lists.
 */
#include "components/common/config_damages_by_type.h"
#include "grid/cells/config_damage_critical.h"
#include "grid/cells/config_explosion.h"
#include "support/log_capture.h"

#include <gtest/gtest.h>
#include <thread>
#include <vector>

namespace {

// Adds nothing to LogCapture: it gives the tests their suite name and access to TakeLog.
class ConfigRecord : public LogCapture
{
};

TEST_F(ConfigRecord, DamagesByTypeListsTwelveAmountsInOrder)
{
    ConfigDamagesByType damages;
    const std::vector<std::string> names = {"melee",   "projectile",  "explosion",   "electricity",
                                            "fire",    "drill",       "slice",       "ice",
                                            "healing", "physics_hit", "radioactive", "poison"};
    EXPECT_EQ(damages.GetMemberNames(), names);
    // The two lists are equal because no amount in this record is excluded from saving.
    EXPECT_EQ(damages.GetSerializedMemberNames(), names);
    EXPECT_EQ(damages.poison, 1.0f);
    const VoidPtr ice = damages.GetVoidPtr("ice");
    // A pointer obtained from a mutable record fills mPtr and leaves mConstPtr null, so a reader
    // has to look at the one that is set.
    EXPECT_EQ(ice.mPtr, &damages.ice);
    EXPECT_EQ(ice.mConstPtr, nullptr);
    EXPECT_EQ(ice.mSize, 4u);
    // Subtracting float pointers counts floats, not bytes: 7 means that ice starts 28 bytes after
    // melee, so nothing else may be placed between the amounts.
    EXPECT_EQ(static_cast<float*>(ice.mPtr) - &damages.melee, 7); // the eighth float, declaration order
    EXPECT_EQ(damages.GetMetaData("healing").mDescription,
              "healing aka negative damage. this should be given as a negative value.");
    // Every name above is known, so none of these lookups may have written an error line.
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ConfigRecord, DamageCriticalKeepsItsFlagOutOfSaves)
{
    ConfigDamageCritical critical;
    // The full list also names members that are not saved; only the serialized list leaves
    // mSucceeded out.
    EXPECT_EQ(critical.GetMemberNames(),
              (std::vector<std::string>{"chance", "damage_multiplier", "mSucceeded"}));
    EXPECT_EQ(critical.GetSerializedMemberNames(), (std::vector<std::string>{"chance", "damage_multiplier"}));
    const IMetaData chance = critical.GetMetaData("chance");
    EXPECT_EQ(chance.mRangeKind, IMetaData::kNumericRange);
    EXPECT_EQ(chance.mRangeMax, 100.0);
    EXPECT_EQ(critical.GetMetaData("damage_multiplier").mRangeMax, 10.0);
    EXPECT_EQ(critical.GetMetaData("mSucceeded").mMetaType, IMetaData::kNotSerialized);
    // The text is converted to the member's number type. 250 lies above the maximum of 100 and is
    // stored unchanged, so code that needs the range has to check it itself.
    critical.SetValue("chance", kuvo::CAnyValue(std::string("250"))); // the range is not enforced
    critical.SetValue("mSucceeded", kuvo::CAnyValue(true));
    EXPECT_EQ(critical.chance, 250);
    // Being left out of saves does not leave a member out of copies: the flag set by name above
    // arrives in the copy.
    const ConfigDamageCritical copy(critical);
    EXPECT_TRUE(copy.mSucceeded);
    EXPECT_EQ(critical.GetVoidPtr("mSucceeded").mSize, 1u);
}

// Each operation with an unknown name: the record's error line and the neutral result.
TEST_F(ConfigRecord, UnknownNamesAreReportedWithNeutralResults)
{
    ConfigDamagesByType damages;
    ConfigExplosion explosion;
    // Is never changed, so it supplies the default melee amount to compare with after the failed
    // SetValue.
    const ConfigDamagesByType before;
    // Each expected line is the record's class, the operation, the requested name and then this
    // ending.
    const std::string tail = " ) - couldn't find the member\n";

    // Names are matched with their case, so "Melee" does not find melee, and the 5 must not reach
    // any member that is checked below.
    damages.SetValue("Melee", kuvo::CAnyValue(5.0f));
    EXPECT_EQ(TakeLog(), "Config error ( ConfigDamagesByType ) - SetValue( Melee" + tail);
    EXPECT_EQ(damages.melee, before.melee);

    EXPECT_TRUE(damages.GetValue("physicshit").IsEmpty());
    EXPECT_EQ(TakeLog(), "Config error ( ConfigDamagesByType ) - GetValue( physicshit" + tail);

    // An empty name is looked up and reported like any other; the message then has nothing between
    // the opening bracket's blank and the ending.
    const IMetaData metadata = damages.GetMetaData("");
    EXPECT_EQ(TakeLog(), "Config error ( ConfigDamagesByType ) - GetMetaData( " + tail);
    // The neutral metadata has range kind 0, a maximum of 1 and no description, so a caller cannot
    // tell it from a known member without range or description except by the log line.
    EXPECT_EQ(metadata.mRangeKind, 0);
    EXPECT_EQ(metadata.mRangeMax, 1.0);
    EXPECT_TRUE(metadata.mDescription.empty());

    // The result for an unknown name describes a common area of 12 bytes instead of a member.
    // Since other records hand out the same address, nothing written there belongs to one record.
    const VoidPtr scratch = damages.GetVoidPtr("nothing");
    EXPECT_EQ(TakeLog(), "Config error ( ConfigDamagesByType ) - GetVoidPtr( nothing" + tail);
    EXPECT_EQ(scratch.mSize, 12u);
    EXPECT_EQ(explosion.GetVoidPtr("nothing").mPtr, scratch.mPtr); // one area for every class
    // Drops the line that the explosion lookup just logged; otherwise it would stand in front of
    // the GetMetaObject message compared next.
    TakeLog();

    EXPECT_EQ(damages.GetMetaObject("meele"), nullptr);
    EXPECT_EQ(TakeLog(), "Config error ( ConfigDamagesByType ) - GetMetaObject( meele" + tail);
    EXPECT_EQ(damages.GetMetaObject("melee"), nullptr); // exists, but is no object: no unknown member
    EXPECT_EQ(TakeLog(), "");

    // A repeated message is written again in full.
    damages.GetValue("x");
    // The log is not taken between the two calls, so both lines have to be in it, one after the
    // other.
    damages.GetValue("x");
    const std::string once = "Config error ( ConfigDamagesByType ) - GetValue( x" + tail;
    EXPECT_EQ(TakeLog(), once + once);
}

TEST_F(ConfigRecord, ExplosionHasItsDefaultsAndNameLists)
{
    ConfigExplosion explosion;
    // 68 names against 63 saved ones: five members exist at run time only. impl_delay_frame is one
    // of them, which is why the saved list ends with explosion_delay_id instead.
    EXPECT_EQ(explosion.GetMemberNames().size(), 68u);
    EXPECT_EQ(explosion.GetSerializedMemberNames().size(), 63u);
    EXPECT_EQ(explosion.GetMemberNames().front(), "never_cache");
    EXPECT_EQ(explosion.GetMemberNames().back(), "impl_delay_frame");
    EXPECT_EQ(explosion.GetSerializedMemberNames().back(), "explosion_delay_id");
    EXPECT_EQ(explosion.material_sparks_min_hp, 10000);
    EXPECT_EQ(explosion.cell_explosion_radius_max, 150.0f);
    EXPECT_EQ(explosion.explosion_delay_id, -1);
    EXPECT_EQ(explosion.physics_explosion_power.max, 0.2f);
    EXPECT_EQ(explosion.explosion_sprite, "data/particles/explosion_032.xml");
    EXPECT_EQ(explosion.damage_critical.damage_multiplier, 1.0f);
    EXPECT_EQ(explosion.GetMetaData("explosion_sprite").mPathPrefix, "data/");
    EXPECT_EQ(explosion.GetMetaData("cell_explosion_damage_required").mRangeMax, 1024.0);
    // Constructing another object must not append the names again, so the count stays at 68.
    const ConfigExplosion second;
    EXPECT_EQ(const_cast<ConfigExplosion&>(second).GetMemberNames().size(), 68u);
}

TEST_F(ConfigRecord, ExplosionHandsOutOnlyItsNestedRecord)
{
    ConfigExplosion explosion;
    // The result is the address of the member inside this very record, so changes through it
    // change the explosion.
    EXPECT_EQ(explosion.GetMetaObject("damage_critical"), &explosion.damage_critical);
    // These members exist but are no nested records: the answer is null without an error line,
    // unlike the null for an unknown name.
    EXPECT_EQ(explosion.GetMetaObject("delay"), nullptr);
    EXPECT_EQ(explosion.GetMetaObject("physics_explosion_power"), nullptr);
    EXPECT_EQ(explosion.GetMetaObject("damage"), nullptr); // a plain float
    EXPECT_EQ(TakeLog(), "");
}

TEST_F(ConfigRecord, CopiesAreDeepAndCarryRunTimeMembers)
{
    ConfigExplosion source;
    source.damage_critical.chance = 40;
    source.who_is_responsible = 7;
    source.impl_position = kuvo::math::CVector2<float>(3, 4);
    source.audio_event_name = "boom";

    // The source is changed after the copy was made. The copy still shows 40, so the nested record
    // was copied and is not shared.
    const ConfigExplosion copy(source);
    source.damage_critical.chance = 1;
    EXPECT_EQ(copy.damage_critical.chance, 40);
    EXPECT_EQ(copy.who_is_responsible, 7u);
    EXPECT_EQ(copy.impl_position.y, 4.0f);
    EXPECT_EQ(copy.audio_event_name, "boom");

    // Two more copies follow: the value object holds its own explosion, and AnyCast returns
    // another by value. Setting 99 in the last one therefore leaves the held 40 alone.
    const kuvo::CAnyValue held(copy);
    ConfigExplosion taken = kuvo::AnyCast<ConfigExplosion>(held);
    taken.damage_critical.chance = 99;
    EXPECT_EQ(held.TryGet<ConfigExplosion>()->damage_critical.chance, 40);
    EXPECT_EQ(kuvo::AnyCast<ConfigExplosion>(kuvo::CAnyValue(3)).damage, 5.0f); // anything else: defaults
}

TEST_F(ConfigRecord, NestedRecordsGoInAndOutByName)
{
    ConfigExplosion explosion;
    ConfigDamageCritical critical;
    critical.chance = 30;
    explosion.SetValue("damage_critical", kuvo::CAnyValue(critical));
    EXPECT_EQ(explosion.damage_critical.chance, 30);
    // The value is a snapshot: after the member is set to 0 it still holds the 30 from the time of
    // the call.
    const kuvo::CAnyValue got = explosion.GetValue("damage_critical");
    explosion.damage_critical.chance = 0;
    EXPECT_EQ(got.TryGet<ConfigDamageCritical>()->chance, 30);
    EXPECT_EQ(got.GetTypeName(), "class ConfigDamageCritical");
    // 300 is stored whole, so light_r is wider than one byte.
    explosion.SetValue("light_r", kuvo::CAnyValue(std::string("300")));
    EXPECT_EQ(explosion.light_r, 300u);
    EXPECT_EQ(TakeLog(), "");
}

// Worker threads construct records while they load: the first constructions race to register.
#define RACED_RECORD_MEMBERS(X)                                                                              \
    X(int, first, 1, kuvo::meta::Plain(), "")                                                                \
    X(float, second, 2.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(std::string, third, "3", kuvo::meta::Plain(), "")

// Used by the registration test alone, which needs a class whose names nobody has registered yet.
class RacedRecord : public kuvo::IConfigBase
{
    KUVO_REFLECTED_RECORD(RacedRecord, RACED_RECORD_MEMBERS)
};

TEST_F(ConfigRecord, RegistrationFromManyThreadsFillsTheListsOnce)
{
    // Asks the registry directly, because constructing a RacedRecord in order to ask it would
    // already register the names.
    EXPECT_TRUE(GetConfigMemberRegistry().MemberNames("RacedRecord").empty());
    std::vector<std::thread> threads;
    for (int i = 0; i < 8; ++i) {
        // Eight threads times 50 rounds make 400 constructions, of which just one may fill the
        // lists.
        threads.emplace_back([] {
            for (int j = 0; j < 50; ++j) {
                RacedRecord record;
                // Metadata is requested while other threads may still be constructing and
                // registering, and has to be right in each round.
                IMetaData metadata = record.GetMetaData("second");
                EXPECT_EQ(metadata.mMetaType, IMetaData::kNotSerialized);
            }
        });
    }
    // All threads must have ended before the lists are compared, so that no registration is still
    // running.
    for (std::thread& thread : threads) {
        thread.join();
    }
    RacedRecord record;
    // Each name appears once and in declaration order, whichever thread came first. second is
    // missing from the saved list because it is marked NoSerialize.
    EXPECT_EQ(record.GetMemberNames(), (std::vector<std::string>{"first", "second", "third"}));
    EXPECT_EQ(record.GetSerializedMemberNames(), (std::vector<std::string>{"first", "third"}));
}

} // namespace
