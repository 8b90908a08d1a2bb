/*
 * Writes the profiler's statistics as a CSV table, a text list and a history table that gains a
 * column with each run. WriteProfilerReports drives the three under one statistics lock. The
 * writers take their scopes from a shared helper that sorts them by total, and a second helper
 * turns a failed write into a log line and a false result. An existing history is parsed into a
 * grid first and then rewritten, with its rows matched to scopes by name.
 */
#include "debug/profiler/profiler_reports.h"

#include "utils/logger/logger.h"
#include "utils/string/string_utils.h"

#include <algorithm>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <vector>

namespace {

using ProfilerPair = std::pair<std::string, const SimpleProfilerGlobal::TProfilerData*>;

// Largest total first (the sort puts the smallest first; the writers walk it backwards).
std::vector<ProfilerPair> ProfilerPairsByTotal(const ProfilerStatistics& statistics)
{
    // The pairs hold plain pointers into the statistics, so they are valid only while those stay
    // unchanged; WriteProfilerReports keeps its lock until all three files are done.
    std::vector<ProfilerPair> pairs;
    for (const auto& [name, data] : statistics) {
        pairs.emplace_back(name, data.get());
    }
    std::stable_sort(pairs.begin(), pairs.end(), [](const ProfilerPair& a, const ProfilerPair& b) {
        return a.second->GetTotal() < b.second->GetTotal();
    });
    // Scopes with equal totals come out in the reverse of their order in the statistics, because
    // the stable sort's whole result is turned round.
    std::reverse(pairs.begin(), pairs.end());
    return pairs;
}

bool ProfilerReportWritten(std::ofstream& out, const std::string& path)
{
    // Closing flushes the buffer, so an error on the last bytes shows only afterwards. A file that
    // failed to open is caught here too.
    out.close();
    if (out.fail()) {
        logger_error << "Profiler report - unable to write " << path << "\n";
        return false;
    }
    return true;
}

// The cells of a row of the history, without the empty cell after its last separator.
std::vector<std::string> HistoryRowCells(const NamedListRecord& grid, int32_t row)
{
    std::vector<std::string> cells;
    for (int32_t c = 0; c < grid.width; ++c) {
        cells.push_back(grid.Cell(c, row));
    }
    // Rows shorter than the grid are padded with empty cells; dropping these puts the new value
    // right after the last old one.
    while (!cells.empty() && cells.back().empty()) {
        cells.pop_back();
    }
    return cells;
}

} // namespace

bool WriteProfilerReportCsv(const std::string& path, const ProfilerStatistics& statistics)
{
    std::ofstream out(path, std::ios::trunc);
    out << "name;average;max;total;call#;\n";
    for (const auto& [name, data] : ProfilerPairsByTotal(statistics)) {
        out << name << ";" << data->GetAverage() << ";" << data->GetMaximum() << ";" << data->GetTotal()
            << ";" << data->GetCount() << ";\n";
    }
    return ProfilerReportWritten(out, path);
}

bool WriteProfilerReportText(const std::string& path, bool echo, const ProfilerStatistics& statistics)
{
    std::ofstream out(path, std::ios::trunc);
    for (const auto& [name, data] : ProfilerPairsByTotal(statistics)) {
        // Built once, so that the file and the log get the same text.
        std::ostringstream line;
        line << name << ": average " << data->GetAverage() << ", max " << data->GetMaximum() << ", total "
             << data->GetTotal() << ", call# " << data->GetCount() << "\n";
        out << line.str();
        if (echo) {
            logger << line.str();
        }
    }
    return ProfilerReportWritten(out, path);
}

bool WriteProfilerHistoryCsv(const std::string& path, const ProfilerStatistics& statistics)
{
    std::vector<ProfilerPair> pairs = ProfilerPairsByTotal(statistics);
    const std::string stamp = GetTimeStampString();
    std::error_code error;
    if (!std::filesystem::exists(path, error)) {
        std::ofstream out(path, std::ios::trunc);
        out << "function_name"
            << ";" << stamp << ";"
            << "\n";
        for (const auto& [name, data] : pairs) {
            out << name << ";" << data->GetAverage() << ";"
                << "\n";
        }
        return ProfilerReportWritten(out, path);
    }
    // Reading has to be finished before the output stream below opens, since std::ios::trunc
    // empties the file.
    const NamedListRecord grid = LoadProfilerCsv(path, ';');
    // A width of 0 covers a file that did not open, a table over the cell limit, and a text
    // without separators, an empty one included.
    if (grid.width == 0) {
        // Writing now would lose every earlier run.
        logger_error << "Profiler history - unable to read " << path << ", left as it is\n";
        return false;
    }
    std::ofstream out(path, std::ios::trunc);
    for (const std::string& cell : HistoryRowCells(grid, 0)) {
        out << cell << ";";
    }
    out << stamp << ";"
        << "\n";
    for (int32_t r = 1; r < grid.height; ++r) {
        const std::string& key = grid.Cell(0, r);
        if (key.empty()) {
            continue;
        }
        const auto found = std::find_if(pairs.begin(), pairs.end(),
                                        [&key](const ProfilerPair& p) { return p.first == key; });
        for (const std::string& cell : HistoryRowCells(grid, r)) {
            out << cell << ";";
        }
        if (found == pairs.end()) {
            // A scope without statistics this time gets 0 and not an empty cell: ParseProfilerCsv
            // skips empty pieces, so on the next read later values would slide one column to the
            // left.
            out << "0";
        } else {
            out << found->second->GetAverage();
            *found = pairs.back();
            // The matched pair is removed by moving the last one into its place. That changes the
            // order, which no longer matters because the search goes by name.
            pairs.pop_back();
        }
        out << ";"
            << "\n";
    }
    return ProfilerReportWritten(out, path);
}

NamedListRecord ParseProfilerCsv(const std::string& text, char separator)
{
    std::vector<std::string> lines;
    std::istringstream in(text);
    for (std::string line; std::getline(in, line);) {
        lines.push_back(line);
    }
    NamedListRecord table;
    for (const std::string& line : lines) {
        // The width is the largest count of separators in a line, which fits rows that end each
        // cell with one: "a;1;2;" has three separators and three columns.
        table.width =
            std::max(table.width, static_cast<int32_t>(std::count(line.begin(), line.end(), separator)));
    }
    // The product is taken in 64 bits, since 70000 by 70000 cells would overflow the 32-bit size
    // below.
    if (static_cast<std::int64_t>(table.width) * static_cast<std::int64_t>(lines.size()) > kMostProfilerCsvCells) {
        // Each cell is a text of its own: a table this size would take gigabytes for a file of kilobytes.
        logger_error << "Profiler history - a table of " << table.width << " columns and " << lines.size()
                     << " rows is more than " << kMostProfilerCsvCells << " cells: not read\n";
        return {};
    }
    table.height = static_cast<int32_t>(lines.size());
    table.size = table.width * table.height;
    if (table.height == 0) {
        return table;
    }
    table.cells.assign(static_cast<size_t>(table.size) + 1, "");
    for (size_t r = 0; r < lines.size(); ++r) {
        std::istringstream pieces(lines[r]);
        int32_t column = 0;
        // Testing the column first stops a line at the table's width, so its pieces cannot run
        // into the next row's cells.
        for (std::string piece; column < table.width && std::getline(pieces, piece, separator);) {
            if (!piece.empty()) {
                table.cells[r * static_cast<size_t>(table.width) + static_cast<size_t>(column++)] =
                    kuvo::RemoveWhiteSpace(piece);
            }
        }
    }
    return table;
}

NamedListRecord LoadProfilerCsv(const std::string& path, char separator)
{
    if (path.empty()) {
        // An empty path gives the empty table without a log line, unlike a file that fails to
        // open.
        return {};
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        logger_error << "LoadCSV - Unable to open CSV-file: " << path << "\n";
        return {};
    }
    std::stringstream text;
    text << in.rdbuf();
    return ParseProfilerCsv(text.str(), separator);
}

std::string GetTimeStampString()
{
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    char text[32];
    // tm_year counts from 1900 and tm_mon from 0, so March is 2 and prints as 03. The zero padding
    // keeps the fields at a fixed width.
    std::snprintf(text, sizeof(text), "%d%02d%02d-%02d%02d%02d", local.tm_year + 1900, local.tm_mon + 1,
                  local.tm_mday, local.tm_hour, local.tm_min, local.tm_sec);
    return text;
}

bool WriteProfilerReports(const std::string& name)
{
    const std::unique_lock<std::mutex> lock = GetFrameProfiler().LockStatistics();
    const ProfilerStatistics& statistics = GetFrameProfiler().GetStatistics();
    // Each result is stored before the && below, so a failed report does not keep the next one
    // from being written.
    const bool csv = WriteProfilerReportCsv(name + ".csv", statistics);
    const bool text = WriteProfilerReportText(name + ".txt", false, statistics);
    const bool history = WriteProfilerHistoryCsv(name + "_history.csv", statistics);
    return csv && text && history;
}
