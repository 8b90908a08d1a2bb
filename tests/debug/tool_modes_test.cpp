// The small tool modes: the component documentation's lines, the benchmark's sample files, and the
// statistics report's pieces.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "debug/tools/benchmark_launcher.h"
#include "debug/tools/component_documentation.h"
#include "debug/tools/statistics_report.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"

#include <fstream>
#include <gtest/gtest.h>
#include <sstream>

// One member for each case the documentation has to tell apart: one with a range of its own, one
// with an empty default, and one that is not serialized, which is listed under the privates.
#define DOC_PLAIN_PROBE_MEMBERS(X)                                                                           \
    X(float, speed, 2.5f, kuvo::meta::Range(0.0f, 10.0f), "how fast")                                        \
    X(std::string, label, "", kuvo::meta::Plain(), "its name")                                               \
    X(int, hidden, 3, kuvo::meta::NoSerialize(), "kept in memory")

class DocPlainProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(DocPlainProbeComponent, DOC_PLAIN_PROBE_MEMBERS)
};

// An empty member list, for a component that has nothing to document.
#define DOC_EMPTY_PROBE_MEMBERS(X)

class DocEmptyProbeComponent : public ZEF::Component
{
    ZEF_INLINE_COMPONENT(DocEmptyProbeComponent, DOC_EMPTY_PROBE_MEMBERS)
};

namespace {

// Reads the bytes unchanged. A missing file gives an empty string.
std::string ReadWholeFile(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

} // namespace

TEST(ComponentDocumentation, MemberLinePadsNameTo64AndValueTo32)
{
    const std::string name64(64, 'n');
    // A name of exactly 64 characters gets no padding. An empty value is shown as a dash without a
    // range, and the dash with its 31 blanks fills the 32 columns.
    EXPECT_EQ(ComponentDocumentationMemberLine(name64, "", 0.0, 1.0, "d"),
              "    " + name64 + "-" + std::string(31, ' ') + "\"d\"");
    // The range is part of the padded value: "2.5 [0, 10] " takes 12 characters, so 20 blanks
    // follow.
    EXPECT_EQ(ComponentDocumentationMemberLine("speed", "2.5", 0.0, 10.0, "how fast"),
              "    speed" + std::string(59, ' ') + "2.5 [0, 10] " + std::string(20, ' ') + "\"how fast\"");
    const std::string name70(70, 'n');
    // A longer name is not cut. It pushes the value to the right, so the value starts at 4 + 70 =
    // 74.
    EXPECT_EQ(ComponentDocumentationMemberLine(name70, "1", 0.0, 1.0, "").substr(74, 8), "1 [0, 1]");
}

TEST(ComponentDocumentation, SectionsAppearOnlyForKindsTheComponentHas)
{
    DocPlainProbeComponent plain;
    const std::vector<std::string> lines = ComponentDocumentationLines("DocPlainProbeComponent", plain);
    // Seven lines are the name, a heading with two members, a heading with one private, and the
    // blank line that ends each component.
    ASSERT_EQ(lines.size(), 7u);
    EXPECT_EQ(lines[0], "DocPlainProbeComponent");
    EXPECT_EQ(lines[1], " - Members -----------------------------");
    EXPECT_EQ(lines[2].substr(0, 9), "    speed");
    EXPECT_EQ(lines[3], ComponentDocumentationMemberLine("label", "", 0.0, 1.0, "its name"));
    EXPECT_EQ(lines[4], " - Privates -----------------------------");
    // The value column starts at 68, after 4 blanks of indent and 64 for the name. A member
    // without a range of its own shows 0 to 1, even when its value of 3 lies outside.
    EXPECT_EQ(lines[5].substr(68, 9), "3 [0, 1] ");
    EXPECT_EQ(lines[6], "");

    DocEmptyProbeComponent empty;
    EXPECT_EQ(ComponentDocumentationLines("DocEmptyProbeComponent", empty),
              (std::vector<std::string>{"DocEmptyProbeComponent", ""}));
}

TEST(BenchmarkLauncher, SamplesCollectOnOneLineWithSixDecimals)
{
    ScratchWorkingFolder folder("benchmark_samples");
    for (const double value : {1.0, 2.5, 3.0}) {
        // Every call opens the file anew and adds to its end. The test makes no folders, so the
        // first call has to create the path too.
        ASSERT_TRUE(AppendBenchmarkSample("physics", "a", value));
    }
    EXPECT_EQ(ReadWholeFile(folder.Root() / "profiling/data/physics_a.csv"), "1.000000,2.500000,3.000000,");
}

TEST(BenchmarkLauncher, SampleCountDefaultsTo50AndIsZeroForText)
{
    EXPECT_EQ(BenchmarkSampleCount(""), 50);
    // Only an empty argument means the default. Text that is not a number gives 0 samples, not 50.
    EXPECT_EQ(BenchmarkSampleCount("abc"), 0);
    EXPECT_EQ(BenchmarkSampleCount("12"), 12);
}

using BenchmarkLauncherLog = LogCapture;

// Whatever is missing, the mode ends saying that this build collects no samples and where its speed is
// measured, so that nobody goes to fetch a second build or R for a comparison that cannot run.
TEST_F(BenchmarkLauncherLog, MissingSecondBuildIsTheFirstErrorAndEndsWith1)
{
    const std::string no_samples = "can't collect data. The speed benchmarks are build/bench/tolvek_bench.\n";
    ScratchWorkingFolder folder("benchmark_empty");
    EXPECT_EQ(RunBenchmark("x", 50), 1);
    std::string log = TakeLog();
    // A reverse search limited to position 0 succeeds only if the log begins with this text, so no
    // other message may come earlier.
    EXPECT_EQ(log.rfind("Benchmark - ERROR - 'tolvek_b' not found", 0), 0u);
    EXPECT_NE(log.find(no_samples), std::string::npos) << log;
    // A file of that name is enough to pass the first check, whatever it contains, and the run
    // then goes on to look for R.
    std::ofstream(folder.Root() / "tolvek_b") << "x";
    EXPECT_EQ(RunBenchmark("x", 50), 1);
    log = TakeLog();
    EXPECT_NE(log.find("didn't find R installion"), std::string::npos);
    EXPECT_NE(log.find(no_samples), std::string::npos) << log;
}

TEST(StatisticsReport, DeathPositionsMapToCellsTruncatedTowardZero)
{
    struct Case
    {
        float world;
        int32_t cell;
    };
    // A cell is (world + 20000) / 100, so 250 gives 202.5 and then 202. The two values below
    // -20000 show the rounding: -0.5 becomes cell 0, where rounding down would give -1, and -1.5
    // becomes -1. Such a position is not clamped to the map, so a caller has to check the cell
    // before using it as an index.
    for (const Case c : {Case{250.0f, 202}, Case{-15000.0f, 50}, Case{-20050.0f, 0}, Case{20000.0f, 400},
                         Case{-20150.0f, -1}}) {
        EXPECT_EQ(DeathMapCell(c.world), c.cell) << c.world;
    }
}

TEST(StatisticsReport, CauseIsTheFirstPieceOfKilledByThatIsNotBlank)
{
    EXPECT_EQ(DeathCause("fire | explosion"), "fire");
    EXPECT_EQ(DeathCause("|| acid"), "acid");
    EXPECT_EQ(DeathCause(" | drowning"), "drowning") << "a death by no one";
    EXPECT_EQ(DeathCause(" |  "), "");
    EXPECT_EQ(DeathCause("NULL"), "NULL");
    // Text that starts with NULL comes back whole, the separator included, unlike the cases above.
    EXPECT_EQ(DeathCause("NULL | fire"), "NULL | fire");
    EXPECT_EQ(DeathCause(""), "");
}

TEST(StatisticsReport, MapIsGreenWhereMostDiedAndTransparentWhereNoneDid)
{
    std::vector<int32_t> counts(kDeathMapSize * kDeathMapSize, 0);
    // The map is stored row by row, so a cell is x + y * kDeathMapSize. This cell has the highest
    // count, and the others are coloured by their share of it.
    counts[202 + 50 * kDeathMapSize] = 2;
    counts[0 + 200 * kDeathMapSize] = 1;
    const kuvo::CArray2D<uint32_t> image = DeathMapImage(counts);
    EXPECT_EQ(image.GetData()[202 + 50 * kDeathMapSize], 0xFF00FF00u);
    // 1 of 2 deaths is a half, and 255 / 2 is cut to 127, or 0x7F, in both red and green. Alpha
    // stays full for any cell with a death.
    EXPECT_EQ(image.GetData()[200 * kDeathMapSize], 0xFF7F7F00u); // half red, half green
    EXPECT_EQ(image.GetData()[1], 0u);
}
