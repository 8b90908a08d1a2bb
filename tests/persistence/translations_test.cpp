// The translation table: the CSV rules, the main and developers' files, the language files, lookups
// with fallback and parameters, and the shipped data.

#include "persistence/magic_numbers.h"
#include "persistence/translations.h"
#include "persistence_fixture.h"
#include "support/real_tools.h"

#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>

namespace {

using Translations = PersistenceFixture;

} // namespace

TEST(TranslationCsv, SplitsLinesByTheFileRules)
{
    struct Case
    {
        const char* line;
        std::vector<std::string> fields;
    };
    // A comma at the end yields one more, empty field, while an empty line yields no field at all.
    // A quote is special only as the first character of a field: a"b keeps it, "c"d reads as cd
    // because text after the closing quote is added on, and an unclosed "e runs to the end of the
    // line.
    const Case cases[] = {
        {"key,hello,world,", {"key", "hello", "world", ""}},
        {"key,hello,world", {"key", "hello", "world"}},         // the last text needs no comma
        {"key,\"one, two\",x,", {"key", "one, two", "x", ""}},  // quoted comma; one character
        {"key,\"say \"\"hi\"\"\",", {"key", "say \"hi\"", ""}}, // a doubled quote is one
        {"key,,ab,", {"key", "", "ab", ""}},
        {"infinity_symbol,~,", {"infinity_symbol", "~", ""}},
        {"k,a\"b,\"c\"d,\"e", {"k", "a\"b", "cd", "e"}}, // quotes inside, after and unclosed
        {"", {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(SplitTranslationCsvLine(c.line), c.fields);
    }
}

// Every line of the shipped table and of a table of awkward fields splits as Python's csv splits it.
TEST_F(Translations, EveryFieldReadsAsPythonsCsvReadsIt)
{
    // Python is the reference here, so the test is skipped on a machine without it.
    REAL_TOOL_OR_SKIP("python3");
    WriteFile("awkward.csv", "key,en,,\n"
                             "one,~,\n"
                             "quoted,\"a, b\",\"\",\n"
                             "doubled,\"say \"\"hi\"\"\",x,\n"
                             "inner,a\"b\"c,\"d\"e,\n"
                             "no_comma,last\n"
                             "spaces, lead ,trail ,\n");
    const std::string shipped = RepositoryFile("data/translations/common.csv").string();
    for (const std::string& file : {Path("awkward.csv").string(), shipped}) {
        SCOPED_TRACE(file);
        // Each row as its fields in hexadecimal, so that no character of a field can confuse the reading.
        const std::string python =
            real_tools::Output("python3 -c \"import csv,sys\n"
                               "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                               "  print(' '.join(f.encode().hex() + '.' for f in row))\" '" +
                               file + "'");
        std::string ours;
        std::ifstream in(file, std::ios::binary);
        // Our side works line by line, so a quoted field that held a line break would split
        // differently from Python's and fail the comparison.
        for (std::string line; std::getline(in, line);) {
            std::string row;
            for (const std::string& field : SplitTranslationCsvLine(line)) {
                static const char kHex[] = "0123456789abcdef";
                row += row.empty() ? "" : " ";
                // Unsigned, because the bytes of UTF-8 text above 127 could otherwise be negative
                // and index outside the digits.
                for (unsigned char c : field) {
                    row += kHex[c >> 4];
                    row += kHex[c & 15];
                }
                // The dot closes each field, so an empty one still shows: "one,~," becomes
                // "6f6e65. 7e. .".
                row += '.';
            }
            ours += row + "\n";
        }
        // Without output from Python there is nothing to compare with; this tells a failed run
        // apart from a real difference.
        EXPECT_FALSE(python.empty());
        EXPECT_EQ(ours, python);
    }
    // The shipped sign for endless charges is one character.
    std::filesystem::create_directories(Path("data/translations"));
    // The table is loaded by a path relative to the working folder, so the shipped file has to be
    // copied there first.
    std::filesystem::copy_file(shipped, Path("data/translations/common.csv"));
    TranslationTable table;
    table.LoadTranslations();
    EXPECT_EQ(table.TranslateKey("$infinity_symbol"), "~");
}

TEST_F(Translations, LoadsBothFilesTheLanguagesAndLooksUpWithFallback)
{
    // The header names the languages en and fi. The rows hold one case each: a text missing in fi,
    // a written-out \n, a key used twice, and a row after an empty line.
    WriteFile("data/translations/common.csv", "key,en,fi,,\n"
                                              "menuoptions_language,Language,Kieli,\n"
                                              "only_en,English only,,\n"
                                              "two_lines,first\\nsecond,yksi\\nkaksi,\n"
                                              "menuoptions_language,Language again,Kieli taas,\n"
                                              "\n"
                                              "after_gap,lost,lost,\n");
    WriteFile("data/translations/common_dev.csv", "key,en,,\n"
                                                  "only_en,Replaced,\n"
                                                  "dev_key,Developers,\n");
    WriteFile("data/translations/en.xml",
              "<Language name=\"English\" fonts_pixel_font=\"1\" fonts_dpi=\"oops\" >\n"
              "</Language>\n");
    TranslationTable table;
    table.LoadTranslations();

    ASSERT_EQ(table.GetLanguages().size(), 2u);
    EXPECT_EQ(table.GetLanguages()[0].name, "English");
    EXPECT_TRUE(table.GetLanguages()[0].fonts_pixel_font);
    // "oops" does not convert, so the default of 1 stays while the attributes before it are kept.
    EXPECT_FLOAT_EQ(table.GetLanguages()[0].fonts_dpi, 1.0f);
    EXPECT_EQ(table.GetLanguages()[1].id, "fi");
    EXPECT_EQ(table.TranslateKey("$menuoptions_language"), "Language again");
    // A backslash and an n in the file become a real line break.
    EXPECT_EQ(table.TranslateKey("$two_lines"), "first\nsecond");
    // The empty line ends the reading of the table, so this key is never seen and is treated as
    // unknown.
    EXPECT_EQ(table.TranslateKey("$after_gap"), "");
    // The developers' file replaces a row in place and puts a new key on the next free row.
    EXPECT_EQ(table.TranslateKey("$only_en"), "Replaced");
    EXPECT_EQ(table.TranslateKey("$dev_key"), "Developers");
    // The replaced row adds nothing here, and the new key from the developers' file adds one row.
    EXPECT_EQ(table.GetLanguages()[0].texts.size(), 5u);

    table.SelectLanguage("fi");
    EXPECT_EQ(table.GetCurrentLanguage().id, "fi");
    EXPECT_EQ(table.TranslateKey("$menuoptions_language"), "Kieli taas");
    EXPECT_EQ(table.TranslateKey("$only_en"), "Replaced") << "empty in fi: the first language's";
    EXPECT_EQ(table.TranslateKey("$dev_key"), "Developers") << "no fi column in the developers' file";
    table.SelectLanguage("FI");
    EXPECT_EQ(table.GetCurrentLanguage().id, "fi");

    const std::string log = TakeLog();
    EXPECT_NE(log.find("Text - duplicate key 'menuoptions_language' on line 5\n"), std::string::npos) << log;
    // A language without its XML file is reported but stays usable with its texts, as the lookups
    // in fi above show.
    EXPECT_NE(log.find("Missing translation file: data/translations/fi.xml\n"), std::string::npos);
    EXPECT_NE(log.find("Translations loaded\n"), std::string::npos);
}

TEST_F(Translations, HeaderWithoutTheClosingEmptyFieldNamesNoLanguage)
{
    // "key,en,fi" has no comma at the end, so no language is recognised, not even en, and the row
    // below has nowhere to go.
    WriteFile("data/translations/common.csv", "key,en,fi\nhello,Hello,Moi,\n");
    TranslationTable table;
    table.LoadTranslations();
    EXPECT_TRUE(table.GetLanguages().empty());
    EXPECT_EQ(table.TranslateKey("$hello"), "");
    // With no language loaded there is still a current one, and it is empty, so callers can ask
    // for it at any time.
    EXPECT_TRUE(table.GetCurrentLanguage().texts.empty());
    // The developers' file is optional: its absence is logged and the load goes on.
    EXPECT_NE(TakeLog().find("Unable to open txt file: data/translations/common_dev.csv\n"),
              std::string::npos);
}

TEST_F(Translations, ParametersUnknownKeysAndPlainTexts)
{
    WriteFile("data/translations/common.csv", "key,en,,\ntwice,$0 and $0,\n");
    TranslationTable table;
    table.LoadTranslations();
    EXPECT_EQ(table.TranslateWithParam("$twice", "5"), "5 and 5");
    // The inserted text is not searched again, so a parameter that itself contains "$0" comes out
    // as it is and cannot cause an endless replacement.
    EXPECT_EQ(table.TranslateWithParam("$twice", "$0"), "$0 and $0");
    // Only a text that starts with "$" is looked up as a key; this one is returned unchanged.
    EXPECT_EQ(table.Translate("plain text"), "plain text");
    EXPECT_EQ(table.Translate(""), "");
    EXPECT_EQ(table.Translate("$missing"), "");
    DEBUG_TEXT_ENABLE_WORK_MODE = true;
    // In work mode an unknown key shows itself instead of an empty text, so a missing entry can be
    // seen on screen.
    EXPECT_EQ(table.Translate("$missing"), "$missing");
    DEBUG_TEXT_ENABLE_WORK_MODE = false;
}

TEST_F(Translations, ArgumentPlaceholdersAreReplacedInTurn)
{
    WriteFile("data/translations/common.csv", "key,en,,\nthree,$2 $1 $0 $1,\nplain,no places,\n");
    TranslationTable table;
    table.LoadTranslations();
    // Arguments go in by index, each over the whole text, and a placeholder without an argument
    // stays, here "$2". With "$1", "x" and "y", the text becomes "$2 $1 $1 $1", then "$2 x x x",
    // and finally "y x x x".
    EXPECT_EQ(table.ReplaceArgPlaceholders("$three", {"a", "b"}), "$2 b a b");
    EXPECT_EQ(table.ReplaceArgPlaceholders("$three", {"a", "b", "c"}), "c b a b");
    // A "$1" that the first argument brings in is taken by the second.
    EXPECT_EQ(table.ReplaceArgPlaceholders("$three", {"$1", "x", "y"}), "y x x x");
    // Arguments that have no placeholder in the text are ignored.
    EXPECT_EQ(table.ReplaceArgPlaceholders("$plain", {"a", "b"}), "no places");
    EXPECT_EQ(table.ReplaceArgPlaceholders("$missing", {"a", "b"}), "");
}

TEST_F(Translations, ShippedTableNamesOurBitmapFont)
{
    // Only the English language file is copied, so a further language in the shipped table would
    // be logged as missing and fail the last check.
    for (const char* file : {"common.csv", "en.xml"}) {
        std::filesystem::create_directories(Path("data/translations"));
        std::filesystem::copy_file(RepositoryFile(std::string("data/translations/") + file),
                                   Path("data/translations") / file);
    }
    TranslationTable table;
    table.LoadTranslations();
    table.SelectLanguage("en");
    const FontsConfig& english = table.GetCurrentLanguage();
    EXPECT_EQ(english.id, "en");
    EXPECT_TRUE(english.fonts_pixel_font);
    EXPECT_TRUE(std::filesystem::exists(RepositoryFile(english.font_default))) << english.font_default;
    // The game log's lines stand 7.5 units apart: its font's line and every glyph fit in that.
    std::ifstream log_font(RepositoryFile(english.font_game_log));
    ASSERT_TRUE(log_font) << english.font_game_log;
    const std::string text((std::istreambuf_iterator<char>(log_font)), std::istreambuf_iterator<char>());
    // Matches the value of the LineHeight element or of a rect_h attribute; the second group holds
    // the number alone.
    const std::regex height(R"((<LineHeight>\s*|rect_h=")([0-9.]+))");
    int heights = 0;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), height); it != std::sregex_iterator();
         ++it) {
        EXPECT_LE(std::stof((*it)[2].str()), 7.5f) << (*it)[0].str();
        heights += 1;
    }
    // Keeps the loop from passing without having checked anything: there are 95 printable ASCII
    // characters, and the line height makes one more.
    EXPECT_GT(heights, 95) << "the line and a glyph for each printable character";
    EXPECT_EQ(table.TranslateWithParam("$stat_best", "12"), "Best: 12");
    EXPECT_EQ(TakeLog().find("Missing translation file"), std::string::npos);
}

// The other shipped tables (wang scripts, material relations, genome relations) are read by plain
// comma splits, which agree with Python's csv exactly when no field is quoted: every row of them
// splits the same both ways.
TEST(ShippedCsvTables, PythonsCsvReadsThemAsAPlainCommaSplit)
{
    REAL_TOOL_OR_SKIP("python3");
    // Tables that the game reads by plain comma splits; one that needs quoted fields cannot be
    // read that way.
    for (const char* table :
         {"scripts/wang_scripts.csv", "audio/material_relations.csv", "genome_relations.csv"}) {
        const std::string path = std::string(TOLVEK_DATA_DIR) + "/" + table;
        SCOPED_TRACE(path);
        const std::string python =
            real_tools::Output("python3 -c \"import csv,sys\n"
                               "for row in csv.reader(open(sys.argv[1], newline='', encoding='utf-8')):\n"
                               "  print('|'.join(row))\" '" +
                               path + "'");
        std::string split;
        std::ifstream in(path, std::ios::binary);
        for (std::string line; std::getline(in, line);) {
            // Turns each comma into the separator that Python joins with. For a quoted field
            // Python drops the quotes and keeps the commas inside, while this keeps the quotes and
            // replaces the commas, so the two texts would differ.
            std::replace(line.begin(), line.end(), ',', '|');
            split += line + "\n";
        }
        // An empty result means that Python did not run or could not read the table.
        EXPECT_FALSE(python.empty());
        EXPECT_EQ(split, python);
    }
}
