/*
 * Gathers the saved statistics of many runs into one text report and one picture of where they
 * ended. WriteStatisticsReport drives it: CollectStatsFiles lists the files, AddStatsRun folds
 * each into a shared StatsReportState, and PrintStatsReport and DeathMapImage read that state
 * afterwards. DeathMapCell puts world positions on the grid for both the picture and the depth
 * rows, so the two use the same scale.
 */
#include "debug/tools/statistics_report.h"

#include "debug/tools/tool_files.h"
#include "persistence/game_stats.h"
#include "reflection/xml_file.h"
#include "utils/math/statistics_helper.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/image_file.h"

#include <algorithm>
#include <map>

namespace {

constexpr float kDeathMapCellScale = 0.01f; // grid cells per world pixel
constexpr float kDeathMapCentre = 200.0f;   // the cell of the world's origin
constexpr const char* kDeathMapFile = "death_map.png";

// Zero stands for the average of no values, which avoids a division by zero.
double StatsAverage(const kuvo::math::CStatisticsHelper<double>& stats)
{
    return stats.GetCount() == 0 ? 0.0 : stats.GetTotal() / static_cast<double>(stats.GetCount());
}

// True for a path with a dot right after a separator. That keeps the recursion from following "."
// and ".." entries, and it also leaves out folders whose name starts with a dot, such as
// "runs/.old".
bool StatsReportSkipsFolder(const std::string& path)
{
    for (const char* dots : {"/.", "/..", "\\.", "\\.."}) {
        if (kuvo::ContainsString(dots, path)) {
            return true;
        }
    }
    return false;
}

// The totals over all runs. The grid is stored row by row, with a cell at column + row *
// kDeathMapSize; by_depth has one entry per grid row.
struct StatsReportState
{
    std::vector<int32_t> grid = std::vector<int32_t>(kDeathMapSize * kDeathMapSize, 0);
    std::vector<kuvo::math::CStatisticsHelper<double>> by_depth =
        std::vector<kuvo::math::CStatisticsHelper<double>>(kDeathMapSize);
    kuvo::math::CStatisticsHelper<double> overall;
    std::map<std::string, int> causes;
};

void AddStatsRun(StatsReportState& state, const std::string& path)
{
    impl::ConfigPlayerStats file;
    LoadXmlFile(file, path);
    const GameStats run = file.stats;
    // An end at exactly (0, 0) drops the whole run: it counts neither for the map nor for the play
    // times or causes.
    if (run.death_pos.x == 0.0f && run.death_pos.y == 0.0f) {
        return;
    }
    const int32_t column = DeathMapCell(run.death_pos.x);
    const int32_t row = DeathMapCell(run.death_pos.y);
    // The row is checked on its own because a run too far left or right for the map still counts
    // for its depth.
    const bool row_inside = row >= 0 && row < kDeathMapSize;
    if (column >= 0 && column < kDeathMapSize && row_inside) {
        ++state.grid[static_cast<size_t>(column + row * kDeathMapSize)];
    }
    // A run without play time would pull down the averages and the minimum, so it is left out of
    // them, but it stays on the map and in the causes.
    if (run.playtime != 0.0) {
        state.overall.Add(run.playtime);
        if (row_inside) {
            state.by_depth[static_cast<size_t>(row)].Add(run.playtime);
        }
    }
    const std::string cause = DeathCause(run.killed_by);
    if (!cause.empty()) {
        ++state.causes[cause];
    }
}

void PrintStatsReport(const StatsReportState& state, std::ostream& out)
{
    out << "average playtime: " << StatsAverage(state.overall) << std::endl;
    out << "playtime based on y: " << std::endl;
    out << "y;average;count;min;max\n";
    for (int row = 0; row < kDeathMapSize; ++row) {
        const kuvo::math::CStatisticsHelper<double>& depth = state.by_depth[static_cast<size_t>(row)];
        if (depth.GetCount() == 0) {
            continue;
        }
        // Reverses DeathMapCell: row 215 prints as (215 - 200) / 0.01 = 1500, the smallest y of
        // that row. Only row 0 reaches further up, because truncation toward zero also puts cell
        // values between -1 and 0 there.
        const float y = (static_cast<float>(row) - kDeathMapCentre) / kDeathMapCellScale;
        out << y << "; " << StatsAverage(depth) << "; " << depth.GetCount() << "; " << depth.GetMinimum()
            << "; " << depth.GetMaximum() << "; " << std::endl;
    }
    for (const auto& [cause, count] : state.causes) {
        out << cause << ", " << count << "\n";
    }
}

} // namespace

// Appends to the list it is given, so the recursive calls all fill the same one.
void CollectStatsFiles(const std::string& folder, std::vector<std::string>& files)
{
    zoru::FileSystem& file_system = ToolFileSystem();
    // The listing resolves a rooted path as it stands and any other in the working folder.
    const int location = zoru::LOCATION_WORKING_DIR;
    for (const std::string& sub : file_system.GetDirectories(location, folder)) {
        if (!StatsReportSkipsFolder(sub)) {
            CollectStatsFiles(sub, files);
        }
    }
    for (const std::string& file : file_system.GetFiles(location, folder)) {
        if (kuvo::ContainsString("_stats.xml", file)) {
            files.push_back(file);
        }
    }
}

// 1550 gives 215.5 and so cell 215; -50 gives 199.5 and cell 199. The result is not clamped, so
// callers must check it against the grid.
int32_t DeathMapCell(float world)
{
    return static_cast<int32_t>(world * kDeathMapCellScale + kDeathMapCentre);
}

std::string DeathCause(const std::string& killed_by)
{
    // A death by no one (drowning, a fall) is recorded as " | drowning": the killer's piece is blank, and
    // the cause is the first piece that is not.
    for (const std::string& piece : kuvo::Split("|", killed_by)) {
        const std::string cause = kuvo::RemoveWhiteSpace(piece);
        if (!cause.empty()) {
            // A first piece of "NULL" says too little alone, so the text comes back complete and
            // untrimmed. When every piece is blank the result is empty, and AddStatsRun counts no
            // cause.
            return cause == "NULL" ? killed_by : cause;
        }
    }
    return std::string();
}

kuvo::CArray2D<uint32_t> DeathMapImage(const std::vector<int32_t>& counts)
{
    kuvo::CArray2D<uint32_t> image(kDeathMapSize, kDeathMapSize);
    const int32_t most = counts.empty() ? 0 : *std::max_element(counts.begin(), counts.end());
    for (size_t i = 0; i < counts.size() && i < static_cast<size_t>(kDeathMapSize * kDeathMapSize); ++i) {
        // Past this test the highest count is at least 1, so the division below is sound. Skipped
        // cells keep the value the new image gave them.
        if (counts[i] <= 0) {
            continue;
        }
        // Colours are relative to the fullest cell. With a highest count of 4, a cell of 1 has
        // share 0.25, so red is 191, green 63 and the pixel 0xFFBF3F00.
        const float share = static_cast<float>(counts[i]) / static_cast<float>(most);
        const auto red = static_cast<uint32_t>(static_cast<int>((1.0f - share) * 255.0f));
        const auto green = static_cast<uint32_t>(static_cast<int>(share * 255.0f));
        image.GetData()[i] = red << 16 | green << 8 | 0xFFu << 24;
    }
    return image;
}

bool WriteStatisticsReport(const std::string& folder, std::ostream& out)
{
    std::vector<std::string> files;
    CollectStatsFiles(folder, files);
    StatsReportState state;
    for (const std::string& path : files) {
        AddStatsRun(state, path);
    }
    // The text goes out before the image is tried, so a failed write still leaves the full report.
    // A folder without matching files gives an average of 0, no rows and an empty map.
    PrintStatsReport(state, out);
    if (!zoru::SaveImage(kDeathMapFile, DeathMapImage(state.grid))) {
        out << "Unable to write " << kDeathMapFile << "\n";
        return false;
    }
    return true;
}
