/*
 * Turns the comma-separated spawn levels and weights of the gun actions into a row list and a
 * weight sum per level, then draws rows from them. BuildActionSpawnTable has to run before a draw
 * can choose anything. A draw scales one generator value by the weight sum and walks the rows,
 * subtracting weights until the rest fits into a row. The shared table stays as built until
 * ClearActionSpawnTable empties it, so a persistent flag gained later changes nothing before a
 * rebuild.
 */
#include "component_updators/items/action_spawn_table.h"

#include <cmath>

#include "component_updators/items/chest_spawn_queue.h"
#include "gameplay_utils/contexts/item_context.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"

namespace {

constexpr int32_t kBuiltLevels = 10;

bool ActionAvailable(const ConfigGunActionInfo& info)
{
    if (info.action_spawn_requires_flag.empty() || ItemIsDailyRun()) {
        return true;
    }
    const ItemContext& context = GetItemContext();
    return context.has_persistent_flag && context.has_persistent_flag(info.action_spawn_requires_flag);
}

void AddRows(ActionSpawnTable& table, const ConfigGunActionInfo& info)
{
    const std::vector<std::string> levels = kuvo::Split(",", info.action_spawn_level, true);
    const std::vector<std::string> weights = kuvo::Split(",", info.action_spawn_probability, true);
    // Levels and weights pair by position: levels "1,2" with weights "0.5" give level 1 the weight
    // 0.5 and level 2 the weight 0.
    for (size_t i = 0; i < levels.size(); ++i) {
        const auto level = kuvo::CastFromString<long long>(levels[i], 0);
        // The check runs on the wide value, before the casts below could wrap it into a valid
        // index.
        if (level < 0 || level > kMaxActionSpawnLevel) {
            logger_error << "BuildActionSpawnTable - " << info.action_id << ": refused spawn level " << level
                         << "\n";
            continue;
        }
        const std::optional<float> read = ReadActionSpawnWeight(i < weights.size() ? weights[i] : "0");
        // A missing weight is read as "0" and accepted, so a refusal means weights[i] exists and
        // can be logged.
        if (!read) {
            logger_error << "BuildActionSpawnTable - " << info.action_id << ": refused spawn probability "
                         << weights[i] << "\n";
        }
        // A refused weight still leaves a row, of weight 0, which the draws pass over.
        const float weight = read.value_or(0.0f);
        const auto at = static_cast<size_t>(level);
        if (at >= table.totals.size()) {
            table.totals.resize(at + 1, 0.0f);
        }
        if (at >= table.levels.size()) {
            table.levels.resize(at + 1);
        }
        table.totals[at] += weight;
        table.levels[at].push_back(ActionSpawnEntry{info.action_id, info.action_max_uses, info.action_type,
                                                    static_cast<int32_t>(level), weight,
                                                    info.custom_xml_file});
    }
}

void LogEmptyLevel(int32_t level)
{
    logger_error << "Error - SpawnActionItem() - There's nothing to spawn for level: " << level << "\n";
}

} // namespace

std::optional<float> ReadActionSpawnWeight(const std::string& text)
{
    const float weight = kuvo::CastFromString<float>(text, 0.0f);
    // Written as a negated <= so that NaN, for which <= is false, is refused too.
    if (!(std::fabs(weight) <= kMaxActionSpawnWeight)) {
        return std::nullopt;
    }
    return weight;
}

ActionSpawnTable& GetActionSpawnTable()
{
    static ActionSpawnTable table;
    return table;
}

void BuildActionSpawnTable()
{
    ActionSpawnTable& table = GetActionSpawnTable();
    if (!table.levels.empty()) {
        return;
    }
    // Sized before the records are read: a non-empty levels marks the table as built, even when no
    // action is available.
    table.levels.resize(kBuiltLevels);
    if (GetCachedGunActionInfos().empty()) {
        GetGunActionInfos();
    }
    for (const ConfigGunActionInfo& info : GetCachedGunActionInfos()) {
        if (ActionAvailable(info)) {
            AddRows(table, info);
        }
    }
}

void ClearActionSpawnTable()
{
    GetActionSpawnTable() = ActionSpawnTable();
}

bool SpawnActionItem(int32_t level, kuvo::RandomGenerator& generator, ActionSpawnEntry& out)
{
    const ActionSpawnTable& table = GetActionSpawnTable();
    // A level past totals returns before Next and leaves the generator untouched: if the highest
    // named level is 6, level 8 draws and logs nothing.
    if (level < 0 || static_cast<size_t>(level) >= table.totals.size() ||
        static_cast<size_t>(level) >= table.levels.size()) {
        return false;
    }
    const auto at = static_cast<size_t>(level);
    float m = static_cast<float>(generator.Next()) * table.totals[at];
    for (const ActionSpawnEntry& row : table.levels[at]) {
        // Weights 0.5, 0.3 and 0.2 with m at 0.6: 0.6 exceeds 0.5, the remaining 0.1 fits into
        // 0.3, so the second row wins. Asking for a positive weight keeps an m of 0 from choosing
        // a row of weight 0.
        if (row.weight > 0.0f && m <= row.weight) {
            out = row;
            return true;
        }
        m -= row.weight;
    }
    if (table.levels[at].empty()) {
        LogEmptyLevel(level);
    }
    return false;
}

bool SpawnActionItemOfType(int32_t level, kuvo::RandomGenerator& generator, int32_t action_type,
                           ActionSpawnEntry& out)
{
    const ActionSpawnTable& table = GetActionSpawnTable();
    if (level < 0 || table.levels.empty()) {
        // The value is drawn and dropped so that this path advances the generator by one like the
        // others.
        generator.Next();
        return false;
    }
    if (static_cast<size_t>(level) >= table.levels.size()) {
        logger_error << "Error - trying to spawn items with a level higher than we have items\n";
        level = static_cast<int32_t>(table.levels.size()) - 1;
    }
    const std::vector<ActionSpawnEntry>& rows = table.levels[static_cast<size_t>(level)];
    float sum = 0.0f;
    for (const ActionSpawnEntry& row : rows) {
        sum += row.action_type == action_type ? row.weight : 0.0f;
    }
    float m = static_cast<float>(generator.Next()) * sum;
    for (const ActionSpawnEntry& row : rows) {
        if (row.action_type != action_type) {
            continue;
        }
        if (row.weight > 0.0f && m <= row.weight) {
            out = row;
            return true;
        }
        m -= row.weight;
    }
    // A level that has rows but none of this type gives false without a log.
    if (rows.empty()) {
        LogEmptyLevel(level);
    }
    return false;
}

void SpawnActionItemAt(float x, float y, int32_t level, kuvo::RandomGenerator& generator)
{
    ActionSpawnEntry row;
    if (SpawnActionItem(level, generator, row)) {
        QueueActionItemSpawn(row.action_id, x, y, row.max_uses);
    }
}
