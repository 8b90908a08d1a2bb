/*
 * Keeps the all-time record, the table of kill-statistics records and the session writer in one
 * process-wide state that the functions here share. LoadGameStats has to run before SaveGameStats
 * will write anything. Kill records are read when first asked for and stay in memory until
 * FlushStatsFiles writes and drops them. Recording a daily run flushes first, because it copies
 * the session's files from disk rather than from memory.
 */
#include "persistence/game_stats_files.h"

#include "persistence/biome_visit_stats.h"
#include "persistence/persistence_settings.h"
#include "reflection/xml_file.h"
#include "utils/logger/logger.h"
#include "utils/string/path_string.h"
#include "zoru/fileio/damaged_file.h"
#include "zoru/fileio/file_system.h"

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <mutex>

namespace {

constexpr const char* kPlainStatsFile = "??STA/_stats.xml";
constexpr const char* kStatsFile = "??STA/_stats.vadiriruv";

struct StatsState
{
    GlobalStats global;
    bool loaded = false;
    // A slot whose pointer is still null has just been created by the lookup, which is how
    // GetKillStats knows that the file has to be read.
    std::map<std::string, std::unique_ptr<impl::ConfigStats>> kill_stats;
    std::function<void()> session_writer;
};

StatsState& State()
{
    // Built on the first call, so the state can already be used while other files' static objects
    // are being initialised.
    static StatsState state;
    return state;
}

// Prefers the platform's file system and falls back to the singleton, which must exist by then
// because it is dereferenced without a test.
zoru::FileSystem& Files()
{
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    return files != nullptr ? *files : *zoru::GetFileSystemSingleton();
}

// A statistics file that does not read whole goes aside, so that the quit's save, which writes the
// record anew, does not replace every run's totals with this run's alone.
void MoveDamagedStatsAside(const std::string& path)
{
    const std::string aside = zoru::MoveDamagedFileAside(Files(), path);
    if (aside.empty()) {
        logger_error << "Error! The statistics file " << path
                     << " is damaged and could not be moved aside; the totals count anew\n";
        return;
    }
    logger_error << "Error! The statistics file " << path << " is damaged: moved aside as " << aside
                 << "; the totals count anew\n";
}

} // namespace

GlobalStats& GetGlobalStats()
{
    return State().global;
}

bool AreGameStatsLoaded()
{
    return State().loaded;
}

void LoadGameStats()
{
    StatsState& state = State();
    // Existence is tested first so that a missing file, normal on a first start, is told apart
    // from one that fails to read; the latter alone is moved aside. The enciphered file is read
    // second into the same record, so its values win where both files hold one.
    if (Files().DoesExist(kPlainStatsFile) && !LoadXmlFile(state.global, kPlainStatsFile)) {
        MoveDamagedStatsAside(kPlainStatsFile);
    }
    if (Files().DoesExist(kStatsFile)) {
        const PassPhrasePair& phrases = GetPersistenceSettings().stats;
        if (!LoadXmlFileEnciphered(state.global, kStatsFile, phrases.first, phrases.second)) {
            MoveDamagedStatsAside(kStatsFile);
        }
    }
    // Set even when both files were absent or damaged; otherwise a first start could never save
    // its statistics.
    state.loaded = true;
}

bool SaveGameStats()
{
    StatsState& state = State();
    // Before loading, the record holds nothing but defaults, and writing it would replace the
    // stored totals with zeros.
    if (!state.loaded) {
        return false;
    }
    const PassPhrasePair& phrases = GetPersistenceSettings().stats;
    if (!SaveXmlFileEnciphered(state.global, kStatsFile, "GameStats", false, phrases.first, phrases.second)) {
        // The older plain file may hold the only copy of the statistics: it stays.
        return false;
    }
    // Only an older plain file that is there goes; asking to delete a missing one logs a failure.
    if (Files().DoesExist(kPlainStatsFile)) {
        Files().DeleteFile(kPlainStatsFile, zoru::LOCATION_WORKING_DIR);
    }
    return true;
}

GlobalStats GetGlobalStatsRecord(GameStats& session_run, uint32_t frame)
{
    // Dividing by 60.0 keeps the fraction: frame 90 gives 1.5 seconds, where an integer division
    // would give 1. The time is set before the copy is made, so the copy includes it when
    // session_run is part of the global record itself.
    session_run.playtime = frame / 60.0;
    return State().global;
}

int IncrementStatCounter(const std::string& name)
{
    return State().global.KEY_VALUE_STATS[name]++;
}

int GetStatCounter(const std::string& name, bool& found)
{
    // Uses find instead of the index operator, which would insert a zero entry for each name asked
    // about, and the next save would store it.
    const auto& counters = State().global.KEY_VALUE_STATS;
    const auto entry = counters.find(name);
    found = entry != counters.end();
    return found ? entry->second : 0;
}

int GetStatCounter(const std::string& name)
{
    bool found = false;
    return GetStatCounter(name, found);
}

// The returned reference lasts until the next FlushStatsFiles, which destroys the records; ask
// again after a flush instead of keeping it.
impl::ConfigStats& GetKillStats(const std::string& path)
{
    std::unique_ptr<impl::ConfigStats>& record = State().kill_stats[path];
    if (!record) {
        record = std::make_unique<impl::ConfigStats>();
        // The result is ignored on purpose of use: a path without a file still gets a record, and
        // the next flush creates the file.
        LoadXmlFile(*record, path);
    }
    return *record;
}

bool FlushStatsFiles()
{
    StatsState& state = State();
    bool all_written = true;
    for (const auto& [path, record] : state.kill_stats) {
        // The save stands left of the && so that it runs for each record; the other way round, the
        // first failure would skip all later files.
        all_written = SaveXmlFile(*record, path, "Stats", false) && all_written;
    }
    // Emptied even after a failed write, so the next request for a path reads its file again. The
    // session writer then runs last, and its outcome does not affect the returned value.
    state.kill_stats.clear();
    if (state.session_writer) {
        state.session_writer();
    }
    return all_written;
}

void SetSessionStatsWriter(std::function<void()> writer)
{
    State().session_writer = std::move(writer);
}

void WriteDailyRunResult(const std::string& run_folder, const std::string& table_path,
                         const std::string& run_name, const std::string& session_prefix, const GameStats& run)
{
    // Brings the session's files up to date on disk before they are copied below.
    FlushStatsFiles();
    const std::filesystem::path folder = Files().GetFullPath(run_folder);
    // A refused folder resolves to nothing, which would put the files into the working folder.
    if (folder.empty()) {
        logger_error << "WriteDailyRunResult - the daily run's folder " << run_folder
                     << " is refused: the run is not recorded\n";
        return;
    }
    std::error_code error;
    std::filesystem::create_directories(folder, error);
    if (error) {
        logger_error << "WriteDailyRunResult - could not create " << folder.string() << "\n";
    }
    for (const char* suffix : {"_kills.xml", "_stats.xml"}) {
        const std::string source = Files().GetFullPath(session_prefix + suffix);
        // StripPath leaves the bare file name, so a prefix ending in "/s1" produces "s1_stats.xml"
        // directly inside the run's folder.
        const std::filesystem::path target = folder / StripPath(source);
        // A session without a kill writes no kills file: there is nothing of it to keep.
        if (std::string(suffix) == "_kills.xml" && !std::filesystem::exists(source, error)) {
            continue;
        }
        std::filesystem::copy_file(source, target, std::filesystem::copy_options::overwrite_existing, error);
        if (error) {
            logger_error << "CopyFile failed: " << source << " -> " << target.string() << "\n";
        }
    }
    // A run that did not end in death keeps its copied files but gets no line in the table.
    if (!run.dead) {
        return;
    }
    // Append mode keeps the earlier runs' lines, and binary mode keeps each line ending a single
    // "\n" on Windows too.
    std::ofstream table(Files().GetFullPath(table_path), std::ios::binary | std::ios::app);
    table << run.world_seed << ";" << run_name << ";" << run.death_pos.y << ";" << run.playtime << ";"
          << run.killed_by << "\n";
}

void RecordDailyRun(const std::string& daily_folder, const std::string& run_name, unsigned int world_seed,
                    const std::string& session_prefix, const GameStats& run)
{
    // Seed 42 and the name "anna" give the folder daily_folder + "/42-anna".
    const std::string run_folder = daily_folder + "/" + std::to_string(world_seed) + "-" + run_name;
    WriteDailyRunResult(run_folder, daily_folder + "/daily_runs.csv", run_name, session_prefix, run);
}

void RecordDailyRun(const std::string& daily_folder, const std::string& run_name, unsigned int world_seed,
                    const std::string& session_prefix)
{
    // Takes a copy, because the flush inside the call runs the session writer before dead and
    // killed_by are read.
    const GameStats run = GetPlayerStatsRecord().stats;
    RecordDailyRun(daily_folder, run_name, world_seed, session_prefix, run);
}
