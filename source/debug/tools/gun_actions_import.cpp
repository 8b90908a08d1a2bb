/*
 * Carries an edited spawn table back into the text of the gun-actions script. The table is parsed
 * into a grid of cells, the script is read line by line, and each id line loads the two lists that
 * the following spawn lines of that action print. The lists therefore depend on line order: an
 * action's id has to stand before its spawn lines. The result is built completely in memory before
 * the output is written.
 */
#include "debug/tools/gun_actions_import.h"

#include "debug/tools/tool_files.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <cstdio>

NamedListRecord ParseGunActionsCSV(const std::string& text, int32_t max_lines)
{
    NamedListRecord table;
    std::vector<std::string> lines = kuvo::Split("\n", text, true);
    // The line end after the last row leaves an empty piece behind, which is no row.
    if (!lines.empty() && lines.back().empty()) {
        lines.pop_back();
    }
    for (size_t y = 0; y < lines.size(); ++y) {
        const std::vector<std::string> pieces = kuvo::Split(";", lines[y], true);
        if (y == 0) {
            table.width = static_cast<int32_t>(pieces.size());
            // The height comes from max_lines, not from the number of lines read; rows that the
            // text doesn't reach keep their empty cells.
            table.height = std::max<int32_t>(max_lines, 0);
            table.size = table.width * table.height;
            table.cells.assign(static_cast<size_t>(table.size) + 1, "");
        }
        for (size_t x = 0; x < pieces.size(); ++x) {
            if (x < static_cast<size_t>(table.width) && y < static_cast<size_t>(table.height)) {
                table.cells[y * static_cast<size_t>(table.width) + x] = kuvo::RemoveWhiteSpace(pieces[x]);
            } else {
                logger << "LoadGunActionsCSV - too many lines\n";
            }
        }
    }
    return table;
}

int32_t WriteGunActionsLua(const std::string& action_id, const NamedListRecord& table, std::string& levels,
                           std::string& probabilities)
{
    int32_t row = -1;
    // Starts at 1 because row 0 is the header. If an id occurs twice, the upper row is used.
    for (int32_t r = 1; r < table.height && table.width > 0; ++r) {
        if (table.Cell(0, r) == action_id) {
            row = r;
            break;
        }
    }
    if (row < 0) {
        logger_error << "ERROR - WriteGunActionsLua() - Couldn't find action_id: " << action_id << "\n";
        return -1;
    }
    // Column 0 holds the id, so column c stands for level c - 1. A row "BOMB;1;;0.5" yields the
    // levels "0,2" and the probabilities "1,0.5"; the empty cell adds to neither list, which keeps
    // the two equally long.
    for (int32_t c = 1; c < table.width; ++c) {
        const std::string& cell = table.Cell(c, row);
        if (cell.empty()) {
            continue;
        }
        levels += (levels.empty() ? "" : ",") + std::to_string(c - 1);
        probabilities += (probabilities.empty() ? "" : ",") + cell;
    }
    return row;
}

std::string EscapeLuaStringText(const std::string& text)
{
    std::string out;
    for (const char c : text) {
        // Without the cast, bytes from 128 up could be negative where char is signed and would be
        // taken for control bytes; this way UTF-8 text passes unchanged.
        const auto byte = static_cast<unsigned char>(c);
        if (c == '"' || c == '\\') {
            out += '\\';
            out += c;
        } else if (byte < 32 || byte == 127) {
            char code[8];
            // Always three digits, as Lua reads up to three after the backslash: a line feed
            // followed by "1" becomes \0101, read as \010 and "1", whereas \101 would be the
            // letter "e".
            std::snprintf(code, sizeof(code), "\\%03u", static_cast<unsigned>(byte));
            out += code;
        } else {
            out += c;
        }
    }
    return out;
}

namespace {

// The id between the first two double quotes of the value; the trimmed value (logged) when it has
// none.
std::string GunImportIdOfLine(const std::string& line, const std::string& value)
{
    const std::string trimmed = kuvo::RemoveWhiteSpace(value);
    const size_t open = trimmed.find('"');
    const size_t close = open == std::string::npos ? open : trimmed.find('"', open + 1);
    if (trimmed.empty() || close == std::string::npos) {
        logger_error << "Parse error at line: " << line << "\n";
        return trimmed;
    }
    // A value of "BOMB", with its quotes and trailing comma gives BOMB.
    return trimmed.substr(open + 1, close - open - 1);
}

} // namespace

std::string RewriteGunActionsScript(const std::vector<std::string>& script_lines,
                                    const NamedListRecord& table)
{
    std::string out;
    std::string id;
    std::string levels;
    std::string probabilities;
    for (const std::string& line : script_lines) {
        const std::vector<std::string> pieces = SplitString("=", line);
        // A line counts only if it splits into exactly two pieces at "=" and its trimmed left side
        // is the whole key, so a commented-out "-- id = ..." passes through unchanged.
        const std::string key = pieces.size() == 2 ? kuvo::RemoveWhiteSpace(pieces[0]) : std::string();
        if (key == "id") {
            id = GunImportIdOfLine(line, pieces[1]);
            // WriteGunActionsLua appends, so the previous action's lists have to be emptied first.
            levels.clear();
            probabilities.clear();
            WriteGunActionsLua(id, table, levels, probabilities);
        } else if (key == "spawn_level" || key == "spawn_probability") {
            const std::string& list = key == "spawn_level" ? levels : probabilities;
            // pieces[0] still has its indentation and the blank before "=", which keeps the
            // script's layout; everything right of the "=" is replaced, including an old comment.
            out += pieces[0] + "= \"" + EscapeLuaStringText(list) + "\", -- " + id + "\n";
            continue;
        }
        out += line + "\n";
    }
    return out;
}

bool ImportGunActionsCSV(const std::string& table_path, const std::string& script_path,
                         const std::string& out_path)
{
    const std::vector<ConfigGunActionInfo> actions = GetGunActionInfos();
    zoru::FileSystem& files = ToolFileSystem();
    NamedListRecord table;
    zoru::ReadStream table_stream = files.Read(table_path);
    if (table_stream.IsOpen()) {
        std::string text;
        table_stream.ReadWholeToString(text);
        // Room for the header, one row per action and one row more.
        table = ParseGunActionsCSV(text, static_cast<int32_t>(actions.size()) + 2);
    } else {
        logger << "Unable to open txt-file: " << table_path << "\n";
    }
    // The lists are thrown away here: the pass serves to log each known action that has no row in
    // the table.
    for (const ConfigGunActionInfo& action : actions) {
        std::string levels;
        std::string probabilities;
        WriteGunActionsLua(action.action_id, table, levels, probabilities);
    }
    std::vector<std::string> lines;
    if (!ReadToolTextLines(script_path, lines)) {
        logger << "Unable to open txt-file: " << script_path << "\n";
        return false;
    }
    const std::string out = RewriteGunActionsScript(lines, table);
    if (files.WriteWholeTextFile(out_path, out, 0, zoru::LOCATION_WORKING_DIR) != 1) {
        logger << "Unable to write " << out_path << "\n";
        return false;
    }
    return true;
}
