#include "procedural_utils/biome/spawn_functions.h"

#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <cstdlib>
#include <mutex>
#include <sstream>

namespace worldgen {

namespace {

constexpr size_t kTableWidth = 6;

std::vector<std::string> SplitCells(const std::string& line)
{
    std::vector<std::string> cells;
    size_t start = 0;
    for (;;) {
        const size_t comma = line.find(',', start);
        cells.push_back(line.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
        if (comma == std::string::npos) {
            return cells;
        }
        start = comma + 1;
    }
}

std::string TrimLineEnd(std::string line)
{
    while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) {
        line.pop_back();
    }
    return line;
}

int32_t ReadNumber(const std::string& cell)
{
    if (cell.empty()) {
        return -1;
    }
    char* end = nullptr;
    const long value = std::strtol(cell.c_str(), &end, 10);
    return end == cell.c_str() ? -1 : static_cast<int32_t>(value);
}

// AARRGGBB text to the packed form (red lowest): the lowest and third bytes exchanged.
uint32_t ReadColor(const std::string& cell)
{
    const uint32_t argb = static_cast<uint32_t>(std::strtoul(cell.c_str(), nullptr, 16));
    return (argb & 0xFF00FF00u) | ((argb >> 16) & 0xFFu) | ((argb & 0xFFu) << 16);
}

SpawnFunctionsProvider& Provider()
{
    static SpawnFunctionsProvider provider;
    return provider;
}

} // namespace

bool ParseWangScriptTable(const std::string& text, const std::string& file, WangScriptTable& table)
{
    std::vector<std::vector<std::string>> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(SplitCells(TrimLineEnd(line)));
    }
    if (lines.empty() || lines.front().size() != kTableWidth) {
        logger_error << "Loading " << file << " failed! The width should be 6\n";
        return false;
    }
    for (const std::vector<std::string>& cells : lines) {
        if (cells.empty() || cells[0].empty() || cells[0][0] == '#') {
            continue;
        }
        WangScriptRow row;
        row.color = ReadColor(cells[0]);
        row.function = cells.size() > 1 ? cells[1] : std::string();
        int32_t* numbers[4] = {&row.min_reachable, &row.max_reachable, &row.min_unreachable,
                               &row.max_unreachable};
        for (size_t i = 0; i < 4; ++i) {
            *numbers[i] = cells.size() > i + 2 ? ReadNumber(cells[i + 2]) : -1;
        }
        table.rows.push_back(row);
        table.color_to_function[row.color] = row.function;
    }
    ++table.generation;
    return true;
}

// Through the game's file system, so that the table is found in the data archive and through the path
// roots as every other data file is.
bool LoadWangScriptTable(const std::string& file, WangScriptTable& table)
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    zoru::ReadStream stream = (files ? files : zoru::GetFileSystemSingleton())->Read(file);
    if (!stream.IsOpen()) {
        logger_error << "Loading " << file << " failed! Couldn't open the file\n";
        return false;
    }
    std::string text;
    stream.ReadWholeToString(text);
    return ParseWangScriptTable(text, file, table);
}

WangScriptTable& GetWangScriptTable()
{
    static WangScriptTable table;
    return table;
}

TableSpawnFunctions::TableSpawnFunctions(const WangScriptTable& table)
{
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
    const std::lock_guard<std::mutex> lock(mutex);
    const WangScriptTable& table = GetWangScriptTable();
    if (!functions || generation != table.generation) {
        functions = std::make_unique<TableSpawnFunctions>(table);
        generation = table.generation;
    }
    return functions.get();
}

} // namespace worldgen
