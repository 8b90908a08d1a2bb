// The user configuration: migration by format version, the file form, the start-up reads and the shipped
// config.xml.

#include "persistence/selkor_app_config.h"
#include "persistence_fixture.h"
#include "xml_tree.h"

#include <gtest/gtest.h>

namespace {

using ConfigFile = PersistenceFixture;

// The cases below refer to these by index and the check loop runs over five of them, so a new
// message goes at the end and needs the loop's bound raised. The texts have to match the log to
// the letter.
const char* kMigrationMessages[] = {
    "SelkorAppConfig - Migrating config file to new format",
    "SelkorAppConfig - setting screenshake to new default value",
    "SelkorAppConfig - forcing replay_recorder_max_budget_mb to a safer value",
    "SelkorAppConfig - enabled pplication_rendered_cursor",
    "SelkorAppConfig - keyboard_controls set to default",
};

// A config file of a format version (none when empty) holding a changed binding, music volume and
// screenshake.
std::string OldConfig(const std::string& version, const std::string& screenshake)
{
    // Each value differs from what a migration would put in its place, so a step that ran and a
    // step that was skipped can be told apart. Binding 82, for example, stands against the default
    // 26.
    std::string text = "<Config audio_music_volume=\"0.3\" screenshake_intensity=\"" + screenshake +
                       "\" replay_recorder_max_budget_mb=\"900\" application_rendered_cursor=\"0\" ";
    // An empty version leaves the attribute out altogether, which is the case of a file that has
    // no format version.
    if (!version.empty()) {
        text += "config_format_version=\"" + version + "\" ";
    }
    return text + ">\n<KeyboardControls key_up.primary=\"82\" key_up.primary_name=\"up\" >\n"
                  "</KeyboardControls>\n</Config>\n";
}

} // namespace

TEST_F(ConfigFile, MigratesEachOldVersionByItsSteps)
{
    struct Case
    {
        std::string version;
        std::string screenshake;
        float screenshake_after;
        unsigned int budget;
        bool cursor;
        int key_up;
        float music;
        std::vector<int> messages; // indices into kMigrationMessages
    };
    // The steps add up with the age of the file. Version 4 only gets the new screenshake; version
    // 3 also gets the budget of 150; version 2 also gets the cursor; a file without a version
    // loses its bindings and its music volume as well. The 0.9 in the version 3 row is kept
    // because it is not the old default of 1. Versions 5 and 9 run no step.
    const Case cases[] = {
        {"2", "1", 0.7f, 150, true, 82, 0.3f, {0, 1, 2, 3}},
        {"", "1", 0.7f, 150, true, 26, AUDIO_MUSIC_VOLUME_DEFAULT, {0, 1, 2, 3, 4}},
        {"3", "0.9", 0.9f, 150, false, 82, 0.3f, {0, 2}},
        {"4", "1", 0.7f, 900, false, 82, 0.3f, {0, 1}},
        {"5", "1", 1.0f, 900, false, 82, 0.3f, {}},
        {"9", "1", 1.0f, 900, false, 82, 0.3f, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE("version '" + c.version + "'");
        WriteFile("config.xml", OldConfig(c.version, c.screenshake));
        SelkorAppConfig config;
        ASSERT_TRUE(LoadConfigXml(config, "config.xml"));
        // This holds for every row, including version 9, which is brought down to 5 without any
        // message.
        EXPECT_EQ(config.config_format_version, 5u);
        EXPECT_FLOAT_EQ(config.screenshake_intensity, c.screenshake_after);
        EXPECT_EQ(config.replay_recorder_max_budget_mb, c.budget);
        EXPECT_EQ(config.application_rendered_cursor, c.cursor);
        EXPECT_EQ(config.keyboard_controls.key_up.primary, c.key_up);
        EXPECT_FLOAT_EQ(config.audio_music_volume, c.music);
        const std::string log = TakeLog();
        // Looks for each message both ways, so a step that runs when it should not fails the test
        // just like one that is left out. The line break ties the match to the end of the logged
        // line.
        for (int i = 0; i < 5; ++i) {
            const bool expected = std::find(c.messages.begin(), c.messages.end(), i) != c.messages.end();
            EXPECT_EQ(log.find(std::string(kMigrationMessages[i]) + "\n") != std::string::npos, expected)
                << kMigrationMessages[i];
        }
    }
}

TEST_F(ConfigFile, VersionNineSavesBackAsFive)
{
    WriteFile("config.xml", OldConfig("9", "1"));
    SelkorAppConfig config;
    LoadConfigXml(config, "config.xml");
    ASSERT_TRUE(SaveConfigXml(config, "??USR/config.xml"));
    const XmlTree saved = ParseXmlText(ReadFile("save_shared/config.xml"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetName(), "Config");
    EXPECT_EQ(AttributeText(saved.get(), "config_format_version"), "5");
    // Neither the read nor the write may log a migration for the higher version.
    EXPECT_EQ(TakeLog().find("SelkorAppConfig"), std::string::npos);
}

TEST_F(ConfigFile, SavedFileHoldsEveryMemberAndReadsBackTheSame)
{
    SelkorAppConfig config;
    config.config_format_version = 5; // as after any read: a fresh record says 0 and would be migrated
    config.language = "fi";
    config.graphics_settings.fullscreen = 0;
    config.gamepad_controls.key_kick.secondary = 5;
    config.keyboard_controls.key_drop_item.primary = 11;
    // This name must not come back: it is left out of the file, so the record read below keeps its
    // own default, an empty string.
    config.keyboard_controls.key_drop_item.primary_name = "never stored";
    config.screenshake_intensity = 0.25f;
    ASSERT_TRUE(SaveConfigXml(config, "??USR/config.xml"));
    const std::string text = ReadFile("save_shared/config.xml");
    const XmlTree saved = ParseXmlText(text);
    ASSERT_NE(saved, nullptr);
    // 42 attributes before the bindings and 3 after them.
    EXPECT_EQ(saved->GetAttributeCount(), 45);
    // The match at position 0 fixes the layout as well as the content: one attribute to a line,
    // indented by two spaces, with a space before each line break.
    EXPECT_EQ(text.find("<Config \n  DEBUG_DONT_LOAD_OTHER_CONFIG=\"0\" \n"), 0u) << text.substr(0, 80);
    const kuvo::CXmlNode* gamepad = FindChild(saved.get(), "GamepadControls");
    ASSERT_NE(gamepad, nullptr);
    EXPECT_EQ(gamepad->GetAttributeCount(), 96);
    int empty_names = 0;
    for (int i = 0; i < gamepad->GetAttributeCount(); ++i) {
        // Empty names are written as empty attributes and not skipped, so 46 of the 96 have no
        // text.
        empty_names += gamepad->GetAttributeValue(i).ToString().empty() ? 1 : 0;
    }
    EXPECT_EQ(empty_names, 46);
    EXPECT_EQ(text.find("key_drop_item.primary_name"), std::string::npos);

    // A fresh record, so each changed value below can only have come from the file.
    SelkorAppConfig back;
    ASSERT_TRUE(LoadConfigXml(back, "??USR/config.xml"));
    EXPECT_EQ(back.language, "fi");
    EXPECT_EQ(back.graphics_settings.fullscreen, 0);
    EXPECT_EQ(back.gamepad_controls.key_kick.secondary, 5);
    EXPECT_EQ(back.keyboard_controls.key_drop_item.primary, 11);
    EXPECT_EQ(back.keyboard_controls.key_drop_item.primary_name, "");
    EXPECT_FLOAT_EQ(back.screenshake_intensity, 0.25f);
    // Not touched above, so this shows that a default name survives the round trip.
    EXPECT_EQ(back.keyboard_controls.key_inventory.secondary_name, "TAB");
}

TEST_F(ConfigFile, BadInputKeepsWhatItCannotRead)
{
    // Children out of order, an unknown attribute, values that do not convert.
    WriteFile("config.xml", "<Config config_format_version=\"5\" window_w=\"wide\" framerate=\"30\" "
                            "no_such_key=\"1\" replay_recorder_max_budget_mb=\"-\" >\n"
                            "<GamepadControls key_up.primary=\"7\" >\n</GamepadControls>\n"
                            "<KeyboardControls key_up.primary=\"44\" >\n</KeyboardControls>\n</Config>\n");
    SelkorAppConfig config;
    ASSERT_TRUE(LoadConfigXml(config, "config.xml"));
    // "wide" is not a number, so the default width stays, and the attributes after it are still
    // read, as the framerate shows. The budget of "-" falls back to its default of 150 in the same
    // way.
    EXPECT_EQ(config.graphics_settings.window_width, 1280);
    EXPECT_EQ(config.framerate, 30);
    EXPECT_EQ(config.replay_recorder_max_budget_mb, 150u);
    // The gamepad block comes before the keyboard block in this file; both are found by name, so
    // their order does not matter.
    EXPECT_EQ(config.gamepad_controls.key_up.primary, 7);
    EXPECT_EQ(config.keyboard_controls.key_up.primary, 44);
    // The file gives a new key code without a name, and the name keeps its default even though it
    // belongs to the old code.
    EXPECT_EQ(config.keyboard_controls.key_up.primary_name, "w");

    SelkorAppConfig untouched;
    // An old version on purpose: had a failed read still run the migration, this would have become
    // 5.
    untouched.config_format_version = 2;
    WriteFile("broken.xml", "not xml at all");
    EXPECT_FALSE(LoadConfigXml(untouched, "broken.xml"));
    EXPECT_FALSE(LoadConfigXml(untouched, "missing.xml"));
    EXPECT_EQ(untouched.config_format_version, 2u);
}

TEST_F(ConfigFile, StartupReadsTheUserCopyOnlyForTheDefaultFile)
{
    WriteFile("config.xml",
              "<Config config_format_version=\"5\" fullscreen=\"0\" language=\"en\" >\n</Config>\n");
    WriteFile("other.xml", "<Config config_format_version=\"5\" fullscreen=\"0\" >\n</Config>\n");
    WriteFile("stop.xml",
              "<Config config_format_version=\"5\" DEBUG_DONT_LOAD_OTHER_CONFIG=\"1\" >\n</Config>\n");
    // This copy has no format version. It is read on top of a record that already says 5, so it is
    // not taken for an old file and its language is not lost to a migration.
    WriteFile("save_shared/config.xml", "<Config language=\"fi\" >\n</Config>\n");
    struct Case
    {
        const char* file;
        bool no_extra_config;
        bool uses_user_copy;
    };
    // The user's copy is read in the first case only. The others rule it out by another file name,
    // by the caller's flag, and by the DEBUG_DONT_LOAD_OTHER_CONFIG attribute inside the file
    // itself.
    for (const Case& c : {Case{"config.xml", false, true}, Case{"other.xml", false, false},
                          Case{"config.xml", true, false}, Case{"stop.xml", false, false}}) {
        SCOPED_TRACE(c.file);
        SelkorAppConfig config;
        EXPECT_EQ(LoadStartupConfig(config, c.file, c.no_extra_config), c.uses_user_copy);
        // other.xml and stop.xml name no language, so the "en" expected for them is the record's
        // default.
        EXPECT_EQ(config.language, c.uses_user_copy ? "fi" : "en");
    }
    // The user's copy with only a language changes only that.
    SelkorAppConfig config;
    LoadStartupConfig(config, "config.xml", false);
    // Set to 0 by the main file and absent from the user's copy, so the second read must not put
    // the default back.
    EXPECT_EQ(config.graphics_settings.fullscreen, 0);
    EXPECT_EQ(config.config_format_version, 5u);
    EXPECT_EQ(TakeLog().find("Migrating"), std::string::npos);
}

TEST_F(ConfigFile, ShippedConfigOpensAWindowWithoutTheUpdateCheck)
{
    // Works on a copy in the scratch folder, because the loader resolves the plain name there and
    // the repository's file must stay as it is.
    std::filesystem::copy_file(RepositoryFile("config.xml"), Path("config.xml"));
    SelkorAppConfig config;
    ASSERT_TRUE(LoadConfigXml(config, "config.xml"));
    EXPECT_EQ(config.graphics_settings.fullscreen, 0);
    EXPECT_FALSE(config.check_for_updates);
    EXPECT_EQ(config.config_format_version, 5u);
    // The shipped file has to be at the current format already; otherwise each start that reads it
    // would migrate it again.
    EXPECT_EQ(TakeLog().find("Migrating"), std::string::npos);
}
