// The gun-actions tool: its options, the spawn table it exports, the script it imports into, the to-do
// list and the placeholder icons.

#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/gun_actions_import.h"
#include "debug/tools/gun_actions_tool.h"
#include "gameplay_utils/contexts/item_context.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <filesystem>
#include <functional>
#include <gtest/gtest.h>

namespace {

// The two lists are comma-separated texts paired by position: "0,2" with "1,0.5" means 1 at level
// 0 and 0.5 at level 2.
ConfigGunActionInfo Action(const std::string& id, const std::string& levels, const std::string& probabilities)
{
    ConfigGunActionInfo action;
    action.action_id = id;
    action.action_spawn_level = levels;
    action.action_spawn_probability = probabilities;
    return action;
}

// Only text ended by a newline becomes a line; a rest after the last newline is dropped. A line
// count taken from this therefore also shows that the last line was ended.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    size_t start = 0;
    for (size_t end = text.find('\n'); end != std::string::npos; end = text.find('\n', start)) {
        lines.push_back(text.substr(start, end - start));
        start = end + 1;
    }
    return lines;
}

using GunActionsToolLog = LogCapture;

} // namespace

TEST(GunActionsTool, OptionValueSkipsMissingAndDashValues)
{
    struct Case
    {
        std::vector<std::string> args;
        std::string expected;
    };
    // An argument is compared trimmed but case-sensitively. What follows is no value when it is
    // empty or starts with a dash, as "-e" does; the search then goes on, so the second
    // "-normalize" in the fourth row supplies "1". With nothing found the default "0" comes back.
    const Case cases[] = {
        {{"-normalize", "1"}, "1"},
        {{" -normalize\t", "1"}, "1"},
        {{"-normalize", "-e", "x.csv"}, "0"},
        {{"-normalize", "", "-normalize", "1"}, "1"},
        {{"-normalize"}, "0"},
        {{"-Normalize", "1"}, "0"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(GunToolOptionValue("-normalize", c.args, "0"), c.expected) << c.args.size();
    }
}

TEST_F(GunActionsToolLog, WithoutAJobLogsTheFiveUsageLines)
{
    EXPECT_EQ(GunActionsTool({"-gun_actions"}), 0);
    const std::vector<std::string> lines = Lines(TakeLog());
    ASSERT_EQ(lines.size(), 5u);
    EXPECT_EQ(lines[0], "Usage: ");
    EXPECT_NE(lines[1].find("-e gun_actions.csv -normalize 1\t// export"), std::string::npos);
    EXPECT_NE(lines[3].find("-update_todo docs/gun_actions_todo.md\t\t// creates missing icons"),
              std::string::npos);
}

TEST(GunActionsTool, ExportHeaderIs165CharactersOfRightAlignedCells)
{
    const std::string header = GunActionsCsvHeader();
    // The id cell is 24 characters and a semicolon, and the 20 levels 0 to 19 take 7 characters
    // each: 25 + 20 * 7 = 165.
    EXPECT_EQ(header.size(), 165u);
    EXPECT_EQ(header.substr(0, 32), std::string(22, ' ') + "ID;     0;");
    EXPECT_EQ(header.substr(header.size() - 7), "    19;");
}

TEST(GunActionsTool, ExportWritesEachProbabilityUnderItsAscendingLevel)
{
    const std::string long_id(30, 'X');
    const std::vector<ConfigGunActionInfo> actions = {
        Action("BOLT", "0,2", "1,0.5"),
        Action("BACKWARDS", "3,1", "0.7,0.2"),
        Action(long_id, "19,20", "4,5"),
    };
    const std::vector<std::string> lines = Lines(GunActionsCsvText(actions, false));
    ASSERT_EQ(lines.size(), 4u);
    // Unlike the header, a row pads only the id, to 24 characters. The cells for levels 0 to 2 and
    // 17 empty ones make up the 20 columns.
    EXPECT_EQ(lines[1], std::string(20, ' ') + "BOLT;1;;0.5;" + std::string(17, ';'));
    // The level after a higher one never shows: the walk does not go back.
    EXPECT_EQ(lines[2], std::string(15, ' ') + "BACKWARDS;;;;0.7;" + std::string(16, ';'));
    // A long id is written whole; level 20 has no column.
    EXPECT_EQ(lines[3], long_id + ";" + std::string(19, ';') + "4;");
}

// A negative weight is refused as the spawn table refuses it: it takes no share of its level.
TEST(GunActionsTool, NormalisedExportGivesPercentOfTheLevelNegativeWeightsIncludedAndNoShareToARefusedOne)
{
    // Level 0 sums to 4, so 1 and 3 give 25 and 75 percent. At level 1 the weight 1e30 counts as
    // 0, leaving 0.5 - 0.25 = 0.25 and shares of 200 and -100. At level 2 the large weights cancel
    // and leave 1e-40; the row order matters, since in float arithmetic 1e-40 added to 1e6 first
    // would be lost.
    const std::vector<ConfigGunActionInfo> actions = {
        Action("A", "0,1", "1,0.5"),
        Action("B", "0,1", "3,-0.25"),
        Action("C", "1", "1e30"),
        Action("D", "2", "1e6"),
        Action("E", "2", "-1e6"),
        Action("F", "2", "1e-40"),
    };
    const std::vector<std::string> lines = Lines(GunActionsCsvText(actions, true));
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[1].substr(24, 10), ";25;200;;;");
    EXPECT_EQ(lines[2].substr(24, 10), ";75;-100;;");
    EXPECT_EQ(lines[3].substr(24, 10), ";;0;;;;;;;");
    // A sum brought near 0 by a negative weight gives no share past the largest float.
    EXPECT_EQ(lines[4].substr(24, 10), ";;;;;;;;;;");
    EXPECT_EQ(lines[5].substr(24, 10), ";;;;;;;;;;");
    EXPECT_EQ(lines[6].substr(24, 10), ";;;100;;;;");
}

TEST_F(GunActionsToolLog, SumsReportListsOfDifferentLengths)
{
    // A names two levels but one probability: this is logged, its first pair still counts, and
    // level 2 holds B's 2 alone. The result reaches up to the highest level named, with 0 for the
    // unused level 1.
    const std::vector<float> sums =
        SumSpawnProbabilitiesByLevel({Action("A", "0,2", "1"), Action("B", "2", "2")});
    ASSERT_EQ(sums.size(), 3u);
    EXPECT_FLOAT_EQ(sums[0], 1.0f);
    EXPECT_FLOAT_EQ(sums[1], 0.0f);
    EXPECT_FLOAT_EQ(sums[2], 2.0f);
    EXPECT_EQ(TakeLog(), "A - spawn_levels.size() == spawn_probs.size()\n");
}

TEST_F(GunActionsToolLog, TableRowGivesLevelsAndProbabilitiesOfItsFilledCells)
{
    const NamedListRecord table = ParseGunActionsCSV("ID;0;1;2;3;4;\nBOLT;;0.5;;;2;\n", 4);
    // The row is appended to what the strings already hold, with a comma between, so a caller who
    // wants the row alone has to pass empty strings. Empty cells are skipped: BOLT has 0.5 at
    // level 1 and 2 at level 4.
    std::string levels = "7";
    std::string probabilities = "9";
    EXPECT_EQ(WriteGunActionsLua("BOLT", table, levels, probabilities), 1);
    EXPECT_EQ(levels, "7,1,4");
    EXPECT_EQ(probabilities, "9,0.5,2");
    // An id the table lacks is an error line, so that the tool mode ends with a failure.
    const long errors_before = Logger::GetErrorLineCount();
    EXPECT_EQ(WriteGunActionsLua("NONE", table, levels, probabilities), -1);
    EXPECT_EQ(levels, "7,1,4");
    EXPECT_EQ(TakeLog(), "ERROR - WriteGunActionsLua() - Couldn't find action_id: NONE\n");
    EXPECT_EQ(Logger::GetErrorLineCount(), errors_before + 1);
}

TEST_F(GunActionsToolLog, TableDropsCellsBeyondItsWidthAndLineCount)
{
    // The second argument limits the lines, header included, so C's line is the fourth and is
    // dropped. Cell takes the column before the row: Cell(1, 2) is the "3" of B, and a row past
    // the end reads as empty text.
    const NamedListRecord table = ParseGunActionsCSV("ID;0;\nA;1;2;x\nB;3;\nC;4;\n", 3);
    EXPECT_EQ(table.width, 3);
    EXPECT_EQ(table.height, 3);
    EXPECT_EQ(table.Cell(1, 2), "3");
    EXPECT_EQ(table.Cell(0, 3), "");
    EXPECT_EQ(TakeLog(), std::string("LoadGunActionsCSV - too many lines\n") +
                             "LoadGunActionsCSV - too many lines\n" + "LoadGunActionsCSV - too many lines\n" +
                             "LoadGunActionsCSV - too many lines\n");
}

TEST_F(GunActionsToolLog, ImportRewritesOnlyTheSpawnLinesOfEachAction)
{
    const NamedListRecord table =
        ParseGunActionsCSV("ID;0;1;2;\nBOLT;1;;0.5;\nODD;\"]] os.exit() --;;;\n", 5);
    const std::vector<std::string> script = {
        "actions = {",
        "    { id = \"BOLT\", spawn_level = \"0\" },",
        "    {",
        "        id = \"BOLT\",",
        "        spawn_level   = \"9\",",
        "        spawn_probability = \"9\",",
        "        name = \"a = b\",",
        "    },",
        "    {",
        "        id = \"ODD\",",
        "        spawn_probability = \"\",",
        "        id = \"GONE\",",
        "        spawn_level = \"3\",",
        "        id = broken,",
        "    },",
        "}",
    };
    // An id is looked up when its own line is read, which is why "broken," logs an error though no
    // spawn line follows it. The lists start empty for a new id: GONE gets "" and not the level 0
    // of ODD.
    const std::vector<std::string> out = Lines(RewriteGunActionsScript(script, table));
    ASSERT_EQ(out.size(), script.size());
    EXPECT_EQ(out[1], script[1]);
    EXPECT_EQ(out[4], "        spawn_level   = \"0,2\", -- BOLT");
    EXPECT_EQ(out[5], "        spawn_probability = \"1,0.5\", -- BOLT");
    EXPECT_EQ(out[6], script[6]);
    // A cell is text of the Lua string, never code.
    EXPECT_EQ(out[10], "        spawn_probability = \"\\\"]] os.exit() --\", -- ODD");
    EXPECT_EQ(out[12], "        spawn_level = \"\", -- GONE");
    EXPECT_EQ(TakeLog(), std::string("ERROR - WriteGunActionsLua() - Couldn't find action_id: GONE\n") +
                             "Parse error at line:         id = broken,\n" +
                             "ERROR - WriteGunActionsLua() - Couldn't find action_id: broken,\n");
}

TEST(GunActionsTool, LuaStringEscapesQuotesBackslashesAndControlBytes)
{
    EXPECT_EQ(EscapeLuaStringText("0.5"), "0.5");
    // Control bytes become a backslash and three decimal digits, so 10 is written 010. Lua reads
    // up to three digits there, and a shorter form could swallow a digit that follows.
    EXPECT_EQ(EscapeLuaStringText("a\"b\\c\n\x7f"), "a\\\"b\\\\c\\010\\127");
}

TEST(GunActionsTool, TodoEntriesGoBeforeTheFirstOpenItemOnly)
{
    const std::vector<MissingActionIcon> icons = {{"$action_a", "data/a.png"}, {"$action_b", "data/b.png"}};
    std::string out;
    // The entries go in front of the first checklist line, here the ticked "- [x] done", and keep
    // the order of the icons.
    ASSERT_TRUE(InsertMissingIconTodos({"# To do", "", "- [x] done", "- [ ] open"}, icons, out));
    EXPECT_EQ(out, "# To do\n\n- [ ] Missing action icon ($action_a) for file data/a.png\n"
                   "- [ ] Missing action icon ($action_b) for file data/b.png\n- [x] done\n- [ ] open\n");
    // Without a checklist line there is no place to insert at, and the result is false.
    EXPECT_FALSE(InsertMissingIconTodos({"# To do", "nothing open"}, icons, out));
    EXPECT_FALSE(InsertMissingIconTodos({}, icons, out));
}

TEST_F(GunActionsToolLog, PlaceholderIconsAreWrittenOnlyUnderData)
{
    ScratchWorkingFolder folder("gun_action_icons");
    // The folder is made here because WritePlaceholderIcon creates none: the call into
    // data/no_such_folder below fails for that reason.
    std::filesystem::create_directories(folder.Root() / "data/ui_gfx");
    EXPECT_TRUE(WritePlaceholderIcon({"$x", "data/ui_gfx/x.png"}));
    EXPECT_TRUE(std::filesystem::exists(folder.Root() / "data/ui_gfx/x.png"));
    // The first path begins with data/ but leaves it again, so the prefix alone does not decide. A
    // backslash is refused as well.
    for (const char* refused : {"data/../outside.png", "outside.png", "/tmp/outside.png", "data\\x.png"}) {
        EXPECT_FALSE(WritePlaceholderIcon({"$x", refused})) << refused;
    }
    EXPECT_FALSE(std::filesystem::exists(folder.Root() / "outside.png"));
    EXPECT_FALSE(WritePlaceholderIcon({"$x", "data/no_such_folder/x.png"}));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Missing icon - refused data/../outside.png: icons are written only under data/"),
              std::string::npos);
    EXPECT_NE(log.find("Missing icon - could not write data/no_such_folder/x.png"), std::string::npos);
}

// A place's pick adds the world seed to the offset, as a chest's draw does.
TEST(GunActionsTool, ThePickOfAPlaceAddsTheWorldSeedToTheOffset)
{
    ClearActionSpawnTable();
    ActionSpawnTable& table = GetActionSpawnTable();
    // The table is filled by hand, so the total has to match the weights of its single level: 1 +
    // 1 = 2.
    table.levels = {{{"LIGHT", -1, 0, 0, 1.0f, ""}, {"HEAVY", -1, 0, 0, 1.0f, ""}}};
    table.totals = {2.0f};
    // The seed function is shared state of the item context. The copy is put back at the end,
    // which a failed EXPECT does not skip.
    std::function<uint32_t()>& world_seed = GetItemContext().world_seed;
    const std::function<uint32_t()> kept = world_seed;
    int moved = 0;
    // With two equally weighted actions, both seeds can give the same one at a given place. So 64
    // places are tried, and at least one has to differ.
    for (int i = 0; i < 64; ++i) {
        const float x = static_cast<float>(i * 97 - 3000);
        const float y = static_cast<float>(i * 31);
        world_seed = [] { return 0u; };
        const std::string unseeded = PickRandomActionId(x, y, 0, 2);
        const std::string offset_by_the_seed = PickRandomActionId(x, y, 0, 2 + 40);
        world_seed = [] { return 40u; };
        const std::string seeded = PickRandomActionId(x, y, 0, 2);
        EXPECT_EQ(seeded, offset_by_the_seed) << i;
        EXPECT_FALSE(seeded.empty()) << i;
        moved += seeded != unseeded ? 1 : 0;
    }
    EXPECT_GT(moved, 0) << "the world seed changes what some places give";
    EXPECT_EQ(PickRandomActionId(0.0f, 0.0f, 3, 0), "") << "a level beyond the table";
    world_seed = kept;
    ClearActionSpawnTable();
}

TEST_F(GunActionsToolLog, AMissingToDoListIsNotedOnTheGeneralLogAndFailsTheJob)
{
    ScratchWorkingFolder folder("gun_action_todo");
    // The counter may already hold errors from earlier tests, so only the difference counts. Here
    // it stays 0: the missing list is a plain log line, and the false result reports the failure.
    const long errors_before = Logger::GetErrorLineCount();
    EXPECT_FALSE(GenerateMissingActionIcons(false, true, "docs/none.md"));
    EXPECT_EQ(TakeLog(), "Unable to open txt-file: docs/none.md\n");
    EXPECT_EQ(Logger::GetErrorLineCount(), errors_before);
}
