/*
 * Answers the benchmark options with log lines and an exit value of 1, and holds two helpers that
 * work independently of them: one reads the sample count from its option text, the other adds a
 * measured value to a run's file.
 */
#include "debug/tools/benchmark_launcher.h"

#include "debug/tools/tool_files.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/file_system.h"

#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kDefaultBenchmarkSamples = 50;
constexpr const char* kSecondBuild = "tolvek_b";
constexpr const char* kRscript = "profiling/r/bin/Rscript";
// Where the error line sends whoever lacks R.
constexpr const char* kRDownloadAddress = "https://cran.r-project.org/";
constexpr const char* kNoCollection = "Benchmark - SELKOR_PROFILER_ENABLED not #defined, can't collect data.";

} // namespace

int BenchmarkSampleCount(const std::string& text)
{
    // atoi stops at the first character that is no digit, so "20x" gives 20, and a sign is kept,
    // so "-5" gives -5.
    return text.empty() ? kDefaultBenchmarkSamples : std::atoi(text.c_str());
}

int RunBenchmark(const std::string& /*benchmark*/, int /*sample_count*/)
{
    zoru::FileSystem& files = ToolFileSystem();
    // R is looked for only once the second build is found, so one run names at most one missing
    // item.
    if (!files.DoesExist(kSecondBuild)) {
        logger << "Benchmark - ERROR - '" << kSecondBuild
               << "' not found next to 'tolvek' in the working folder (the build to compare with, copied "
                  "there under that name; the build makes none)\n";
    } else if (!files.DoesExist(kRscript)) {
        logger << "Benchmark - ERROR - didn't find R installion (didn't find '" << kRscript
               << "' in the working folder) - download and install R from " << kRDownloadAddress << "\n";
    }
    // Even with both there, nothing would be measured: say so, and where the speed is measured.
    logger << kNoCollection << " The speed benchmarks are build/bench/tolvek_bench.\n";
    return 1;
}

int RunBenchmarkSample(const std::string& /*sample*/)
{
    logger << kNoCollection << "\n";
    return 1;
}

bool AppendBenchmarkSample(const std::string& benchmark, const std::string& run, double value)
{
    const std::string path = "profiling/data/" + benchmark + "_" + run + ".csv";
    char text[64];
    // The trailing comma separates this value from the next append: 1.5 and then 2 leave
    // "1.500000,2.000000,".
    std::snprintf(text, sizeof(text), "%f,", value);
    zoru::WriteStream stream = ToolFileSystem().Write(
        path, zoru::write_flags::WRITE | zoru::write_flags::APPEND | zoru::write_flags::TEXT,
        zoru::LOCATION_WORKING_DIR);
    // The tests run in this order and stop at the first failure; closing is one of them, so an
    // error reported only then also counts as not written.
    if (!stream.IsOpen() || stream.Write(std::string(text)) != 1 || !stream.Close()) {
        logger_error << "AppendBenchmarkSample - unable to write " << path << "\n";
        return false;
    }
    return true;
}
