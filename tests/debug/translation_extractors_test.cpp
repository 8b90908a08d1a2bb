// The translation extractors' rows and rewritten text.

#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/translation_extractors.h"

#include <cstdio>
#include <gtest/gtest.h>

// The key of a row is the prefix followed by the id in lower case, so LIGHT_BULLET gives
// action_light_bullet for the name and actiondesc_light_bullet for the description.
TEST(TranslationExtractors, EachEntryGivesTwoRowsKeyedByPrefixAndLowerCaseId)
{
    const std::vector<std::string> lines = {
        "actions = {",
        "  {",
        "    id          = \"LIGHT_BULLET\",",
        "    name \t\t= \"Spark bolt\", -- shown on the card",
        "    description = \"A weak but quick bolt\",",
        "    mana = 5,",
        "  },",
    };
    const TranslationExtract extract =
        ExtractTranslations(lines, NameDescriptionMarkers(), "action_", "actiondesc_");
    EXPECT_EQ(extract.rows, "action_light_bullet,\"Spark bolt\",,,,,,\n"
                            "actiondesc_light_bullet,\"A weak but quick bolt\",,,,,,\n");
    // Just the quoted value gives way to $ and its key: the odd spacing before the equals sign,
    // the trailing comma and the remark after it must survive, and the last line ends in a newline
    // too.
    EXPECT_EQ(extract.text, "actions = {\n  {\n    id          = \"LIGHT_BULLET\",\n"
                            "    name \t\t= \"$action_light_bullet\", -- shown on the card\n"
                            "    description = \"$actiondesc_light_bullet\",\n    mana = 5,\n  },\n");
}

TEST(TranslationExtractors, XmlNamesTakeOneKeyEachAndOtherLinesPassThrough)
{
    const std::vector<std::string> lines = {
        "<Entity\tname=\"Crate\" >",
        "  <ItemComponent ui_name=\"Wooden crate\" />",
        "<Entity\tname=\"Barrel\" ui_name=\"Oil barrel\" />",
        "  <Other ui_name=\"After\" />",
    };
    const TranslationExtract extract = ExtractTranslations(lines, XmlUiNameMarkers(), "item_", "");
    EXPECT_EQ(extract.rows, "item_crate,\"Wooden crate\",,,,,,\nitem_barrel,\"After\",,,,,,\n");
    // The id of the third line is taken; its ui_name waits for a later line, which brings one.
    EXPECT_EQ(extract.text,
              "<Entity\tname=\"Crate\" >\n  <ItemComponent ui_name=\"$item_crate\" />\n"
              "<Entity\tname=\"Barrel\" ui_name=\"Oil barrel\" />\n  <Other ui_name=\"$item_barrel\" />\n");
}

TEST(TranslationExtractors, ActionLevelSharesOfALevelAddUpTo100)
{
    ActionSpawnTable& table = GetActionSpawnTable();
    // Ten levels, so that level 9 exists and stays empty for the last check.
    table.levels.assign(10, {});
    table.totals.assign(10, 0.0f);
    table.levels[1] = {ActionSpawnEntry{"BOLT", -1, 0, 1, 1.0f, ""},
                       ActionSpawnEntry{"BOMB", -1, 0, 1, 3.0f, ""}};
    // The total has to match the sum of the weights, 1 + 3; BOMB's expected share is then 3 / 4,
    // or 75%.
    table.totals[1] = 4.0f;
    const std::string dump = PrintActionLevelDistribution(7, 4000);
    // The table is shared by the whole process, so it is emptied before the first assertion that
    // could end the test early.
    ClearActionSpawnTable();

    const size_t level1 = dump.find("LEVEL: 1\n");
    // Has to stop the test on failure, since level1 is used as an offset into the dump next.
    ASSERT_NE(level1, std::string::npos) << dump;
    double bolt = 0.0;
    double bomb = 0.0;
    ASSERT_EQ(std::sscanf(dump.c_str() + level1, "LEVEL: 1\nBOLT: %lf%%\nBOMB: %lf%%\n", &bolt, &bomb), 2)
        << dump;
    // The sum allows for rounding alone, while the single share comes from random draws and gets 5
    // points of slack.
    EXPECT_NEAR(bolt + bomb, 100.0, 1e-9);
    EXPECT_NEAR(bomb, 75.0, 5.0);
    // A level without actions: every draw fails, and the empty name takes the whole level.
    EXPECT_NE(dump.find("LEVEL: 9\n: 100%\n" + std::string(45, '-') + "\n"), std::string::npos) << dump;
}
