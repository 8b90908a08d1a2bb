// Whole files of records through the virtual file system: plain and enciphered round trips, files
// that cannot be read, and saves that fail and say so while the previous file stays.

#include "../zoru/vfs_test_folder.h"
#include "grid/cells/config_explosion.h"
#include "reflection/xml_file.h"
#include "serial_test_records.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

// Both are longer than 16 bytes, below which an enciphered save is refused.
const std::string kKey = "CopperKettlesSingOnWarmStove";
const std::string kCounter = "QuietOwlsNestInTallCedars";

class XmlRecordFile : public VfsTestFolder
{
protected:
    void SetUp() override
    {
        VfsTestFolder::SetUp();
        fs->SetPathProxy("??SAV", 0, "save00");
        zoru::InstallXmlFileIO(*fs);
    }
    void TearDown() override
    {
        zoru::UninstallXmlFileIO();
        VfsTestFolder::TearDown();
    }

    // Members of several sorts are changed, among them a nested record, both range types and a
    // string with a blank, so a kind that is lost on the way shows up.
    static ConfigExplosion ChangedExplosion()
    {
        ConfigExplosion explosion;
        explosion.explosion_radius = 42.5f;
        explosion.explosion_sprite = "data/particles/other.xml";
        explosion.damage_critical.chance = 30;
        explosion.light_b = 7;
        explosion.physics_explosion_power = ValueRange{0.5f, 2.0f};
        explosion.delay = ValueRangeInt{4, 12};
        explosion.audio_event_name = "boom big";
        explosion.impl_delay_frame = 3; // never saved
        return explosion;
    }

    // Goes by the record's own list of saved members, so a member added to that list is covered
    // here without a change. The nested chance and the range ends are compared directly as well.
    static void ExpectSavedMembersEqual(ConfigExplosion& a, ConfigExplosion& b)
    {
        for (const std::string& name : a.GetSerializedMemberNames()) {
            EXPECT_EQ(a.GetValue(name).ToString(), b.GetValue(name).ToString()) << name;
        }
        EXPECT_EQ(a.damage_critical.chance, b.damage_critical.chance);
        EXPECT_EQ(a.physics_explosion_power.min, b.physics_explosion_power.min);
        EXPECT_EQ(a.physics_explosion_power.max, b.physics_explosion_power.max);
        EXPECT_EQ(a.delay.min, b.delay.min);
        EXPECT_EQ(a.delay.max, b.delay.max);
    }
};

TEST_F(XmlRecordFile, PlainFileRoundTripsThroughTheFileSystem)
{
    ConfigExplosion saved = ChangedExplosion();
    ASSERT_TRUE(SaveXmlFile(saved, "??SAV/explosion.xml", "ConfigExplosion", true));
    const std::string text = ReadFile(UserDir() + "save00/explosion.xml");
    // rfind from position 0 can match at the very start alone, so this checks that the text begins
    // with the root element.
    EXPECT_EQ(text.rfind("<ConfigExplosion", 0), 0u);
    EXPECT_NE(text.find("physics_explosion_power.max=\"2\""), std::string::npos);
    EXPECT_NE(text.find("<damage_critical"), std::string::npos);
    EXPECT_EQ(text.find("impl_delay_frame"), std::string::npos);
    // The folder holds the finished file and nothing else, so no temporary file is left behind.
    EXPECT_EQ(NamesIn(UserDir() + "save00"), (std::vector<std::string>{"explosion.xml"}));

    ConfigExplosion loaded;
    ASSERT_TRUE(LoadXmlFile(loaded, "??SAV/explosion.xml"));
    ExpectSavedMembersEqual(saved, loaded);
    EXPECT_EQ(loaded.impl_delay_frame, 0);
}

TEST_F(XmlRecordFile, EncipheredFileRoundTripsAndIsNotPlainText)
{
    EveryKindRecord saved;
    FillEveryKind(saved);
    ASSERT_TRUE(SaveXmlFileEnciphered(saved, "??SAV/record.vadiriruv", "Record", false, kKey, kCounter));
    const std::string bytes = ReadFile(UserDir() + "save00/record.vadiriruv");
    EXPECT_FALSE(bytes.empty());
    EXPECT_EQ(bytes.find("Record"), std::string::npos);

    EveryKindRecord loaded;
    ASSERT_TRUE(LoadXmlFileEnciphered(loaded, "??SAV/record.vadiriruv", kKey, kCounter));
    EXPECT_EQ(loaded.text, saved.text);
    EXPECT_EQ(loaded.strings, saved.strings);
    EXPECT_EQ(loaded.deaths, saved.deaths);
    EXPECT_EQ(loaded.critical.damage_multiplier, 2.5f);

    // Other pass phrases give bytes that hold no record: nothing is read.
    EveryKindRecord wrong;
    // The two phrases are exchanged. The return value is not checked; the rule is that the record
    // stays at its defaults.
    LoadXmlFileEnciphered(wrong, "??SAV/record.vadiriruv", kCounter, kKey);
    EXPECT_EQ(wrong.count, 0);
    EXPECT_TRUE(wrong.strings.empty());
}

TEST_F(XmlRecordFile, UnreadableFileLeavesTheRecordUntouched)
{
    // Starts from changed values, so that a reset to defaults would show as well as a partial
    // read.
    ConfigExplosion record = ChangedExplosion();
    EXPECT_FALSE(LoadXmlFile(record, "??SAV/missing.xml"));
    EXPECT_FALSE(LoadXmlFileEnciphered(record, "??SAV/missing.vadiriruv", kKey, kCounter));
    WriteFile(UserDir() + "save00/empty.xml", "no element here");
    EXPECT_FALSE(LoadXmlFile(record, "??SAV/empty.xml"));
    EXPECT_EQ(record.explosion_radius, 42.5f);
    EXPECT_EQ(record.delay.max, 12);
}

TEST_F(XmlRecordFile, ARefusedNumberIsLoggedWithTheFileItCameFrom)
{
    ConfigExplosion record = ChangedExplosion();
    WriteFile(UserDir() + "save00/odd.xml", "<ConfigExplosion explosion_radius=\"big\" light_b=\"9\" />");
    // A refused number does not fail the load: explosion_radius keeps 42.5, the rest of the
    // element is read and light_b goes from 7 to 9.
    EXPECT_TRUE(LoadXmlFile(record, "??SAV/odd.xml"));
    EXPECT_EQ(record.explosion_radius, 42.5f);
    EXPECT_EQ(record.light_b, 9u);
    const std::string log = ReadFile(Folder() / "logger.txt");
    EXPECT_NE(log.find("Warning - ??SAV/odd.xml - explosion_radius=\"big\" refused"), std::string::npos)
        << log;
}

TEST_F(XmlRecordFile, FailedSaveReportsFailureAndKeepsThePreviousFile)
{
    ConfigExplosion record = ChangedExplosion();
    WriteFile(UserDir() + "save00/kept.xml", "previous");
    // A folder of that name stands where the file should go, which makes both saves to it fail at
    // the target.
    std::filesystem::create_directories(UserDir() + "save00/folder.xml");
    EXPECT_FALSE(SaveXmlFile(record, "??SAV/folder.xml", "ConfigExplosion", false));
    EXPECT_FALSE(SaveXmlFileEnciphered(record, "??SAV/folder.xml", "ConfigExplosion", false, kKey, kCounter));
    // Pass phrases shorter than 16 bytes are refused before anything is written.
    EXPECT_FALSE(
        SaveXmlFileEnciphered(record, "??SAV/kept.xml", "ConfigExplosion", false, "short", kCounter));
    EXPECT_EQ(ReadFile(UserDir() + "save00/kept.xml"), "previous");
    // No failed save leaves a partial file beside the folder and the old file.
    EXPECT_EQ(NamesIn(UserDir() + "save00"), (std::vector<std::string>{"folder.xml", "kept.xml"}));
}

} // namespace
