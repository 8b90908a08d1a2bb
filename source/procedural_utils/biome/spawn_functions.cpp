/*
 * Reads the wang script table and answers which spawn function belongs to a name or colour. Both
 * loaders pass a parsed table to AppendWangScriptRows, which fills the rows and the colour map and
 * raises the generation. GetSpawnFunctions asks the installed provider first; without one it
 * builds a TableSpawnFunctions from the process-wide table and keeps it until the generation
 * changes.
 */
#include "procedural_utils/biome/spawn_functions.h"

#include "procedural_utils/biome/csv_table.h"
#include "utils/logger/logger.h"

#include <cstdlib>
#include <mutex>

namespace worldgen {

namespace {

// Colour, function name, then the four reachable and unreachable limits.
constexpr int32_t kTableWidth = 6;

int32_t ReadNumber(const std::string& cell)
{
    if (cell.empty()) {
        return -1;
    }
    // strtol leaves end at the start when it finds no digits, which tells "abc" (-1) from "0" (0).
    // Trailing text is ignored, so "12x" gives 12.
    char* end = nullptr;
    const long value = std::strtol(cell.c_str(), &end, 10);
    return end == cell.c_str() ? -1 : static_cast<int32_t>(value);
}

// AARRGGBB text to the packed form (red lowest): the lowest and third bytes exchanged.
uint32_t ReadColor(const std::string& cell)
{
    // "FF112233" is read as 0xFF112233 and becomes 0xFF332211: alpha and green stay, red and blue
    // change places.
    const uint32_t argb = static_cast<uint32_t>(std::strtoul(cell.c_str(), nullptr, 16));
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

SpawnFunctionsProvider& Provider()
{
    static SpawnFunctionsProvider provider;
    return provider;
}

// The rows of a table read by the general table reader, whose cells come trimmed.
bool AppendWangScriptRows(const NamedListRecord& csv, const std::string& file, WangScriptTable& table)
{
    // Checked before the table is touched. A file that could not be opened has width 0 and is
    // refused here too.
    if (csv.width != kTableWidth) {
        logger_error << "Loading " << file << " failed! The width should be 6\n";
        return false;
    }
    for (int32_t r = 0; r < csv.height; ++r) {
        const std::string& first = csv.Cell(0, r);
        if (first.empty() || first[0] == '#') {
            continue;
        }
        WangScriptRow row;
        row.color = ReadColor(first);
        row.function = csv.Cell(1, r);
        // In column order: cells 2 to 5 of the row.
        int32_t* numbers[4] = {&row.min_reachable, &row.max_reachable, &row.min_unreachable,
                               &row.max_unreachable};
        for (int32_t i = 0; i < 4; ++i) {
            *numbers[i] = ReadNumber(csv.Cell(i + 2, r));
        }
        table.rows.push_back(row);
        table.color_to_function[row.color] = row.function;
    }
    // Tells GetSpawnFunctions that its cached object is out of date.
    ++table.generation;
    return true;
}

} // namespace

bool ParseWangScriptTable(const std::string& text, const std::string& file, WangScriptTable& table)
{
    return AppendWangScriptRows(ParseCSV(text, ','), file, table);
}

// Through the game's file system (inside the table reader), so that the table is found in the data
// archive and through the path roots as every other data file is.
bool LoadWangScriptTable(const std::string& file, WangScriptTable& table)
{
    return AppendWangScriptRows(LoadCSV(file, ','), file, table);
}

WangScriptTable& GetWangScriptTable()
{
    static WangScriptTable table;
    return table;
}

TableSpawnFunctions::TableSpawnFunctions(const WangScriptTable& table)
{
    // The map iterates in ascending colour order, which fixes the indices. Two colours with the
    // same function name get separate indices, and a search by name finds that of the smaller
    // colour.
    for (const auto& [color, name] : table.color_to_function) {
        mColorToIndex[color] = static_cast<int32_t>(mNames.size());
        mNames.push_back(name);
    }
}

int32_t TableSpawnFunctions::FindSpawnFunction(const std::string& name) const
{
    for (size_t i = 0; i < mNames.size(); ++i) {
        if (mNames[i] == name) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

int32_t TableSpawnFunctions::FindSpawnFunctionByColor(uint32_t color) const
{
    const auto found = mColorToIndex.find(color);
    return found == mColorToIndex.end() ? -1 : found->second;
}

void SetSpawnFunctionsProvider(SpawnFunctionsProvider provider)
{
    Provider() = std::move(provider);
}

const ISpawnFunctions* GetSpawnFunctions(const std::string& script_file)
{
    if (script_file.empty()) {
        return nullptr;
    }
    if (Provider()) {
        return Provider()(script_file);
    }
    static std::mutex mutex;
    static std::unique_ptr<TableSpawnFunctions> functions;
    static uint32_t generation = 0;
    // Held over both the generation test and the rebuild, so that two threads cannot build the
    // object at once.
    const std::lock_guard<std::mutex> lock(mutex);
    const WangScriptTable& table = GetWangScriptTable();
    if (!functions || generation != table.generation) {
        // This destroys the previous object, so a pointer returned earlier must not be kept across
        // a table load.
        functions = std::make_unique<TableSpawnFunctions>(table);
        generation = table.generation;
    }
    return functions.get();
}

} // namespace worldgen
