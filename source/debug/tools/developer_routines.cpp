/*
 * Builds the file pattern for a level save dialog and rewrites sprite files so that their names
 * become translation keys. The conversion walks a folder tree depth first; each file's text is
 * read, its name looked up in a map of names already seen in that folder, and the changed text
 * written back. The map is local to one call, so sub-folders don't share keys.
 */
#include "debug/tools/developer_routines.h"

#include "debug/tools/tool_files.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <map>

SaveLevelDialogFilter MakeSaveLevelDialogFilter(const std::string& extension)
{
    // The extension comes without its dot: "xml" gives "Level (*.xml)" and "*.xml".
    return {"Level (*." + extension + ")", "*." + extension};
}

namespace {

constexpr const char* kSpriteNameAttribute = "name=\"";

// The text between the name attribute's quotes, or "" when the file has none outside quotes.
std::string SpriteNameAttribute(const std::string& text)
{
    const int at = FindOutsideQuotes(kSpriteNameAttribute, text, 0);
    if (at < 0) {
        return "";
    }
    // The searched text ends with the opening quote, so its length leads straight to the first
    // character of the value.
    const size_t start = static_cast<size_t>(at) + std::string(kSpriteNameAttribute).size();
    const size_t end = text.find('"', start);
    return end == std::string::npos ? "" : text.substr(start, end - start);
}

void ConvertSpriteFile(const std::string& file, const std::string& prefix, const std::string& keep_name,
                       bool dry_run, std::map<std::string, std::string>& keys)
{
    zoru::FileSystem& files = ToolFileSystem();
    std::string text;
    files.ReadWholeFileAsString(file, text);
    if (kuvo::ContainsString("<RectAnimation", text)) {
        return;
    }
    const std::string old_name = SpriteNameAttribute(text);
    // The "$" test lets a second run pass over files that are already converted.
    if (old_name.empty() || old_name == keep_name || old_name[0] == '$') {
        return;
    }
    const std::string own_key = prefix + kuvo::StringLower(std::filesystem::path(file).stem().string());
    // emplace keeps an existing entry: if a.xml and b.xml both hold "Bat" and a.xml comes first,
    // both get a.xml's key and one row is logged.
    const auto [entry, added] = keys.emplace(old_name, own_key);
    std::string changed = kuvo::StringReplace(old_name, "$" + entry->second, text, 1);
    changed = changed.substr(0, changed.find('\0'));
    if (!dry_run) {
        files.WriteBuffer(file, changed.data(), static_cast<uint32_t>(changed.size()),
                          zoru::write_flags::WRITE, zoru::LOCATION_WORKING_DIR);
    }
    if (added) {
        logger << entry->second << "," << old_name << ",,,,,,\n";
    }
}

} // namespace

void ConvertSpriteNamesToTranslationKeys(const std::string& folder, const std::string& prefix,
                                         const std::string& keep_name, bool skip_own_files, bool dry_run)
{
    zoru::FileSystem& files = ToolFileSystem();
    std::map<std::string, std::string> keys;
    for (const std::string& sub : files.GetDirectories(zoru::LOCATION_WORKING_DIR, folder)) {
        // Passes false because skip_own_files concerns the starting folder only.
        ConvertSpriteNamesToTranslationKeys(sub, prefix, keep_name, false, dry_run);
    }
    if (skip_own_files) {
        return;
    }
    for (const std::string& file : files.GetFiles(zoru::LOCATION_WORKING_DIR, folder)) {
        if (kuvo::StringLower(std::filesystem::path(file).extension().string()) == ".xml") {
            ConvertSpriteFile(file, prefix, keep_name, dry_run, keys);
        }
    }
}
