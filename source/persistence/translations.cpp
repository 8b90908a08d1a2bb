/*
 * Builds the text table from two CSV files and answers lookups in it. The main file's header
 * creates the languages, and their order ties field k + 1 of a row to language k, so that file has
 * to be read before the developers' one. A key leads to a row number, which indexes the texts of
 * each language. The lookups with parameters start from TranslateKey and replace placeholders in
 * the copy it returns.
 */
#include "persistence/translations.h"

#include "persistence/magic_numbers.h"
#include "persistence/xml_attribute.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <algorithm>

namespace {

constexpr const char* kTranslationFolder = "data/translations/";

zoru::FileSystem& Files()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

std::string WithLineFeeds(std::string text)
{
    // The search resumes just behind the inserted line feed, because the two characters found have
    // become one. After a match at the very end, at + 1 equals the size and find returns npos.
    for (size_t at = text.find("\\n"); at != std::string::npos; at = text.find("\\n", at + 1)) {
        text.replace(at, 2, "\n");
    }
    return text;
}

// The language ids of a header: the fields after the key column up to the first empty one; none when
// no field is empty.
std::vector<std::string> HeaderLanguages(const std::vector<std::string>& header)
{
    // The min keeps the start of the search inside an empty header. The header "key,en,fr," splits
    // into key, en, fr and an empty field, so the result is en and fr.
    const auto end = std::find(header.begin() + std::min<size_t>(header.size(), 1), header.end(), "");
    if (header.empty() || end == header.end()) {
        return {};
    }
    return std::vector<std::string>(header.begin() + 1, end);
}

} // namespace

void FontsConfig::Visit(kuvo::CXmlArchive* archive)
{
    if (archive == nullptr || (!archive->IsReading() && !archive->IsWriting())) {
        return;
    }
    PersistMember(archive, name, "name");
    PersistMember(archive, font_default, "font_default");
    PersistMember(archive, font_inventory_title, "font_inventory_title");
    PersistMember(archive, font_important_message_title, "font_important_message_title");
    PersistMember(archive, font_world_space_message, "font_world_space_message");
    PersistMember(archive, font_game_log, "font_game_log");
    PersistMember(archive, fonts_utf8, "fonts_utf8");
    PersistMember(archive, fonts_pixel_font, "fonts_pixel_font");
    PersistMember(archive, fonts_dpi, "fonts_dpi");
    PersistMember(archive, ui_wand_info_offset1, "ui_wand_info_offset1");
    PersistMember(archive, ui_wand_info_offset2, "ui_wand_info_offset2");
    PersistMember(archive, ui_action_info_offset2, "ui_action_info_offset2");
}

std::vector<std::string> SplitTranslationCsvLine(const std::string& line)
{
    std::vector<std::string> fields;
    if (line.empty()) {
        return fields;
    }
    fields.emplace_back();
    bool in_quotes = false;
    // A quote opens quoting only as the first character of a field; further on in an unquoted
    // field it is kept as text. The line a,"b,""c""", gives three fields: a, then b,"c" and an
    // empty one.
    bool field_start = true;
    for (size_t i = 0; i < line.size(); ++i) {
        const char c = line[i];
        // The doubled quote has to be tested first, otherwise its first half would close the field
        // in the branch below.
        if (in_quotes && c == '"' && i + 1 < line.size() && line[i + 1] == '"') {
            fields.back() += '"'; // a quoted quote
            ++i;
        } else if (c == '"' && (in_quotes || field_start)) {
            in_quotes = !in_quotes; // text after a closing quote, up to the comma, joins the field
        } else if (c == ',' && !in_quotes) {
            fields.emplace_back();
            field_start = true;
            // Skips the reset of field_start at the end of the loop, so that a quote right after
            // the comma still counts as an opening one.
            continue;
        } else {
            fields.back() += c;
        }
        field_start = false;
    }
    return fields;
}

void TranslationTable::LoadTranslations()
{
    mLanguages.clear();
    mKeys.clear();
    // An earlier choice of language is lost here: SelectLanguage has to follow a load, or the
    // first column stays current.
    mCurrent = 0;
    LoadTranslationCsv(std::string(kTranslationFolder) + "common.csv", true);
    LoadTranslationCsv(std::string(kTranslationFolder) + "common_dev.csv", false);
    for (FontsConfig& language : mLanguages) {
        const std::string path = kTranslationFolder + language.id + ".xml";
        // A language without its own file stays in the table, with the initial fonts and offsets
        // and the texts of the CSV files.
        if (Files().DoesExist(path)) {
            LoadXmlFile(language, path);
        } else {
            logger_error << "Missing translation file: " << path << "\n";
        }
    }
    logger << "Translations loaded\n";
}

void TranslationTable::LoadTranslationCsv(const std::string& path, bool main)
{
    zoru::ReadStream stream = Files().Read(path);
    if (!stream.IsOpen()) {
        logger_error << "Unable to open txt file: " << path << "\n";
        return;
    }
    std::vector<std::string> lines;
    std::string line;
    while (stream.ReadLine(line) == 1 && !line.empty()) {
        lines.push_back(line);
    }
    ReadCsvLines(lines, main);
}

void TranslationTable::ReadCsvLines(const std::vector<std::string>& lines, bool main)
{
    if (lines.empty()) {
        return;
    }
    const std::vector<std::string> ids = HeaderLanguages(SplitTranslationCsvLine(lines[0]));
    if (main) {
        for (const std::string& id : ids) {
            mLanguages.push_back(FontsConfig());
            mLanguages.back().id = id;
        }
    }
    // Columns are matched by position, not by title: the ids of the developers' file serve only as
    // a count, and its field k + 1 goes to language k. Columns beyond the existing languages are
    // ignored.
    const size_t columns = std::min(ids.size(), mLanguages.size());
    for (size_t line = 1; line < lines.size(); ++line) {
        const std::vector<std::string> fields = SplitTranslationCsvLine(lines[line]);
        const std::string key = fields.empty() ? std::string() : fields[0];
        const auto known = mKeys.find(key);
        size_t row = line - 1;
        // A duplicate in the main file is logged but still stored: the key then leads to the later
        // row, and the earlier row keeps its texts without a key.
        if (main && known != mKeys.end()) {
            logger_error << "Text - duplicate key '" << key << "' on line " << (line + 1) << "\n";
        } else if (!main) {
            // With 100 rows present, a new key of the developers' file takes row 100 and the next
            // one row 101, while a known key is overwritten in its own row.
            const size_t next = mLanguages.empty() ? 0 : mLanguages[0].texts.size();
            row = known != mKeys.end() ? known->second : next;
        }
        StoreRow(fields, columns, row);
        mKeys[key] = row;
    }
}

void TranslationTable::StoreRow(const std::vector<std::string>& fields, size_t columns, size_t row)
{
    for (size_t k = 0; k < columns; ++k) {
        std::vector<std::string>& texts = mLanguages[k].texts;
        if (texts.size() < row + 1) {
            texts.resize(row + 1);
        }
        // Field 0 is the key, hence the shift by one. A field the line lacks is stored as empty
        // text, which also replaces an older text of that row.
        texts[row] = k + 1 < fields.size() ? WithLineFeeds(fields[k + 1]) : std::string();
    }
}

void TranslationTable::SelectLanguage(const std::string& id)
{
    for (size_t i = 0; i < mLanguages.size(); ++i) {
        if (mLanguages[i].id == id) {
            mCurrent = i;
            return;
        }
    }
}

const FontsConfig& TranslationTable::GetCurrentLanguage() const
{
    // Static, so that the returned reference stays valid after the call.
    static const FontsConfig kNone;
    return mCurrent < mLanguages.size() ? mLanguages[mCurrent] : kNone;
}

std::string TranslationTable::TranslateKey(const std::string& text) const
{
    // The first character is dropped whatever it is; the test for empty text is needed because
    // substr(1) would throw on it.
    const auto entry = mKeys.find(text.empty() ? text : text.substr(1));
    if (entry == mKeys.end()) {
        return DEBUG_TEXT_ENABLE_WORK_MODE ? text : std::string();
    }
    const size_t row = entry->second;
    const std::vector<std::string>& current = GetCurrentLanguage().texts;
    // The size test matters too: a language for which the developers' file has no column holds
    // fewer texts than the rows that file added.
    if (row < current.size() && !current[row].empty()) {
        return current[row];
    }
    if (!mLanguages.empty() && row < mLanguages[0].texts.size()) {
        return mLanguages[0].texts[row];
    }
    return {};
}

std::string TranslationTable::Translate(const std::string& text) const
{
    return !text.empty() && text[0] == '$' ? TranslateKey(text) : text;
}

std::string TranslationTable::TranslateWithParam(const std::string& key, const std::string& parameter) const
{
    std::string text = TranslateKey(key);
    // Resuming behind the inserted text keeps a parameter that itself contains "$0" from being
    // replaced again without end.
    for (size_t at = text.find("$0"); at != std::string::npos; at = text.find("$0", at + parameter.size())) {
        text.replace(at, 2, parameter);
    }
    return text;
}

std::string TranslationTable::ReplaceArgPlaceholders(const std::string& key,
                                                     std::initializer_list<std::string> arguments) const
{
    std::string text = TranslateKey(key);
    int index = 0;
    for (const std::string& argument : arguments) {
        text = StringReplaceAll("$" + std::to_string(index++), argument, text);
    }
    return text;
}

TranslationTable& GetTranslations()
{
    static TranslationTable table;
    return table;
}
