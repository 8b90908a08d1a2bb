// libFuzzer entry for the readers of the gun action table's records (what the actions' script
// registers, which modders edit): the spawn table that chests and card spots draw from, and the spawn
// table the gun-actions tool writes (`-gun_actions`). The bytes are the records, one a line, their
// members separated by '|': id, spawn levels, spawn probabilities, type, maximum uses. Every level of
// the spawn table keeps a finite total and rows of weights within the largest either way, a draw
// always ends, and the tool's table has one line per record plus its header, each of 21 cells.
// Built and run by scripts/fuzz-gun-actions.sh, not by the normal build.

#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/gun_actions_tool.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/logger/logger.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <sstream>
#include <string>
#include <vector>

namespace {

void Check(bool condition)
{
    if (!condition) {
        std::abort();
    }
}

std::vector<std::string> Fields(const std::string& line)
{
    std::vector<std::string> fields(5);
    size_t field = 0;
    for (char c : line) {
        if (c == '|' && field + 1 < fields.size()) {
            ++field;
        } else {
            fields[field] += c;
        }
    }
    return fields;
}

std::vector<ConfigGunActionInfo> Records(const std::string& text)
{
    std::vector<ConfigGunActionInfo> records;
    std::istringstream lines(text);
    std::string line;
    while (std::getline(lines, line) && records.size() < 256) {
        const std::vector<std::string> fields = Fields(line);
        ConfigGunActionInfo record;
        record.action_id = fields[0];
        record.action_spawn_level = fields[1];
        record.action_spawn_probability = fields[2];
        record.action_type = std::atoi(fields[3].c_str());
        record.action_max_uses = std::atoi(fields[4].c_str());
        records.push_back(record);
    }
    return records;
}

void CheckSpawnTable()
{
    const ActionSpawnTable& table = GetActionSpawnTable();
    Check(table.totals.size() <= static_cast<size_t>(kMaxActionSpawnLevel) + 1);
    for (float total : table.totals) {
        Check(std::isfinite(total));
    }
    for (const std::vector<ActionSpawnEntry>& level : table.levels) {
        for (const ActionSpawnEntry& row : level) {
            Check(std::isfinite(row.weight) && std::fabs(row.weight) <= kMaxActionSpawnWeight);
        }
    }
    kuvo::RandomGenerator generator;
    generator.SetSeed(12345.0);
    for (int32_t level = -1; level < 12; ++level) {
        ActionSpawnEntry picked;
        SpawnActionItem(level, generator, picked);
        SpawnActionItemOfType(level, generator, 0, picked);
    }
}

// The tool's table: the header and one line per record, each of an id and 20 level cells; a normalised
// cell is empty or a finite number.
void CheckToolTable(const std::string& text, size_t records, bool normalised)
{
    const size_t lines = static_cast<size_t>(std::count(text.begin(), text.end(), '\n'));
    Check(lines == records + 1);
    std::istringstream in(text);
    std::string line;
    std::getline(in, line);
    while (std::getline(in, line)) {
        Check(std::count(line.begin(), line.end(), ';') == 21);
        std::istringstream cells(line);
        std::string cell;
        std::getline(cells, cell, ';');
        while (normalised && std::getline(cells, cell, ';')) {
            Check(cell.empty() || std::isfinite(std::strtod(cell.c_str(), nullptr)));
        }
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int* /*argc*/, char*** /*argv*/)
{
    Logger::SetFileName("/dev/null");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const std::vector<ConfigGunActionInfo> records =
        Records(std::string(reinterpret_cast<const char*>(data), size));
    SetGunActionCollector([&records](std::vector<ConfigGunActionInfo>& list,
                                     std::map<std::string, ConfigGunActionInfo>& by_id) {
        for (const ConfigGunActionInfo& record : records) {
            list.push_back(record);
            by_id[record.action_id] = record;
        }
    });
    ResetGunActionTable();
    ClearActionSpawnTable();
    BuildActionSpawnTable();
    CheckSpawnTable();
    for (float sum : SumSpawnProbabilitiesByLevel(records)) {
        Check(std::isfinite(sum));
    }
    CheckToolTable(GunActionsCsvText(records, false), records.size(), false);
    CheckToolTable(GunActionsCsvText(records, true), records.size(), true);
    SetGunActionCollector(nullptr);
    ResetGunActionTable();
    ClearActionSpawnTable();
    return 0;
}
