#pragma once
// The spawn functions of a biome script as world generation sees them: an index per function name and
// per spawn colour. The scripting layer above answers for real script files through the provider hook;
// without one, every script file gets the functions of the wang script table (index k = the function
// of the k-th smallest colour), which is how a script registers them.

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace worldgen {

class ISpawnFunctions
{
public:
    virtual ~ISpawnFunctions() = default;
    // The first index whose name equals the name exactly, or -1.
    virtual int32_t FindSpawnFunction(const std::string& name) const = 0;
    // The index registered for the full 32-bit colour, or -1.
    virtual int32_t FindSpawnFunctionByColor(uint32_t color) const = 0;
};

// One row of the wang script table ("data/scripts/wang_scripts.csv"); -1 means not set.
struct WangScriptRow
{
    uint32_t color = 0; // packed: red in the lowest byte
    std::string function;
    int32_t min_reachable = -1;
    int32_t max_reachable = -1;
    int32_t min_unreachable = -1;
    int32_t max_unreachable = -1;
};

// The table: rows in file order and colour -> function name (a later row wins).
struct WangScriptTable
{
    std::vector<WangScriptRow> rows;
    std::map<uint32_t, std::string> color_to_function;
    // Counts the loads, so that the spawn functions made from the table follow it.
    uint32_t generation = 0;
};

// Parses the table's text with the general table reader (cells trimmed of blanks and tabs) and appends
// its rows. Colours are hexadecimal AARRGGBB; a row whose first cell is empty or begins with "#" is
// skipped; empty or non-numeric numbers are -1. A table whose first row has not exactly six cells logs
// "Loading " + file + " failed! The width should be 6" and changes nothing. Lines are read only as far
// as the bytes go: nothing past the end is touched.
bool ParseWangScriptTable(const std::string& text, const std::string& file, WangScriptTable& table);
// Reads the file and parses it; a file that cannot be opened logs "Unable to open csv-file: " and then
// the width line, and gives false.
bool LoadWangScriptTable(const std::string& file, WangScriptTable& table);

// The process-wide table that wang layouts and the path check read. Loaded on the main thread before
// any generation job starts; only read afterwards.
WangScriptTable& GetWangScriptTable();

// Spawn functions made from a table: each colour registered in ascending order.
class TableSpawnFunctions : public ISpawnFunctions
{
public:
    explicit TableSpawnFunctions(const WangScriptTable& table);
    int32_t FindSpawnFunction(const std::string& name) const override;
    int32_t FindSpawnFunctionByColor(uint32_t color) const override;

private:
    std::vector<std::string> mNames;
    std::map<uint32_t, int32_t> mColorToIndex;
};

// The spawn functions of a script file, null for an empty name. Set once, before generation.
using SpawnFunctionsProvider = std::function<const ISpawnFunctions*(const std::string& script_file)>;
void SetSpawnFunctionsProvider(SpawnFunctionsProvider provider);
const ISpawnFunctions* GetSpawnFunctions(const std::string& script_file);

} // namespace worldgen
