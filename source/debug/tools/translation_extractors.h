#pragma once
// Developer routines that turn the display texts of a data file into translation rows: each text found
// after its marker gets the key prefix + the entry's lower-cased id, one row "key,"text",,,,,," per text
// goes to the logger, and then the whole file again with every such text replaced by "$" + its key,
// ready to paste back. And the action level dump: how often the gun-action picker chooses each action
// at levels 0 to 9. Nothing in the game calls them; a developer does, with the file and prefixes.

#include <cstdint>
#include <string>
#include <vector>

// The markers of one file layout: the text before the id, the first text, the second text ("" for
// none). A value runs from the end of its marker to the next double quote.
struct TranslationMarkers
{
    std::string key;
    std::string first;
    std::string second;
};
// Script tables: id, name and description lines.
TranslationMarkers NameDescriptionMarkers();
// Script tables with ui_name and ui_description.
TranslationMarkers UiNameDescriptionMarkers();
// XML lines with a name attribute and a later ui_name attribute.
TranslationMarkers XmlUiNameMarkers();

// The rows and the rewritten text of the lines.
struct TranslationExtract
{
    std::string rows;
    std::string text;
};
TranslationExtract ExtractTranslations(const std::vector<std::string>& lines,
                                       const TranslationMarkers& markers, const std::string& first_prefix,
                                       const std::string& second_prefix);

// The three routines over a file: the rows, then the rewritten file, to the logger (a file that cannot
// be read is logged and gives nothing).
void ExtractNameDescriptionTranslations(const std::string& path, const std::string& first_prefix,
                                        const std::string& second_prefix);
void ExtractUiNameDescriptionTranslations(const std::string& path, const std::string& first_prefix,
                                          const std::string& second_prefix);
void ExtractXmlUiNameTranslations(const std::string& path, const std::string& prefix);

// Per level 0 to 9, "LEVEL: n", each action's share of `samples` draws in percent (name order) and a
// line of 45 dashes; the text is also logged. The draws are seeded from one random place, the sample
// number and the world seed.
std::string PrintActionLevelDistribution(uint32_t world_seed, int samples = 1000000);
