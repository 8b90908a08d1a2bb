/*
 * Reads the options of the gun-actions mode and runs the jobs they ask for in a fixed order:
 * statistics, icons and to-do list, export, import. An option's value both switches its job on and
 * supplies its path or setting. Jobs don't stop one another; their results are gathered in one
 * flag that decides the exit code.
 */
#include "debug/tools/gun_actions_tool.h"

#include "debug/tools/gun_actions_import.h"
#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

namespace {

constexpr int kGunStatsLevels = 9; // the statistics cover levels 0 to 8

void LogGunActionsUsage()
{
    logger << "Usage: \n";
    logger << "tolvek -gun_actions -e gun_actions.csv -normalize 1\t// export\n";
    logger << "tolvek -gun_actions -csv gun_actions.csv -lua data/scripts/gun/gun_actions.lua -out "
              "gun_actions_out.lua\t// import\n";
    logger << "tolvek -gun_actions -generate_icons 1 -update_todo docs/gun_actions_todo.md\t\t// creates "
              "missing "
              "icons, adds them to gun_actions_todo.md\n";
    logger << "tolvek -gun_actions -generate_stats docs/stats/spawn_stats_\n";
}

} // namespace

std::string GunToolOptionValue(const std::string& name, const std::vector<std::string>& args,
                               const std::string& fallback)
{
    for (size_t i = 0; i + 1 < args.size(); ++i) {
        if (kuvo::RemoveWhiteSpace(args[i]) != name) {
            continue;
        }
        const std::string& value = args[i + 1];
        // An option directly followed by another one has no value: in "-e -normalize 1" the export
        // path stays at its fallback, and the export doesn't run.
        if (!value.empty() && value[0] != '-') {
            return value;
        }
    }
    return fallback;
}

int GunActionsTool(const std::vector<std::string>& args)
{
    const std::string export_path = GunToolOptionValue("-e", args, "");
    const std::string normalize = GunToolOptionValue("-normalize", args, "0");
    const std::string csv = GunToolOptionValue("-csv", args, "");
    const std::string lua = GunToolOptionValue("-lua", args, "");
    const std::string out = GunToolOptionValue("-out", args, "");
    const std::string icons = GunToolOptionValue("-generate_icons", args, "");
    const std::string todo = GunToolOptionValue("-update_todo", args, "");
    const std::string stats = GunToolOptionValue("-generate_stats", args, "");

    bool did_something = false;
    bool ok = true;
    if (!stats.empty()) {
        for (int level = 0; level < kGunStatsLevels; ++level) {
            // The prefix is extended as plain text: "docs/stats/spawn_stats_" gives
            // "docs/stats/spawn_stats_0.csv" up to "docs/stats/spawn_stats_8.csv".
            ok = WriteGunActionSpawnStats(stats + std::to_string(level) + ".csv", level) && ok;
        }
        did_something = true;
    }
    if (!icons.empty() || !todo.empty()) {
        // One call for both options, so that icons and to-do entries come from the same list of
        // missing files.
        ok = GenerateMissingActionIcons(!icons.empty(), !todo.empty(), todo) && ok;
        did_something = true;
    }
    if (!export_path.empty()) {
        logger << "Writing CSV file... ";
        ok = ExportGunActionsCSV(export_path, normalize == "1") && ok;
        logger << "done\n";
        did_something = true;
    }
    // The import needs all three paths. If one is missing and no other job ran, the usage is
    // logged and the result is still 0.
    if (!csv.empty() && !lua.empty() && !out.empty()) {
        logger << "Exporting gun_actions.lua... ";
        ok = ImportGunActionsCSV(csv, lua, out) && ok;
        logger << "done\n";
    } else if (!did_something) {
        LogGunActionsUsage();
    }
    if (!ok) {
        logger_error << "gun_actions - a job failed (see above)\n";
        return 1;
    }
    return 0;
}
