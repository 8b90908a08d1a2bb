// Settings and tunables from careless or hostile files: numbers outside their limits are refused by key
// and file, damaged files are taken not at all, and a damaged user configuration is kept aside.

#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence_fixture.h"
#include "xml_tree.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

namespace {

using DamagedSettings = PersistenceFixture;

// The layer below the user's file. A refused user value falls back to what stands here, such as
// framerate 50, and to the built-in default for keys this text does not name, such as
// internal_size_w.
constexpr const char* kShippedConfig = "<Config config_format_version=\"5\" language=\"en\" framerate=\"50\" "
                                       "window_w=\"800\" audio_music_volume=\"0.5\" >\n</Config>\n";

// The text goes in unchanged, so it may hold several attributes at once.
std::string UserConfig(const std::string& attribute)
{
    return "<Config " + attribute + " >\n</Config>\n";
}

// A refusal is one line, and it names the file and the key.
void ExpectOneRefusal(const std::string& log, const std::string& file_and_key)
{
    EXPECT_NE(log.find(file_and_key), std::string::npos) << log;
    // The second search starts just behind the first hit, so a further refusal anywhere later in
    // the log fails the check.
    const size_t first = log.find("refused");
    EXPECT_EQ(log.find("refused", first + 1), std::string::npos) << log;
}

} // namespace

// Each case puts one bad number beside a good language value, so the test can tell refusing a
// single key from refusing the whole file.
TEST_F(DamagedSettings, ConfigNumbersOutsideTheirLimitsAreRefusedByKeyAndFile)
{
    struct Case
    {
        const char* attribute;
        const char* key;
        // Answers with a double, so that whole numbers and fractions fit one table and compare
        // with kept.
        std::function<double(const SelkorAppConfig&)> value;
        double kept;
    };
    // The cases cover zero and negative sizes, values above the upper limit, NaN and infinity,
    // numbers too large for a 32-bit integer such as 1e10, and text that is no number.
    const Case cases[] = {
        {"internal_size_w=\"0\"", "internal_size_w", [](auto& c) { return c.internal_size_w; }, 1280},
        {"internal_size_h=\"-720\"", "internal_size_h", [](auto& c) { return c.internal_size_h; }, 720},
        {"framerate=\"0\"", "framerate", [](auto& c) { return c.framerate; }, 50},
        {"backbuffer_width=\"0\"", "backbuffer_width", [](auto& c) { return c.backbuffer_width; }, 1280},
        {"window_w=\"-640\"", "window_w", [](auto& c) { return c.graphics_settings.window_width; }, 800},
        {"audio_music_volume=\"-1e30\"", "audio_music_volume", [](auto& c) { return c.audio_music_volume; },
         0.5},
        {"audio_effects_volume=\"nan\"", "audio_effects_volume",
         [](auto& c) { return c.audio_effects_volume; }, 1.0},
        {"rendering_gamma_delta=\"inf\"", "rendering_gamma_delta",
         [](auto& c) { return c.rendering_gamma_delta; }, 0.0},
        {"replay_recorder_max_budget_mb=\"-5\"", "replay_recorder_max_budget_mb",
         [](auto& c) { return c.replay_recorder_max_budget_mb; }, 150},
        {"backbuffer_width=\"16384\"", "backbuffer_width", [](auto& c) { return c.backbuffer_width; }, 1280},
        {"backbuffer_height=\"16384\"", "backbuffer_height", [](auto& c) { return c.backbuffer_height; },
         720},
        {"framerate=\"1e10\"", "framerate", [](auto& c) { return c.framerate; }, 50},
        {"gamepad_number=\"-1e30\"", "gamepad_number", [](auto& c) { return c.gamepad_number; }, -1},
        {"framerate=\"fast\"", "framerate", [](auto& c) { return c.framerate; }, 50},
    };
    WriteFile("config.xml", kShippedConfig);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        WriteFile("save_shared/config.xml", UserConfig(c.attribute + std::string(" language=\"fi\"")));
        SelkorAppConfig config;
        // The shipped file is read and the user's values are laid over it. With framerate="0"
        // refused, the 50 from the shipped file remains.
        EXPECT_TRUE(LoadStartupConfig(config, "config.xml", false));
        EXPECT_EQ(c.value(config), c.kept);
        EXPECT_EQ(config.language, "fi") << "the file's other values are taken";
        ExpectOneRefusal(TakeLog(), std::string("??USR/config.xml: ") + c.key + "=");

        // What is written back reads again without a refusal.
        ASSERT_TRUE(SaveUserConfig(config));
        // A fresh record that reads only the user's file, so the values compared next do not come
        // from the shipped file being read again.
        SelkorAppConfig again;
        ASSERT_TRUE(LoadConfigXml(again, "??USR/config.xml"));
        EXPECT_EQ(c.value(again), c.kept);
        EXPECT_EQ(TakeLog().find("refused"), std::string::npos);
    }
}

// The limits hold in the writing direction too: a bad value is left out of the file, neither
// written as it is nor replaced by a nearby good one.
TEST_F(DamagedSettings, AnOutOfRangeValueInMemoryIsNotWritten)
{
    SelkorAppConfig config;
    config.framerate = 0;
    config.audio_music_volume = std::numeric_limits<float>::quiet_NaN();
    ASSERT_TRUE(SaveConfigXml(config, "written.xml"));
    const XmlTree root = ParseXmlText(ReadFile("written.xml"));
    ASSERT_NE(root, nullptr);
    EXPECT_FALSE(root->HasAttribute("framerate"));
    EXPECT_FALSE(root->HasAttribute("audio_music_volume"));
    // A good value is still written, so leaving the others out is decided key by key.
    EXPECT_TRUE(root->HasAttribute("internal_size_w"));
}

TEST_F(DamagedSettings, DamagedUserConfigIsMovedAsideNumberedAndNeverOverwritten)
{
    // The third text is given its length of 8 because it has a zero byte in the middle, where a
    // plain literal would end. The second has a complete language="fi" before the cut, which must
    // not be taken either.
    const std::string damaged[] = {
        "<Config language=\"fi fullscreen=\"0\" >\n</Config>\n",         // a missing quote
        "<Config language=\"fi\" fullscreen=\"0\" >\n<KeyboardControls", // cut short
        std::string("\x9c\x01\xffZ\x00q\x13<", 8),                       // random bytes
        "",                                                              // emptied
    };
    WriteFile("config.xml", kShippedConfig);
    // The first copy has no number and the later ones count from 1, so the copy at index i belongs
    // to the damaged text at index i.
    const char* copies[] = {"config.xml.damaged", "config.xml.damaged.1", "config.xml.damaged.2",
                            "config.xml.damaged.3"};
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        SCOPED_TRACE(i);
        WriteFile("save_shared/config.xml", damaged[i]);
        SelkorAppConfig config;
        EXPECT_TRUE(LoadStartupConfig(config, "config.xml", false));
        // The values come from the shipped file alone, as if the user had no file.
        EXPECT_EQ(config.language, "en") << "nothing of the damaged file is taken";
        EXPECT_EQ(config.framerate, 50);
        // The damaged file is moved and not copied, which leaves its name free for the save at the
        // end of the pass.
        EXPECT_FALSE(Exists("save_shared/config.xml"));
        EXPECT_EQ(ReadFile(std::string("save_shared/") + copies[i]), damaged[i]);
        EXPECT_NE(TakeLog().find(std::string("moved aside as ??USR/") + copies[i]), std::string::npos);
        // Writes a good file under the original name. The next pass replaces it with the next
        // damaged text, and the copies already set aside must survive both.
        ASSERT_TRUE(SaveUserConfig(config));
    }
    // Every earlier copy is still as it was.
    for (std::size_t i = 0; i < std::size(damaged); ++i) {
        EXPECT_EQ(ReadFile(std::string("save_shared/") + copies[i]), damaged[i]) << i;
    }
}

// A configuration saved without any earlier file must carry the current format version, or the
// next start would treat it as an old one and migrate it.
TEST_F(DamagedSettings, TheFirstConfigWrittenIsNotMigratedAtTheNextStart)
{
    SelkorAppConfig first;
    EXPECT_TRUE(LoadStartupConfig(first, "config.xml", false)); // neither file exists
    // A binding chosen by the user; its survival at the second start shows that the saved controls
    // were taken as they are.
    first.keyboard_controls.key_up.primary = 82;
    ASSERT_TRUE(SaveUserConfig(first));
    EXPECT_EQ(AttributeText(ParseXmlText(ReadFile("save_shared/config.xml")).get(), "config_format_version"),
              "5");
    // Empties the log, so that the search for "Migrating" below covers the second start alone.
    TakeLog();
    SelkorAppConfig second;
    LoadStartupConfig(second, "config.xml", false);
    EXPECT_EQ(second.keyboard_controls.key_up.primary, 82);
    EXPECT_EQ(TakeLog().find("Migrating"), std::string::npos);
}

// A refused tunable keeps its value from before the load, and it is that value which a later save
// writes, not the text from the file.
TEST_F(DamagedSettings, TunablesOutsideTheirLimitsAreRefusedAndNeverSavedBack)
{
    struct Case
    {
        const char* attribute;
        const char* key;
        // Takes no argument because the tunables are global variables: Load changes them directly,
        // whichever MagicNumbersImpl object is used.
        std::function<double()> value;
        double kept;
    };
    const Case cases[] = {
        {"VIRTUAL_RESOLUTION_Y=\"-5\"", "VIRTUAL_RESOLUTION_Y", [] { return VIRTUAL_RESOLUTION_Y; }, 242},
        {"VIRTUAL_RESOLUTION_X=\"0\"", "VIRTUAL_RESOLUTION_X", [] { return VIRTUAL_RESOLUTION_X; }, 427},
        {"STREAMING_CHUNK_TARGET=\"-1\"", "STREAMING_CHUNK_TARGET", [] { return STREAMING_CHUNK_TARGET; },
         25},
        {"CAMERA_MOUSE_INTERPOLATION_SPEED=\"nan\"", "CAMERA_MOUSE_INTERPOLATION_SPEED",
         [] { return CAMERA_MOUSE_INTERPOLATION_SPEED; }, 7.5},
        {"STREAMING_FREQUENCY=\"-inf\"", "STREAMING_FREQUENCY", [] { return STREAMING_FREQUENCY; }, 1.0},
        {"VIRTUAL_RESOLUTION_X=\"wide\"", "VIRTUAL_RESOLUTION_X", [] { return VIRTUAL_RESOLUTION_X; }, 427},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.attribute);
        // UI_BARS_POS_Y is a good value in the same file; reading 4 afterwards shows that only the
        // bad key was refused.
        WriteFile("data/magic_numbers.xml",
                  std::string("<MagicNumbers UI_BARS_POS_Y=\"4\" ") + c.attribute + " >\n</MagicNumbers>\n");
        MagicNumbersImpl tunables;
        // Sets where Save writes, which is save00/magic_numbers.xml on disk. Load still reads the
        // file under data/.
        tunables.SetFile(0, "??SAV/magic_numbers.xml");
        tunables.Load();
        EXPECT_EQ(c.value(), c.kept);
        EXPECT_FLOAT_EQ(UI_BARS_POS_Y, 4.0f);
        ExpectOneRefusal(TakeLog(), std::string("data/magic_numbers.xml: ") + c.key + "=");
        ASSERT_TRUE(tunables.Save());
        const XmlTree saved = ParseXmlText(ReadFile("save00/magic_numbers.xml"));
        ASSERT_NE(saved, nullptr);
        // A key missing from the saved file fails here as well, since std::stod throws on an empty
        // text.
        EXPECT_EQ(std::stod(AttributeText(saved.get(), c.key)), c.kept);
        // Puts the fixture's stored tunables back into the globals, as the load above left
        // UI_BARS_POS_Y at 4 and the next case should not start from that.
        ReadXmlNodeInto(mTunables, GetMagicNumbersImpl());
    }
}

TEST_F(DamagedSettings, ATunablesFileThatDoesNotReadWholeIsTakenNotAtAll)
{
    // The text breaks off inside the second attribute. The first one is complete and within its
    // limits, but it is not taken: UI_BARS_POS_Y stays at 20 and not 4.
    WriteFile("data/magic_numbers.xml", "<MagicNumbers UI_BARS_POS_Y=\"4\" VIRTUAL_RESOLUTION_X=\"6");
    MagicNumbersImpl tunables;
    tunables.Load();
    EXPECT_FLOAT_EQ(UI_BARS_POS_Y, 20.0f);
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 427);
    EXPECT_NE(TakeLog().find("data/magic_numbers.xml is damaged"), std::string::npos);
}

TEST_F(DamagedSettings, KeyCodesAndThresholdsOutsideTheirRangesAreRefusedAndNotWrittenBack)
{
    WriteFile("config.xml", kShippedConfig);
    // Four bad values and one good one, all inside the nested KeyboardControls element and not on
    // Config itself.
    WriteFile(
        "save_shared/config.xml",
        "<Config language=\"fi\" >\n<KeyboardControls key_up.primary=\"99999\" key_down.secondary=\"1e10\" "
        "gamepad_analog_sticks_threshold=\"-1e30\" gamepad_analog_buttons_threshold=\"nan\" "
        "key_left.primary=\"-8\" />\n</Config>\n");
    SelkorAppConfig config;
    EXPECT_TRUE(LoadStartupConfig(config, "config.xml", false));
    // The shipped file has no KeyboardControls, so refused bindings fall back to these defaults.
    const KeyBindingsConfig defaults(true);
    EXPECT_EQ(config.keyboard_controls.key_up.primary, defaults.key_up.primary);
    EXPECT_EQ(config.keyboard_controls.key_down.secondary, defaults.key_down.secondary);
    EXPECT_EQ(config.keyboard_controls.gamepad_analog_sticks_threshold,
              defaults.gamepad_analog_sticks_threshold);
    EXPECT_EQ(config.keyboard_controls.gamepad_analog_buttons_threshold,
              defaults.gamepad_analog_buttons_threshold);
    EXPECT_EQ(config.keyboard_controls.key_left.primary, -8); // the mouse wheel is a binding
    const std::string log = TakeLog();
    for (const char* key : {"key_up.primary=", "key_down.secondary=", "gamepad_analog_sticks_threshold=",
                            "gamepad_analog_buttons_threshold="}) {
        // The refusal names the file, though the bindings are a record of their own inside it.
        EXPECT_NE(log.find(std::string("??USR/config.xml: ") + key), std::string::npos) << key << "\n" << log;
    }
    // The nested record has to be told which file it is read from; without that its refusals could
    // not name one.
    EXPECT_EQ(log.find("(unnamed file)"), std::string::npos) << log;
    ASSERT_TRUE(SaveUserConfig(config));
    // The whole text is searched, so the refused key code may not come back under any attribute.
    EXPECT_EQ(ReadFile("save_shared/config.xml").find("99999"), std::string::npos);
}
