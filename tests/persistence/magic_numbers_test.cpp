// The tunables: load order over the three files, the enciphered save copy (checked with openssl),
// hot reload, lookup by name and the tunables that lower libraries read.

#include "gameplay_utils/queries/entity_queries.h"
#include "grid/particles/grid_particles.h"
#include "persistence/magic_numbers.h"
#include "persistence/magic_numbers_table.h"
#include "persistence_fixture.h"
#include "procedural_utils/worldgen_tunables.h"
#include "xml_tree.h"

#include <cstdio>
#include <gtest/gtest.h>
#include <set>
#include <zlib.h>

namespace {

// Every row of the table is one attribute of a written file.
#define TOLVEK_COUNT_ROW(TYPE, NAME, VALUE, WHERE) +1
// Each row of the table expands to +1, so the sum is the number of rows and follows the table when
// a tunable is added or removed.
constexpr int kTunableCount = 0 TOLVEK_MAGIC_NUMBERS(TOLVEK_COUNT_ROW);
#undef TOLVEK_COUNT_ROW

using Tunables = PersistenceFixture;

constexpr const char* kSaveCopy = "save00/magic_numbers.vadiriruv";

// What openssl makes of the file with the tunables' key and counter block; empty when it cannot run.
std::string DecipherWithOpenssl(const std::filesystem::path& file)
{
    // An outside tool does the deciphering, so an error shared by the program's own save and load
    // cannot cancel itself out. Error output is dropped, which leaves an empty result as the sign
    // of failure.
    const std::string command = "openssl enc -d -aes-128-ctr -K 416d6265724c616e7465726e73466c69 "
                                "-iv 536c65657079466f7865734375726c55 -in '" +
                                file.string() + "' 2>/dev/null";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) {
        return {};
    }
    std::string text;
    char buffer[4096];
    size_t read = 0;
    while ((read = std::fread(buffer, 1, sizeof(buffer), pipe)) > 0) {
        // Appends by length because the deciphered data begins with a binary checksum that may
        // contain zero bytes.
        text.append(buffer, read);
    }
    ::pclose(pipe);
    return text;
}

// Two writes in quick succession can end up with the same time stamp, and the change would then go
// unnoticed. Moving the time five seconds ahead makes the file newer for certain. The file must
// exist already.
void MakeFileNewer(const std::filesystem::path& file)
{
    std::filesystem::last_write_time(file, std::filesystem::last_write_time(file) + std::chrono::seconds(5));
}

} // namespace

TEST_F(Tunables, SavedCopyDeciphersWithOpensslToEveryKey)
{
    WriteFile("data/magic_numbers.xml", "<MagicNumbers VIRTUAL_RESOLUTION_X=\"640\" >\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    tunables.Load();
    ASSERT_TRUE(tunables.Save());
    ASSERT_TRUE(Exists(kSaveCopy));

    const std::string plain = DecipherWithOpenssl(Path(kSaveCopy));
    // Skips only when there is no output and openssl itself cannot be started. If the tool works
    // but the output is empty, the test goes on and fails.
    if (plain.empty() && std::system("openssl version >/dev/null 2>&1") != 0) {
        GTEST_SKIP() << "openssl is not installed";
    }
    // Counter mode adds no padding, so the plain data is as long as the file.
    EXPECT_EQ(plain.size(), ReadFile(kSaveCopy).size());
    // The marker and the CRC-32 of the text, little-endian, before the text.
    ASSERT_GT(plain.size(), 8u);
    EXPECT_EQ(plain.substr(0, 4), "TVk1");
    // Four bytes of marker and four of checksum come first, so the text starts at offset 8.
    const std::string text = plain.substr(8);
    const uLong crc = crc32(0L, reinterpret_cast<const Bytef*>(text.data()), static_cast<uInt>(text.size()));
    for (int i = 0; i < 4; ++i) {
        // Byte i of the checksum is the value shifted right by 8 * i bits, the lowest byte first.
        EXPECT_EQ(static_cast<unsigned char>(plain[4 + i]), (crc >> (8 * i)) & 0xFF) << i;
    }
    const XmlTree root = ParseXmlText(text);
    ASSERT_NE(root, nullptr) << plain.substr(0, 200);
    EXPECT_EQ(root->GetName(), "MagicNumbers");
    // The save writes every tunable, including those that no file mentioned: the width 640 comes
    // from the data file, the height 242 is the built-in value.
    EXPECT_EQ(root->GetAttributeCount(), kTunableCount);
    EXPECT_EQ(AttributeText(root.get(), "VIRTUAL_RESOLUTION_X"), "640");
    EXPECT_EQ(AttributeText(root.get(), "VIRTUAL_RESOLUTION_Y"), "242");
    EXPECT_EQ(AttributeText(root.get(), "PLAYER_KICK_FORCE"), "50");
    // This colour is above 2147483647, so it has to be written as an unsigned number.
    EXPECT_EQ(AttributeText(root.get(), "EXPLOSION_FACTORY_GORE_FX_BLOOD_STAIN_COLOR"), "4286055685");
    EXPECT_EQ(AttributeText(root.get(), "REPORT_DAMAGE_FONT"), "data/fonts/terminal_font.xml");
    EXPECT_EQ(AttributeText(root.get(), "DEBUG_KEYS_ENABLED"), "1");
    EXPECT_EQ(text.find("<MagicNumbers \n  ANIMALAI_FLYING_OFFSET_Y=\"16\" \n"), 0u);
}

TEST_F(Tunables, TouchingAFileReloadsEveryFileAtTheNextPoll)
{
    WriteFile("data/magic_numbers.xml", "<MagicNumbers VIRTUAL_RESOLUTION_X=\"640\" >\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    tunables.Load();
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 640);
    TakeLog();

    WriteFile("data/magic_numbers.xml", "<MagicNumbers VIRTUAL_RESOLUTION_X=\"800\" >\n</MagicNumbers>\n");
    // The second write alone might carry the same time stamp as the first.
    MakeFileNewer(Path("data/magic_numbers.xml"));
    for (int frame = 0; frame < 60; ++frame) {
        // Update adds up the frame times and looks at the files once the sum passes 1.01 s. After
        // 60 frames it is about 1.0, after the 61st about 1.017.
        tunables.Update(1.0f / 60.0f);
    }
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 640) << "60 frames make 1.0 s, not above 1.01 s";
    tunables.Update(1.0f / 60.0f);
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 800);
    const std::string log = TakeLog();
    // One changed file is enough to read all three again in load order. Reading just the changed
    // one could override values that a later file is meant to decide.
    EXPECT_NE(log.find("MagicNumbers (data/magic_numbers.xml) reload\n"
                       "Loading MagicNumbers (??SAV/magic_numbers.vadiriruv)\n"
                       "Loading MagicNumbers (data/magic_numbers.xml)\n"
                       "Loading MagicNumbers (data/magic_numbers_disable_debug.xml)\n"),
              std::string::npos)
        << log;
}

TEST_F(Tunables, LaterFilesWinAndTheSaveCopySuppliesTheRest)
{
    MagicNumbersImpl tunables;
    PLAYER_KICK_FORCE = 70.0f;
    VIRTUAL_RESOLUTION_X = 111;
    ASSERT_TRUE(tunables.Save());
    // The variables are set back after the save, so the 70 found after loading can only have come
    // from the save copy.
    PLAYER_KICK_FORCE = 50.0f;
    VIRTUAL_RESOLUTION_X = 427;
    WriteFile("data/magic_numbers.xml",
              "<MagicNumbers VIRTUAL_RESOLUTION_X=\"640\" DEBUG_KEYS_ENABLED=\"1\" >\n</MagicNumbers>\n");
    WriteFile("data/magic_numbers_disable_debug.xml", "<X DEBUG_KEYS_ENABLED=\"0\" >\n</X>\n");
    tunables.Load();
    // The save copy says 111 and the data file, read after it, says 640. For DEBUG_KEYS_ENABLED
    // the third file's 0 likewise beats the second file's 1.
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 640);
    EXPECT_FLOAT_EQ(PLAYER_KICK_FORCE, 70.0f);
    EXPECT_FALSE(DEBUG_KEYS_ENABLED);
}

TEST_F(Tunables, PlainFirstFileIsReadFirstAndWrittenBackPlain)
{
    WriteFile("mine.xml", "<MagicNumbers GUI_HP_MULTIPLIER=\"10\" >\n</MagicNumbers>\n");
    WriteFile("data/magic_numbers.xml", "<MagicNumbers UI_BARS_SCALE=\"2\" >\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    // Slot 0 is both the first file read and the one that Save writes. Its name lacks the
    // enciphered extension, so it stays plain text.
    tunables.SetFile(0, "mine.xml");
    tunables.Load();
    ASSERT_TRUE(tunables.Save());
    const XmlTree saved = ParseXmlText(ReadFile("mine.xml"));
    ASSERT_NE(saved, nullptr);
    EXPECT_EQ(saved->GetAttributeCount(), kTunableCount);
    // The saved file holds the merged state: 10 from the first file and 2 from the second.
    EXPECT_EQ(AttributeText(saved.get(), "GUI_HP_MULTIPLIER"), "10");
    EXPECT_EQ(AttributeText(saved.get(), "UI_BARS_SCALE"), "2");
    // The gameplay text follows the tunable.
    EXPECT_EQ(FormatGuiHpDelta(0.1f), "+1");
    // With slot 0 renamed, nothing is written to the usual save copy.
    EXPECT_FALSE(Exists(kSaveCopy));
}

TEST_F(Tunables, ExtensionDecidesTheCipherOnlyForTheFirstFile)
{
    MagicNumbersImpl writer;
    // The extension is in capitals here and still selects the cipher, so the comparison ignores
    // case.
    writer.SetFile(0, "??SAV/upper.VADIRIRUV");
    UI_BARS_SCALE = 3.0f;
    ASSERT_TRUE(writer.Save());
    EXPECT_EQ(ParseXmlText(ReadFile("save00/upper.VADIRIRUV")), nullptr) << "enciphered";
    // Set back so that the 3 expected below has to come from the file.
    UI_BARS_SCALE = 1.0f;

    WriteFile("plain.vadiriruv", "<MagicNumbers UI_BARS_POS_X=\"7\" >\n</MagicNumbers>\n");
    MagicNumbersImpl reader;
    reader.SetFile(0, "??SAV/upper.VADIRIRUV");
    // In any slot but the first the same extension means nothing, and the file is read as plain
    // text.
    reader.SetFile(1, "plain.vadiriruv");
    // Setting slot 4 stretches the list of three to five and leaves slot 3 empty. Load reports the
    // empty name and carries on with the others.
    reader.SetFile(4, "data/missing.xml");
    ASSERT_EQ(reader.GetFiles().size(), 5u);
    EXPECT_EQ(reader.GetFiles()[3], "");
    reader.Load();
    EXPECT_FLOAT_EQ(UI_BARS_SCALE, 3.0f);
    EXPECT_FLOAT_EQ(UI_BARS_POS_X, 7.0f);
    EXPECT_NE(TakeLog().find("empty file name"), std::string::npos);
}

TEST_F(Tunables, BadInputIsTreatedAsAbsentOrKeepsTheKey)
{
    // A save copy enciphered with other phrases, one cut short, then a data file with bad values.
    WriteFile(kSaveCopy, "<MagicNumbers UI_BARS_SCALE=\"9\" >\n</MagicNumbers>\n");
    // Unreadable values leave their variables as they were and the unknown key is ignored, while
    // UI_BARS_POS_Y between them is still read.
    WriteFile("data/magic_numbers.xml",
              "<MagicNumbers VIRTUAL_RESOLUTION_X=\"lots\" UI_BARS_POS_Y=\"4\" NOT_A_KEY=\"1\" "
              "GAME_LOG_ENABLED=\"maybe\" >\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    tunables.Load();
    // The save copy is plain text where cipher is expected, so its 9 is not taken and the value
    // stays at 1.
    EXPECT_FLOAT_EQ(UI_BARS_SCALE, 1.0f);
    EXPECT_EQ(VIRTUAL_RESOLUTION_X, 427);
    EXPECT_TRUE(GAME_LOG_ENABLED);
    EXPECT_FLOAT_EQ(UI_BARS_POS_Y, 4.0f);
    EXPECT_NE(TakeLog().find("enciphered with other pass phrases"), std::string::npos);
}

TEST_F(Tunables, SwitchedOffSaveKeepsThePreviousCopy)
{
    MagicNumbersImpl tunables;
    // The first save makes the copy whose bytes must outlast the refused one.
    ASSERT_TRUE(tunables.Save());
    const std::string before = ReadFile(kSaveCopy);
    _DEBUG_DONT_SAVE_MAGIC_NUMBERS = true;
    UI_BARS_SCALE = 5.0f;
    // False here means that nothing was written, and UI_BARS_SCALE was changed beforehand so that
    // a write would alter the file.
    EXPECT_FALSE(tunables.Save());
    EXPECT_EQ(ReadFile(kSaveCopy), before);
}

TEST_F(Tunables, LookupByExactNameOnly)
{
    EXPECT_EQ(GetMagicNumberValue("GUI_HP_MULTIPLIER").ToString(), "25");
    // The value keeps its type: it can be fetched as a float and is not merely the text "25".
    EXPECT_NE(GetMagicNumberValue("GUI_HP_MULTIPLIER").TryGet<float>(), nullptr);
    EXPECT_EQ(GetMagicNumberValue("BIOME_MAP").ToString(), "data/biome_impl/biome_map.png");
    // Names are compared with their case, and an unknown or empty name gives an empty value.
    EXPECT_TRUE(GetMagicNumberValue("gui_hp_multiplier").IsEmpty());
    EXPECT_TRUE(GetMagicNumberValue("").IsEmpty());
    DEBUG_PRINT_COMPONENT_UPDATOR_ORDER = true;
    // The lookup reads the variable at the time of the call, and a true switch prints as "1".
    EXPECT_EQ(GetMagicNumberValue("DEBUG_PRINT_COMPONENT_UPDATOR_ORDER").ToString(), "1");
}

TEST_F(Tunables, ShippedDataLoadsAndSwitchesTheDebugKeysOff)
{
    for (const char* file : {"magic_numbers.xml", "magic_numbers_disable_debug.xml"}) {
        std::filesystem::create_directories(Path("data"));
        std::filesystem::copy_file(RepositoryFile(std::string("data/") + file), Path("data") / file);
    }
    MagicNumbersImpl tunables;
    // Every switch on first: what the files leave on stays on.
    const XmlTree names = ParseXmlText("<X >\n</X>\n");
    // This node is built just to list the tunables' names, so that a switch added to the table is
    // covered without touching the test.
    kuvo::CXmlNode* all = XmlCreateNode(tunables, "MagicNumbers");
    for (int i = 0; i < all->GetAttributeCount(); ++i) {
        const std::string name = all->GetAttributeName(i);
        // Finding the prefix at position 0 means the name starts with it, and the bool test leaves
        // out numeric tunables with such a name.
        if (name.rfind("DEBUG_", 0) == 0 && GetMagicNumberValue(name).TryGet<bool>() != nullptr) {
            names->AddAttribute(name, kuvo::CAnyValue(true));
        }
    }
    kuvo::CXmlNode::FreeNode(all);
    // Guards the loop at the end, which would pass without checking anything if no names had been
    // collected.
    ASSERT_GT(names->GetAttributeCount(), 20);
    ReadXmlNodeInto(names.get(), tunables);
    ASSERT_TRUE(DEBUG_KEYS_ENABLED);
    tunables.Load();
    // Four keys named like debug aids are switches of the game itself and stay on.
    const std::set<std::string> kept = {"DEBUG_USE_PRELOAD", "DEBUG_ENABLE_AUTOSAVE", "DEBUG_LOG_STD_COUT",
                                        "DEBUG_THREADED_WORLD_CREATION"};
    for (int i = 0; i < names->GetAttributeCount(); ++i) {
        const std::string name = names->GetAttributeName(i);
        EXPECT_EQ(GetMagicNumberValue(name).ToString(), kept.count(name) != 0 ? "1" : "0") << name;
    }
    // The shortened word matches both "Error" and "error".
    EXPECT_EQ(TakeLog().find("rror"), std::string::npos);
}

TEST_F(Tunables, WorldGenerationReadsTheLoadedValues)
{
    WriteFile("data/magic_numbers.xml",
              "<MagicNumbers BIOME_USE_BIG_WANG=\"0\" BIOME_MAP=\"data/other_map.png\" "
              "BIOME_PATH_FIND_HEIGHT_LIMIT=\"64\" DEBUG_PIXEL_SCENES=\"1\" DEBUG_TREES=\"1\" "
              ">\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    tunables.Load();
    // World generation reads its tunables from this struct, so the test looks there to see that
    // Load reaches it.
    worldgen::WorldgenTunables& worldgen = worldgen::GetWorldgenTunables();
    EXPECT_TRUE(worldgen.DEBUG_PIXEL_SCENES);
    EXPECT_TRUE(worldgen.DEBUG_TREES);
    // The struct is handed out by reference and shared, so the two switches are turned off again
    // once they have been checked.
    worldgen.DEBUG_PIXEL_SCENES = false;
    worldgen.DEBUG_TREES = false;
    EXPECT_FALSE(worldgen.BIOME_USE_BIG_WANG);
    EXPECT_EQ(worldgen.BIOME_MAP, "data/other_map.png");
    EXPECT_EQ(worldgen.BIOME_PATH_FIND_HEIGHT_LIMIT, 64);
    // The lookup by name agrees with the struct, so both views show the same loaded value.
    EXPECT_EQ(GetMagicNumberValue("BIOME_PATH_FIND_HEIGHT_LIMIT").ToString(), "64");
}

TEST_F(Tunables, FireSparksDrawWithTheLoadedAlphas)
{
    // 0.25 and 0.75 are exact in binary floating point, so the loaded floats can be compared with
    // plain equality.
    WriteFile("data/magic_numbers.xml",
              "<MagicNumbers RENDER_FIRE_SHARP_ALPHA=\"0.25\" RENDER_FIRE_GLOW_ALPHA=\"0.75\" "
              "RENDER_FIRE_LIFETIME_MIN=\"5\" >\n</MagicNumbers>\n");
    MagicNumbersImpl tunables;
    tunables.Load();
    // The sparks read these variables; no compiled-in copy may stand in for them.
    EXPECT_EQ(RENDER_FIRE_SHARP_ALPHA, 0.25f);
    EXPECT_EQ(RENDER_FIRE_GLOW_ALPHA, 0.75f);
    EXPECT_EQ(RENDER_FIRE_LIFETIME_MIN, 5);
}
