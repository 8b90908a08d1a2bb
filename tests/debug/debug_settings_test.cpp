// The three debug settings records (their member tables as the reflection sees them) and the
// settings file of DebugSettings.

#include "debug/debug_settings.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "utils/xml/xml_node.h"
#include "zoru/fileio/file_system.h"
#include "zoru/fileio/xml_file_io_vfs.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <memory>
#include <sstream>
#include <unistd.h>

namespace {

// A fresh working folder with its own file system standing in as the platform's, and the global
// DebugSettings put back afterwards.
class DebugSettingsFile : public LogCapture
{
protected:
    // The scratch folder comes first, since the XML file access is installed on its file system.
    // The settings are copied whole, so a test may overwrite any of them.
    void SetUp() override
    {
        LogCapture::SetUp();
        mFolder = std::make_unique<ScratchWorkingFolder>("debug_settings");
        mRoot = mFolder->Root();
        zoru::InstallXmlFileIO(mFolder->Files());
        mSaved = *GetDebugSettings();
    }
    void TearDown() override
    {
        *GetDebugSettings() = mSaved;
        // The reverse of SetUp: the XML file access is taken out before the folder whose file
        // system it was given goes away.
        zoru::UninstallXmlFileIO();
        mFolder.reset();
        LogCapture::TearDown();
    }
    // Reads from the disk with the standard library and not through the installed file access, so
    // a test sees what was really written.
    std::string ReadFile(const std::string& relative) const
    {
        std::ifstream in(mRoot / relative, std::ios::binary);
        std::stringstream text;
        text << in.rdbuf();
        return text.str();
    }

    std::unique_ptr<ScratchWorkingFolder> mFolder;
    std::filesystem::path mRoot;
    DebugSettings mSaved;
};

// The number of attributes the record gets when it is written as XML, which should equal its count
// of saved members.
int CountAttributes(kuvo::IConfigBase& record)
{
    kuvo::CXmlNode* node = XmlCreateNode(record, "rootelement");
    const int count = node->GetAttributeCount();
    // The node is freed by hand, so the count has to be taken before this.
    kuvo::CXmlNode::FreeNode(node);
    return count;
}

} // namespace

TEST(DebugSettingsRecords, MemberTablesAsTheToolsSeeThem)
{
    DebugSettings settings;
    DebugSettingsRuzos airflow;
    DebugSettingsToviksDontTouchAndDontMoveToHeader overlay;
    struct Case
    {
        kuvo::IConfigBase* record;
        size_t members;
        size_t saved;
    };
    // In two of the records one member is visible to the tools but not saved, hence 27 against 26
    // and 39 against 38. Adding a member to a table means changing its numbers here.
    for (const Case& c : {Case{&settings, 27, 26}, Case{&airflow, 6, 6}, Case{&overlay, 39, 38}}) {
        EXPECT_EQ(c.record->GetMemberNames().size(), c.members);
        EXPECT_EQ(c.record->GetSerializedMemberNames().size(), c.saved);
        EXPECT_EQ(CountAttributes(*c.record), static_cast<int>(c.saved));
    }
    // Pins the order of the table too: index 26 is the 27th member, so one inserted before it
    // fails here.
    EXPECT_EQ(overlay.GetMemberNames()[26], "mRandomEntities");

    // Every switch is off but the two the overlay starts with.
    for (const std::string& name : overlay.GetMemberNames()) {
        const kuvo::CAnyValue value = overlay.GetValue(name);
        // TryGet gives null when the value is of another type, so the members that aren't switches
        // are passed over.
        if (value.TryGet<bool>() != nullptr) {
            EXPECT_EQ(*value.TryGet<bool>(), name == "mEntityDrawTags" || name == "do_edge") << name;
        }
    }
    EXPECT_EQ(overlay.GetMetaData("mDrawWorldChunksPosX").mRangeMin, -3560.0);
    EXPECT_EQ(overlay.GetMetaData("mDrawWorldChunksPosX").mRangeMax, 2560.0);
    EXPECT_EQ(overlay.GetMetaData("player_flying_frames").mRangeMax, 60.0);
    // 0.001 has no exact binary form, so this bound is compared as a float with tolerance, unlike
    // the whole numbers above.
    EXPECT_FLOAT_EQ(static_cast<float>(airflow.GetMetaData("airflow_lo_scale").mRangeMin), 0.001f);
    EXPECT_FLOAT_EQ(airflow.GetValueAs<float>("airflow_lo_force"), 1.0f);
    EXPECT_FLOAT_EQ(settings.GetValueAs<float>("B2_Friction"), 0.05f);

    overlay.SetValue("mRandomEntities", kuvo::CAnyValue(std::vector<std::string>{"a.xml", "b.xml"}));
    EXPECT_EQ(overlay.GetValueAs<std::vector<std::string>>("mRandomEntities"),
              (std::vector<std::string>{"a.xml", "b.xml"}));
    // Set by name, then read from the field itself: the reflection writes to the record and keeps
    // no copy of its own.
    settings.SetValue("B2_Friction", kuvo::CAnyValue(5.0f));
    EXPECT_FLOAT_EQ(settings.B2_Friction, 5.0f) << "the range is not enforced";
}

TEST_F(DebugSettingsFile, SavesAndLoadsOnlyWhatTheFileHolds)
{
    GetDebugSettings()->mPlayerNeverDies = true;
    GetDebugSettings()->mRecordingCameraStartX = 12.5f;
    // Set only to show that this member stays out of the file.
    GetDebugSettings()->mSettingWasChanged = true;
    ASSERT_TRUE(SaveDebugSettings());
    const std::string text = ReadFile("temptemp/debug_settings.xml");
    EXPECT_EQ(text.rfind("<rootelement ", 0), 0u) << text;
    EXPECT_EQ(text.find("mSettingWasChanged"), std::string::npos);

    *GetDebugSettings() = DebugSettings();
    // The record is back at its defaults here, so the values checked next can only have come from
    // the file.
    LoadDebugSettings();
    EXPECT_TRUE(GetDebugSettings()->mPlayerNeverDies);
    EXPECT_FLOAT_EQ(GetDebugSettings()->mRecordingCameraStartX, 12.5f);
    EXPECT_FALSE(GetDebugSettings()->mSettingWasChanged);

    // A file of some members, under another root name, changes only those.
    std::ofstream(mRoot / "temptemp/debug_settings.xml")
        << "<other mGuiDisabled=\"1\" B2_Friction=\"x\" >\n</other>\n";
    *GetDebugSettings() = DebugSettings();
    // B2_Friction holds "x", which is no number, so the field keeps its default of 0.05.
    // mPlayerNeverDies isn't in the file and stays false.
    LoadDebugSettings();
    EXPECT_TRUE(GetDebugSettings()->mGuiDisabled);
    EXPECT_FALSE(GetDebugSettings()->mPlayerNeverDies);
    EXPECT_FLOAT_EQ(GetDebugSettings()->B2_Friction, 0.05f);

    // Without a file, loading leaves the record as it is and doesn't reset it: the switch set next
    // survives.
    std::filesystem::remove(mRoot / "temptemp/debug_settings.xml");
    GetDebugSettings()->mTrailerMode = true;
    LoadDebugSettings();
    EXPECT_TRUE(GetDebugSettings()->mTrailerMode);
}
