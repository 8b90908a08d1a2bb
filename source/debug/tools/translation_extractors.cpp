/*
 * Pulls display texts out of data files for translation, and separately measures how often each
 * action is picked per level. The public extract routines differ only in their markers and
 * prefixes: LogTranslationExtract reads the file, ExtractTranslations walks its lines, and the
 * result is only logged, so the source file stays unchanged. PrintActionLevelDistribution shares
 * none of that; it draws repeatedly from the action spawn table and reports the shares.
 */
#include "debug/tools/translation_extractors.h"

#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/tool_files.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "utils/string/string_utils.h"

#include <map>
#include <sstream>

namespace {

constexpr int kDumpLevels = 10;

// The value after the marker up to the next double quote; false when the line lacks the marker.
bool TranslationValueAfter(const std::string& line, const std::string& marker, std::string& value)
{
    // Searching for an empty marker succeeds at position 0, so the test below must reject it
    // explicitly; that is how a layout without a second text is skipped.
    const size_t at = line.find(marker);
    if (marker.empty() || at == std::string::npos) {
        return false;
    }
    const size_t start = at + marker.size();
    // Without a closing quote the value runs to the end of the line.
    const size_t end = line.find('"', start);
    value = line.substr(start, end == std::string::npos ? std::string::npos : end - start);
    return true;
}

// Replaces the text in the line by its key and adds the row.
void TranslationReplace(std::string& line, const std::string& text, const std::string& key, std::string& rows)
{
    line = kuvo::StringReplace(text, "$" + key, line, 1);
    // The text needs no escaping inside its quotes, since TranslationValueAfter stops at the first
    // double quote.
    rows += key + ",\"" + text + "\",,,,,,\n";
}

void LogTranslationExtract(const std::string& path, const TranslationMarkers& markers,
                           const std::string& first, const std::string& second)
{
    std::vector<std::string> lines;
    if (!ReadToolTextLines(path, lines)) {
        logger_error << "Translation extractor - unable to read " << path << "\n";
        return;
    }
    const TranslationExtract extract = ExtractTranslations(lines, markers, first, second);
    logger << extract.rows;
    logger << extract.text << "\n";
}

} // namespace

// Markers are matched character by character, so the padding and tabs must equal those in the data
// file; a line aligned differently is copied unchanged.
TranslationMarkers NameDescriptionMarkers()
{
    return {"id          = \"", "name \t\t= \"", "description = \""};
}

TranslationMarkers UiNameDescriptionMarkers()
{
    return {"id = \"", "ui_name = \"", "ui_description = \""};
}

TranslationMarkers XmlUiNameMarkers()
{
    // The leading tab keeps the key marker from matching inside ui_name=", where an underscore
    // comes before "name".
    return {"\tname=\"", "ui_name=\"", ""};
}

// Walks the lines while holding the current entry's id. With prefix "action_", id "BOMB" and name
// "Bomb", the name line gets "$action_bomb" in place of its text and the row is
// action_bomb,"Bomb",,,,,,. Each line is tested for one role at a time, so an id and its text must
// stand on separate lines.
TranslationExtract ExtractTranslations(const std::vector<std::string>& lines,
                                       const TranslationMarkers& markers, const std::string& first_prefix,
                                       const std::string& second_prefix)
{
    TranslationExtract out;
    std::string id;
    std::string first;
    std::string second;
    // Taken by copy, because the line may be rewritten while the input stays as it is.
    for (std::string line : lines) {
        std::string value;
        // A new id is read only when none is held. An entry must therefore reach its last text
        // before the next id line, or that id is passed over.
        if (id.empty()) {
            if (TranslationValueAfter(line, markers.key, value)) {
                id = kuvo::StringLower(value);
            }
        } else if (first.empty() && TranslationValueAfter(line, markers.first, value)) {
            first = value;
            TranslationReplace(line, first, first_prefix + id, out.rows);
            // In a layout with one text the entry ends here; otherwise the id is kept for the
            // second text.
            if (markers.second.empty()) {
                id.clear();
                first.clear();
            }
        } else if (second.empty() && TranslationValueAfter(line, markers.second, value)) {
            second = value;
            TranslationReplace(line, second, second_prefix + id, out.rows);
            // The second text closes the entry, even when no first text came before it, so a first
            // text placed after it is not extracted.
            id.clear();
            first.clear();
            second.clear();
        }
        out.text += line + "\n";
    }
    return out;
}

void ExtractNameDescriptionTranslations(const std::string& path, const std::string& first_prefix,
                                        const std::string& second_prefix)
{
    LogTranslationExtract(path, NameDescriptionMarkers(), first_prefix, second_prefix);
}

void ExtractUiNameDescriptionTranslations(const std::string& path, const std::string& first_prefix,
                                          const std::string& second_prefix)
{
    LogTranslationExtract(path, UiNameDescriptionMarkers(), first_prefix, second_prefix);
}

void ExtractXmlUiNameTranslations(const std::string& path, const std::string& prefix)
{
    LogTranslationExtract(path, XmlUiNameMarkers(), prefix, "");
}

std::string PrintActionLevelDistribution(uint32_t world_seed, int samples)
{
    // The table is built on demand, so the dump also works before anything else has filled it.
    if (GetActionSpawnTable().levels.empty()) {
        BuildActionSpawnTable();
    }
    const ActionSpawnTable& table = GetActionSpawnTable();
    // One place serves all levels and samples. Only the seed changes from draw to draw, and a new
    // place is drawn on each call.
    const float x = RandomFloat(-10000.0f, 10000.0f);
    const float y = RandomFloat(-10000.0f, 10000.0f);
    std::ostringstream out;
    for (int level = 0; level < kDumpLevels; ++level) {
        std::map<std::string, int> counts;
        // A level nothing spawns at would log its emptiness at every draw: its draws all fail.
        const bool empty = static_cast<size_t>(level) >= table.levels.size() ||
                           table.levels[static_cast<size_t>(level)].empty();
        for (int s = 0; s < samples; ++s) {
            ActionSpawnEntry picked;
            if (!empty) {
                worldgen::PositionSeededRandom generator(x, y, static_cast<uint32_t>(s) + world_seed);
                SpawnActionItem(level, generator, picked);
            }
            // At an empty level picked keeps its default id, so all draws are counted under that
            // one name and it shows 100%.
            ++counts[picked.action_id];
        }
        out << "LEVEL: " << level << "\n";
        for (const auto& [name, count] : counts) {
            // The cast avoids integer division: 250000 of 1000000 draws prints 25%. With zero
            // samples counts is empty, so nothing is divided.
            out << name << ": " << static_cast<double>(count) / samples * 100.0 << "%\n";
        }
        out << std::string(45, '-') << "\n";
    }
    logger << out.str();
    return out.str();
}
