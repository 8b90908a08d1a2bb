/*
 * Turns the gun actions into a ";"-separated table with one row per action and one column per
 * spawn level, and writes it to a file. With normalise, a first pass sums the weights of each
 * level and a second pass prints every weight as a percentage of its sum; otherwise the
 * probability texts go out as they stand in the records. Each row has the same number of
 * separators, because the import derives the level from the column.
 */
#include "component_updators/items/action_spawn_table.h"
#include "debug/tools/gun_actions_tool.h"
#include "debug/tools/tool_files.h"
#include "gameplay_utils/tables/gun_action_table.h"
#include "utils/logger/logger.h"
#include "utils/string/string_cast.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"

#include <cmath>

#include <iomanip>
#include <sstream>

namespace {

constexpr int kGunCsvLevels = 20;    // levels 0 to 19 are columns of the table
constexpr int kGunCsvIdWidth = 24;   // characters of the right-aligned id cell
constexpr int kGunCsvLevelWidth = 6; // characters of a right-aligned level title

std::string GunCsvRightAligned(const std::string& text, int width)
{
    // setw sets a minimum: a longer text is not cut, it only makes its cell wider.
    std::ostringstream out;
    out << std::setw(width) << text;
    return out.str();
}

// A record's text as one cell: the table's separator and line ends would split it.
std::string GunCsvCellText(const std::string& text)
{
    std::string cell;
    for (char c : text) {
        if (c != ';' && c != '\n' && c != '\r') {
            cell += c;
        }
    }
    return cell;
}

// A probability as the spawn table weighs it: 0 for one the table refuses.
float GunCsvWeight(const std::string& text)
{
    return ReadActionSpawnWeight(text).value_or(0.0f);
}

} // namespace

std::string GunActionsCsvHeader()
{
    std::string header = GunCsvRightAligned("ID", kGunCsvIdWidth) + ";";
    for (int level = 0; level < kGunCsvLevels; ++level) {
        header += GunCsvRightAligned(std::to_string(level), kGunCsvLevelWidth) + ";";
    }
    return header;
}

// The result reaches only as far as the highest level in use, so it can be shorter than the table
// and even empty; whoever indexes it must check its size first.
std::vector<float> SumSpawnProbabilitiesByLevel(const std::vector<ConfigGunActionInfo>& actions)
{
    std::vector<float> sums;
    for (const ConfigGunActionInfo& action : actions) {
        const std::vector<std::string> levels = kuvo::Split(",", action.action_spawn_level, true);
        const std::vector<std::string> probabilities =
            kuvo::Split(",", action.action_spawn_probability, true);
        if (levels.size() != probabilities.size()) {
            logger_error << action.action_id << " - spawn_levels.size() == spawn_probs.size()\n";
        }
        // Walks the levels, not the probabilities, so surplus probabilities are ignored.
        for (size_t i = 0; i < levels.size(); ++i) {
            const int level = kuvo::CastFromString<int>(levels[i], 0);
            if (level < 0 || level >= kGunCsvLevels) {
                continue; // the table has no column for it
            }
            if (static_cast<size_t>(level) >= sums.size()) {
                sums.resize(static_cast<size_t>(level) + 1, 0.0f);
            }
            sums[static_cast<size_t>(level)] +=
                i < probabilities.size() ? GunCsvWeight(probabilities[i]) : 0.0f;
        }
    }
    return sums;
}

std::string GunActionsCsvText(const std::vector<ConfigGunActionInfo>& actions, bool normalise)
{
    const std::vector<float> sums = normalise ? SumSpawnProbabilitiesByLevel(actions) : std::vector<float>();
    std::ostringstream out;
    out << GunActionsCsvHeader() << "\n";
    for (const ConfigGunActionInfo& action : actions) {
        out << GunCsvRightAligned(GunCsvCellText(action.action_id), kGunCsvIdWidth) << ";";
        const std::vector<std::string> level_texts = kuvo::Split(",", action.action_spawn_level, true);
        const std::vector<std::string> probabilities =
            kuvo::Split(",", action.action_spawn_probability, true);
        // j points to the action's next unwritten level and moves on only when column k matches
        // it. Levels "0,2" with "1,0.5" fill column 0 with 1, leave column 1 empty and fill column
        // 2 with 0.5. With "3,1" the 1 is not written, since its column has passed by the time j
        // reaches it.
        size_t j = 0;
        for (int k = 0; k < kGunCsvLevels; ++k) {
            if (j < level_texts.size() && kuvo::CastFromString<int>(level_texts[j], 0) == k) {
                // When the list of probabilities is too short, the plain table gets an empty cell,
                // which the import reads as no spawn at that level.
                const std::string probability = j < probabilities.size() ? probabilities[j] : std::string();
                if (normalise) {
                    const float p = GunCsvWeight(probability);
                    const bool has_sum =
                        static_cast<size_t>(k) < sums.size() && sums[static_cast<size_t>(k)] != 0.0f;
                    // Dividing by 1 when there is no usable sum makes a zero weight print as 0
                    // instead of a 0/0 result. Otherwise a weight of 0.5 at a level that sums to 2
                    // prints 25.
                    const float d = has_sum ? sums[static_cast<size_t>(k)] : 1.0f;
                    // Negative weights can bring a level's sum near 0: a share past the largest float
                    // is no share, and its cell stays empty.
                    if (const float share = p / d * 100.0f; std::isfinite(share)) {
                        out << share;
                    }
                } else {
                    out << GunCsvCellText(probability);
                }
                ++j;
            }
            // Written for empty cells too, which keeps level k in column k + 1, after the id.
            out << ";";
        }
        out << "\n";
    }
    return out.str();
}

bool ExportGunActionsCSV(const std::string& path, bool normalise)
{
    const std::string text = GunActionsCsvText(GetGunActionInfos(), normalise);
    if (ToolFileSystem().WriteWholeTextFile(path, text, 0, zoru::LOCATION_WORKING_DIR) != 1) {
        logger_error << "Unable to write " << path << "\n";
        return false;
    }
    return true;
}
