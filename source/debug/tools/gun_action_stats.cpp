#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/gun_actions_tool.h"
#include "gameplay_utils/contexts/item_context.h"
#include "procedural_utils/position_random.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/fileio/file_system.h"

#include <map>
#include <sstream>

namespace {

constexpr int kGunStatsSamples = 1000000;

} // namespace

std::string PickRandomActionId(float x, float y, int level, int seed_offset)
{
    // The world seed as the chests add it (0 while no world is chosen, as in the tool's own mode).
    worldgen::PositionSeededRandom generator(x, y, static_cast<uint32_t>(seed_offset) + ItemWorldSeed());
    ActionSpawnEntry picked;
    return SpawnActionItem(level, generator, picked) ? picked.action_id : std::string();
}

bool WriteGunActionSpawnStats(const std::string& path, int level)
{
    if (GetActionSpawnTable().levels.empty()) {
        BuildActionSpawnTable();
    }
    std::map<std::string, int> counts;
    const ActionSpawnTable& table = GetActionSpawnTable();
    const bool empty_level = level < 0 || static_cast<size_t>(level) >= table.levels.size() ||
                             table.levels[static_cast<size_t>(level)].empty();
    if (empty_level) {
        // Every draw would fail and log the empty level: said once, and counted as failed draws.
        logger << "Spawn statistics - no action spawns at level " << level << "\n";
        counts[""] = kGunStatsSamples;
    }
    for (int i = 0; !empty_level && i < kGunStatsSamples; ++i) {
        const float x = RandomFloat(-50000.0f, 50000.0f);
        const float y = RandomFloat(0.0f, 50000.0f);
        const int s = RandomInRange(0, 10);
        ++counts[PickRandomActionId(x, y, level, s)];
    }
    std::ostringstream out;
    for (const auto& [id, count] : counts) {
        out << id << ";" << static_cast<double>(count) / kGunStatsSamples << ";\n";
    }
    // The statistics go through a file system of their own, as the tool's other files do not need to.
    zoru::FileSystem files;
    if (files.WriteWholeTextFile(path, out.str(), 0, zoru::LOCATION_WORKING_DIR) != 1) {
        logger_error << "Unable to write " << path << "\n";
        return false;
    }
    return true;
}
