#pragma once
// The translation table: every text the game shows is a key beginning with "$"; the table maps keys
// (stored without the "$") to row numbers, and each language holds its text of every row together with
// its fonts and layout offsets.
//
// Loaded once at start from "data/translations/common.csv" (one column per language; it makes the
// languages) and "data/translations/common_dev.csv" (adds and replaces rows of the existing languages),
// then each language's "data/translations/<id>.xml" (root "Language", the FontsConfig attributes).
//
// CSV rules: fields split as the common CSV dialect does (Python's csv reads the same): commas separate,
// a field that begins with a quote keeps its commas and reads a doubled quote as one; rows end with a
// comma by habit (the empty field after it is no text). "\n" (backslash, n) in a text is a line feed;
// a quoted line feed is not read (one line is one row); reading stops at the first empty line. The
// header's first field names the key column, the next ones up to the first empty field are the
// language ids (a header without an empty field names no language).

#include <initializer_list>
#include <map>
#include <string>
#include <vector>

namespace kuvo {
class CXmlArchive;
}

class FontsConfig
{
public:
    std::string id; // the column title in the CSV header; not stored in the language file
    std::string name;
    std::string font_default;
    std::string font_inventory_title;
    std::string font_important_message_title;
    std::string font_world_space_message;
    std::string font_game_log; // empty: the game log's lines in font_default
    bool fonts_utf8 = false;
    bool fonts_pixel_font = false;
    float fonts_dpi = 1.0f;
    float ui_wand_info_offset1 = 0.0f;
    float ui_wand_info_offset2 = 0.0f;
    float ui_action_info_offset2 = 0.0f;
    std::vector<std::string> texts; // entry n is the text of row n

    // Reads (only the attributes present) or writes the language file's attributes, name first.
    void Visit(kuvo::CXmlArchive* archive);
    void XmlSerialize(kuvo::CXmlArchive* archive) { Visit(archive); }
};

// The fields of one CSV line by the rules above.
std::vector<std::string> SplitTranslationCsvLine(const std::string& line);

class TranslationTable
{
public:
    // Empties the table, reads both CSV files and every language file; logs "Translations loaded".
    void LoadTranslations();
    // Reads one CSV file through the file system; main makes the languages, the developers' file only
    // adds and replaces texts. A file that cannot be opened is logged and changes nothing.
    void LoadTranslationCsv(const std::string& path, bool main);
    // The same on lines already read (the first one the header); line numbers in messages count from 1.
    void ReadCsvLines(const std::vector<std::string>& lines, bool main);

    // Makes the language with exactly this id current; an unknown id changes nothing.
    void SelectLanguage(const std::string& id);
    // The current language; a language with the initial settings and no texts when none is loaded.
    const FontsConfig& GetCurrentLanguage() const;
    const std::vector<FontsConfig>& GetLanguages() const { return mLanguages; }

    // The text of "$key" (the first character is dropped): the current language's, else the first
    // language's when that is empty. An unknown key gives "" (or the text itself while the tunable
    // DEBUG_TEXT_ENABLE_WORK_MODE is on).
    std::string TranslateKey(const std::string& text) const;
    // TranslateKey for a non-empty text beginning with "$"; any other text as it is.
    std::string Translate(const std::string& text) const;
    // TranslateKey with every "$0" replaced by the parameter (the search goes on after each insert).
    std::string TranslateWithParam(const std::string& key, const std::string& parameter) const;
    // TranslateKey with "$0", "$1", ... replaced by the arguments in turn, each on the text the step
    // before left (so a "$1" that the first argument brings in takes the second).
    std::string ReplaceArgPlaceholders(const std::string& key,
                                       std::initializer_list<std::string> arguments) const;

private:
    void StoreRow(const std::vector<std::string>& fields, size_t columns, size_t row);

    std::vector<FontsConfig> mLanguages;
    std::map<std::string, size_t> mKeys; // key without "$" -> row number
    size_t mCurrent = 0;
};

// The process-wide table the game reads.
TranslationTable& GetTranslations();
