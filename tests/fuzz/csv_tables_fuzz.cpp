// libFuzzer entry for the separator-separated tables modders and designers edit: the general table
// reader (LoadCSV's text step), the profiler history's reader and the gun-actions tool's spawn table, with
// the script rewrite that writes the table's cells into a Lua script. The bytes are the file's text. Every
// table has width x height + 1 cells, no cell keeps blanks at its ends or holds the separator, and a
// rewritten spawn line holds one Lua string, whatever the cells say. Built and run by scripts/fuzz-csv.sh,
// not by the normal build.

#include "debug/profiler/profiler_reports.h"
#include "debug/tools/gun_actions_import.h"
#include "procedural_utils/biome/csv_table.h"

#include <cstdint>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

bool IsBlank(char c)
{
    return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}

void CheckTable(const NamedListRecord& table, char separator)
{
    Check(table.width >= 0 && table.height >= 0);
    Check(table.cells.size() ==
          (table.width == 0 && table.cells.empty()
               ? 0
               : static_cast<size_t>(table.width) * static_cast<size_t>(table.height) + 1));
    for (const std::string& cell : table.cells) {
        Check(cell.empty() || (!IsBlank(cell.front()) && !IsBlank(cell.back())));
        Check(cell.find(separator) == std::string::npos && cell.find('\n') == std::string::npos);
    }
}

// The value of a rewritten line: one string literal whose quotes and backslashes are all escaped.
void CheckSpawnLine(const std::string& line, const std::string& key)
{
    const std::string head = "    " + key + " = \"";
    Check(line.compare(0, head.size(), head) == 0);
    size_t i = head.size();
    for (; i < line.size() && line[i] != '"'; ++i) {
        Check(static_cast<unsigned char>(line[i]) >= 32 && line[i] != 127);
        if (line[i] == '\\') {
            ++i;
        }
    }
    Check(line.compare(i, std::string::npos, "\", -- FUZZ") == 0);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::string text(reinterpret_cast<const char*>(data), size);
    CheckTable(ParseCSV(text, ','), ',');
    CheckTable(ParseProfilerCsv(text, ';'), ';');
    const NamedListRecord table = ParseGunActionsCSV(text, 64);
    CheckTable(table, ';');
    Check(table.height == 0 || table.height == 64);
    const std::string out = RewriteGunActionsScript(
        {"    id = \"FUZZ\",", "    spawn_level = \"\",", "    spawn_probability = \"\","}, table);
    const size_t first = out.find('\n');
    const size_t second = out.find('\n', first + 1);
    Check(out.substr(0, first) == "    id = \"FUZZ\",");
    CheckSpawnLine(out.substr(first + 1, second - first - 1), "spawn_level");
    CheckSpawnLine(out.substr(second + 1, out.size() - second - 2), "spawn_probability");
    return 0;
}
