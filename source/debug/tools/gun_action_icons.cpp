/*
 * Finds gun actions whose icon file does not exist, draws a small placeholder for each and adds
 * them to a to-do list. GenerateMissingActionIcons runs the steps: it collects the missing icons
 * once, then hands that one list to the icon writer and to the to-do text. A failed icon makes the
 * final result false but stops neither the other icons nor the list.
 */
#include "debug/tools/gun_actions_tool.h"
#include "debug/tools/tool_files.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "grid/core/raster_text.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

namespace {

constexpr int kPlaceholderIconSize = 16;              // pixels per side
constexpr uint32_t kPlaceholderIconInk = 0xFFFFFFFFu; // opaque white

// Icons are game data: only files under "data/" that do not climb out of it.
bool IconPathIsInData(const std::string& path)
{
    // A backslash is refused because Windows also takes it as a separator: "data/..\x" would
    // otherwise pass the check below as the single piece "..\x".
    if (!kuvo::StringBeginsWith("data/", path) || path.find('\\') != std::string::npos) {
        return false;
    }
    // Whole pieces are compared, so "data/../x.png" is refused while a name such as
    // "data/a..b.png" passes.
    for (const std::string& piece : kuvo::Split("/", path, true)) {
        if (piece == "..") {
            return false;
        }
    }
    return true;
}

} // namespace

bool WritePlaceholderIcon(const MissingActionIcon& icon)
{
    logger << "Missing icon - " << icon.action_name << " - " << icon.sprite_file << "\n";
    if (!IconPathIsInData(icon.sprite_file)) {
        logger_error << "Missing icon - refused " << icon.sprite_file << ": icons are written only under data/\n";
        return false;
    }
    kuvo::CArray2D<uint32_t> image(kPlaceholderIconSize, kPlaceholderIconSize);
    grid::DrawText8x8(image, 0, 0, icon.action_name, kPlaceholderIconInk);
    if (!zoru::SaveImage(icon.sprite_file, image)) {
        logger_error << "Missing icon - could not write " << icon.sprite_file << "\n";
        return false;
    }
    return true;
}

namespace {

std::string MissingIconTodoLine(const MissingActionIcon& icon)
{
    return "- [ ] Missing action icon (" + icon.action_name + ") for file " + icon.sprite_file + "\n";
}

} // namespace

std::vector<MissingActionIcon> GetMissingActionIcons(const std::vector<ConfigGunActionInfo>& actions)
{
    std::vector<MissingActionIcon> missing;
    zoru::FileSystem& files = ToolFileSystem();
    // Keeps the order of the table and doesn't merge duplicates: two actions that share a missing
    // file give two entries.
    for (const ConfigGunActionInfo& action : actions) {
        if (!files.DoesExist(action.action_sprite_filename)) {
            missing.push_back({action.action_name, action.action_sprite_filename});
        }
    }
    return missing;
}

bool InsertMissingIconTodos(const std::vector<std::string>& lines,
                            const std::vector<MissingActionIcon>& icons, std::string& out)
{
    bool inserted = false;
    out.clear();
    for (const std::string& line : lines) {
        // Only the first match takes the entries, which puts them on top of the existing list. A
        // line shorter than three characters simply compares unequal.
        if (!inserted && line.compare(0, 3, "- [") == 0) {
            for (const MissingActionIcon& icon : icons) {
                out += MissingIconTodoLine(icon);
            }
            inserted = true;
        }
        out += line + "\n";
    }
    return inserted;
}

bool GenerateMissingActionIcons(bool make_icons, bool update_todo, const std::string& todo_path)
{
    // Must come before the icons are written: afterwards the files would exist and the to-do list
    // would get no entries for them.
    const std::vector<MissingActionIcon> missing = GetMissingActionIcons(GetGunActionInfos());
    bool ok = true;
    if (make_icons) {
        for (const MissingActionIcon& icon : missing) {
            // The call stands left of "&&" so that it still runs after an earlier icon has failed.
            ok = WritePlaceholderIcon(icon) && ok;
        }
    }
    if (!update_todo) {
        return ok;
    }
    std::vector<std::string> lines;
    if (!ReadToolTextLines(todo_path, lines)) {
        logger << "Unable to open txt-file: " << todo_path << "\n";
        return false;
    }
    std::string text;
    // A to-do file without a "- [" line is left as it is, and that doesn't count as a failure.
    if (!InsertMissingIconTodos(lines, missing, text)) {
        return ok;
    }
    if (ToolFileSystem().WriteWholeTextFile(todo_path, text, 0, zoru::LOCATION_WORKING_DIR) != 1) {
        logger_error << "Unable to write " << todo_path << "\n";
        return false;
    }
    return ok;
}
