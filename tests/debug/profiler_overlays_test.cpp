// The profiler's reports and overlays: what the report files hold, the frame viewer's markers, colours,
// hovering and spike file, the load bars' history, the scope table's values, and the script menu's
// calls.

#include "debug/layer/debug_layer.h"
#include "debug/profiler/debug_overlays.h"
#include "debug/profiler/frame_profiler_viewer.h"
#include "debug/profiler/profiler_bars.h"
#include "debug/profiler/profiler_reports.h"
#include "debug/profiler/simple_profiler_viewer.h"
#include "debug/tools/script_function_menu.h"
#include "game_utils/actionscript/particles.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "gameplay_utils/sprites/sprite_layers.h"
#include "lua/script_sandbox.h"
#include "support/data_set_root.h"
#include "support/log_capture.h"
#include "support/scratch_working_folder.h"
#include "zoru/gfx_test_support.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <sstream>
#include <string>

namespace {

// Binary mode keeps carriage returns visible to the comparisons. A file that cannot be opened
// reads as an empty string, just as an empty file does.
std::string ReadText(const std::filesystem::path& path)
{
    std::ifstream in(path, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// Feeds the samples through the record's own Add, so the tests check figures that the profiler has
// worked out itself. For example, 2 and 4 give an average of 3, a maximum of 4, a total of 6 and 2
// calls.
ProfilerStatistics Statistics(const std::vector<std::pair<std::string, std::vector<double>>>& values)
{
    ProfilerStatistics statistics;
    for (const auto& [name, list] : values) {
        auto record = std::make_unique<SimpleProfilerGlobal::TProfilerData>();
        for (const double v : list) {
            record->Add(v);
        }
        statistics.emplace(name, std::move(record));
    }
    return statistics;
}

} // namespace

TEST(ProfilerReports, TableAndTextListTheLargestTotalFirst)
{
    ScratchWorkingFolder folder("profiler_reports");
    // The smaller scope comes first both here and by name, so a report that starts with b_large
    // must have been sorted by total.
    const ProfilerStatistics statistics = Statistics({{"a_small", {1.0}}, {"b_large", {2.0, 4.0}}});
    ASSERT_TRUE(WriteProfilerReportCsv("report.csv", statistics));
    EXPECT_EQ(ReadText(folder.Root() / "report.csv"),
              "name;average;max;total;call#;\nb_large;3;4;6;2;\na_small;1;1;1;1;\n");
    ASSERT_TRUE(WriteProfilerReportText("report.txt", false, statistics));
    EXPECT_EQ(ReadText(folder.Root() / "report.txt"),
              "b_large: average 3, max 4, total 6, call# 2\na_small: average 1, max 1, total 1, call# 1\n");
    // With no scopes the call still succeeds and writes the header line alone.
    ASSERT_TRUE(WriteProfilerReportCsv("empty.csv", {}));
    EXPECT_EQ(ReadText(folder.Root() / "empty.csv"), "name;average;max;total;call#;\n");
}

TEST(ProfilerReports, HistoryGainsOneColumnPerRun)
{
    ScratchWorkingFolder folder("profiler_history");
    ASSERT_TRUE(WriteProfilerHistoryCsv("history.csv", Statistics({{"scope", {2.0}}})));
    // The second run reads back the file of the first and extends its row, so the order of these
    // two calls decides the order of the columns 2 and 4.
    ASSERT_TRUE(WriteProfilerHistoryCsv("history.csv", Statistics({{"scope", {4.0}}})));
    const std::string text = ReadText(folder.Root() / "history.csv");
    // Each run heads its column with the time it was written, eight digits, a dash and six digits.
    // The test can't know that time, so it matches the shape, and the full match leaves no room
    // for extra rows.
    const std::string stamp = "[0-9]{8}-[0-9]{6}";
    EXPECT_TRUE(testing::internal::RE::FullMatch(
        text, testing::internal::RE("function_name;" + stamp + ";" + stamp + ";\nscope;2;4;\n")))
        << text;
}

TEST(ProfilerReports, HistoryMatchesEachNameOnceAndDropsRowsWithoutOne)
{
    ScratchWorkingFolder folder("profiler_history_rows");
    // A name of blanks alone is an empty first cell.
    std::ofstream(folder.Root() / "history.csv") << "function_name;old;\ntwice;1;\ntwice;2;\n ;9;\ngone;3;\n";
    // The new value 5 goes to the first row named twice, and the second such row gets 0. The blank
    // name's row disappears, and gone, which has no value in this run, gets 0. The scope called
    // new has no row in the file and is not given one.
    ASSERT_TRUE(WriteProfilerHistoryCsv("history.csv", Statistics({{"twice", {5.0}}, {"new", {1.0}}})));
    const std::string text = ReadText(folder.Root() / "history.csv");
    // The header is cut off because its last cell holds the time of the run.
    EXPECT_EQ(text.substr(text.find('\n') + 1), "twice;1;5;\ntwice;2;0;\ngone;3;0;\n");
}

TEST_F(LogCapture, TheHistoryReaderCountsSeparatorsForTheWidthAndDropsEmptyPieces)
{
    struct Case
    {
        std::string text;
        int32_t width;
        int32_t height;
        std::vector<std::string> cells; // row by row
    };
    // The width is the largest number of separators on a line. In the second case the lines have 1
    // and 4, so the width is 4 and the row of x is filled up with three empty cells. Empty pieces
    // are dropped before the cells are placed, so in "a;;b;" the b moves up to column 1 and the
    // padding goes to the end. Blanks, tabs and the carriage return around a piece are trimmed. A
    // line without a separator still counts as a row, of width 0.
    const Case cases[] = {
        {"a;;b;\n", 3, 1, {"a", "b", ""}},
        {"x;\n a ;\tb\t;c;d;\r\n", 4, 2, {"x", "", "", "", "a", "b", "c", "d"}},
        {";9;\n", 2, 1, {"9", ""}},
        {"no separator\n", 0, 1, {}},
        {"", 0, 0, {}},
    };
    for (const Case& c : cases) {
        const NamedListRecord table = ParseProfilerCsv(c.text, ';');
        EXPECT_EQ(table.width, c.width) << c.text;
        EXPECT_EQ(table.height, c.height) << c.text;
        std::vector<std::string> cells;
        for (int32_t r = 0; r < table.height; ++r) {
            for (int32_t k = 0; k < table.width; ++k) {
                // Cell takes the column first and the row second, while the expected lists run row
                // by row.
                cells.push_back(table.Cell(k, r));
            }
        }
        EXPECT_EQ(cells, c.cells) << c.text;
    }
    ScratchWorkingFolder folder("profiler_csv");
    // An empty path and a missing file both give a table without rows instead of an error to the
    // caller. The missing file is also named in the log.
    EXPECT_EQ(LoadProfilerCsv("", ';').height, 0);
    EXPECT_EQ(LoadProfilerCsv("missing.csv", ';').height, 0);
    EXPECT_NE(TakeLog().find("LoadCSV - Unable to open CSV-file: missing.csv\n"), std::string::npos);
    std::ofstream(folder.Root() / "table.csv") << "a;;b;\n";
    EXPECT_EQ(LoadProfilerCsv("table.csv", ';').Cell(1, 0), "b");
}

TEST_F(LogCapture, HistoryThatCannotBeReadIsLeftAsItIs)
{
    ScratchWorkingFolder folder("profiler_history_unreadable");
    // The file exists but is empty. This differs from a history that does not exist yet, which the
    // first run simply creates; here the write is refused and the file stays empty.
    std::ofstream(folder.Root() / "history.csv") << "";
    EXPECT_FALSE(WriteProfilerHistoryCsv("history.csv", Statistics({{"scope", {1.0}}})));
    EXPECT_EQ(ReadText(folder.Root() / "history.csv"), "");
    EXPECT_NE(TakeLog().find("Profiler history - unable to read history.csv"), std::string::npos);

    // A header of 8,000 cells over 8,000 rows: 64 million texts, once gigabytes for 24 kilobytes.
    std::string wide = std::string(8000, ';') + "\n";
    for (int row = 0; row < 8000; ++row) {
        wide += "a;\n";
    }
    // One line of 20 million separators makes a table with a single row. Together with the square
    // table above it shows that the limit is on the number of cells, whatever the shape.
    const std::string huge_line(20'000'000, ';');
    // The list holds pointers because an initializer list of strings would copy the 20 million
    // characters.
    for (const std::string* text : std::initializer_list<const std::string*>{&wide, &huge_line}) {
        std::ofstream(folder.Root() / "history.csv", std::ios::trunc) << *text;
        EXPECT_FALSE(WriteProfilerHistoryCsv("history.csv", Statistics({{"scope", {1.0}}})));
        // The refusal must come before the file is opened for writing, or the old history would
        // already be lost.
        EXPECT_EQ(ReadText(folder.Root() / "history.csv"), *text);
        const std::string log = TakeLog();
        EXPECT_NE(log.find("cells: not read"), std::string::npos) << log.substr(0, 200);
        EXPECT_NE(log.find("unable to read history.csv, left as it is"), std::string::npos);
    }
}

TEST(FrameProfilerViewer, MarkersFollowTheZoomTarget)
{
    // Reduces each marker to its label up to the first blank, with an r behind the red ones, so
    // that one string shows which markers appear, in what order and in which colour.
    const auto labels = [](float zoom) {
        std::string all;
        for (const ProfilerMarker& m : ProfilerTimeMarkers(zoom)) {
            all += std::string(m.label).substr(0, std::string(m.label).find(' ')) + (m.red ? "r " : " ");
        }
        return all;
    };
    EXPECT_EQ(labels(0.75f), "16.666 33.333r ");
    // Zooming in adds finer markers between the coarse ones. At 1.3 the 2.0833 and 8.333 markers
    // have appeared, while 4.166 is still left out and arrives by 1.6.
    EXPECT_EQ(labels(1.3f), "2.0833 8.333 16.666 33.333r ");
    EXPECT_EQ(labels(1.6f), "2.0833 4.166 8.333 16.666 33.333r ");
}

TEST(FrameProfilerViewer, BarColourKeySkipsTheClassPrefixOfTypeNames)
{
    EXPECT_EQ(ProfilerBarColorKey("class AIAttackComponent"), 'A');
    // The prefix counts only with the blank behind it. "classic" merely starts with the same
    // letters, so its own c is the key.
    EXPECT_EQ(ProfilerBarColorKey("classic"), 'c');
    EXPECT_EQ(ProfilerBarColorKey("Grid"), 'G');
    EXPECT_EQ(ProfilerBarColorKey(""), 0);
    // A null name gives the same key 0 as an empty one, so the caller needs no check of its own.
    EXPECT_EQ(ProfilerBarColorKey(nullptr), 0);
}

namespace {

// The viewer is a sprite, drawn as the sprite tree draws: through a device.
using FrameProfilerViewerDrawTest = gfx_test::GfxTest;

// The host's frame step for the viewer: the frame's input, then the sprite's update.
void StepViewer(FrameProfilerViewer& viewer, const OverlayInput& input)
{
    viewer.mInput = input;
    viewer.Update(0.0f);
}

// Draws without an update in between, so whatever changes in the viewer or its selection is the
// work of the draw alone.
void DrawViewer(FrameProfilerViewer& viewer, zoru::IGraphics* graphics, const OverlayInput& input)
{
    viewer.mInput = input;
    as::DrawSprite(&viewer, graphics, 0);
}

} // namespace

TEST_F(FrameProfilerViewerDrawTest, TheNarrowestBarUnderTheMouseIsHoveredAndSelected)
{
    OverlaySelection selection;
    FrameProfilerViewer viewer(GetFrameProfiler(), &selection);
    // Both flags are needed: the first stops the viewer from following the live profiler, and the
    // second says the frozen copy is already there, so the draw keeps the frame set below.
    viewer.mFrozen = true;
    viewer.mFrozenCopyTaken = true;
    // Both bars are on one thread and overlap in time, with the narrow one inside the wide one.
    // The wide bar ends at 256 + 0.010 * 30720, about x 563.
    viewer.mFrozenFrame = {{ProfilerEntry{0.0, 0.010, "wide", 1}, ProfilerEntry{0.002, 0.004, "narrow", 1}}};
    OverlayInput input;
    // The frame starts at x 256 at zoom 1, 30720 pixels per second; the narrow bar spans 317 to 378.
    input.mouse_x = 340.0f;
    input.mouse_y = 28.0f;
    DrawViewer(viewer, graphics, input);
    EXPECT_EQ(selection.name, "narrow");
    // x 500 is past the narrow bar's end at 378 but still inside the wide bar, so the selection
    // has to go back to the wide one.
    input.mouse_x = 500.0f;
    DrawViewer(viewer, graphics, input);
    EXPECT_EQ(selection.name, "wide");
}

// The viewer's draw is the sprite's: the sprite's own draw (its children) comes first, under the
// timeline, and a hidden viewer draws neither.
TEST_F(FrameProfilerViewerDrawTest, ItDrawsItsChildrenAsASpriteUnlessHidden)
{
    // The viewer accepts having no selection to write to.
    FrameProfilerViewer viewer(GetFrameProfiler(), nullptr);
    viewer.AddChild(new as::Sprite());
    // The counter is shared by all sprites and keeps growing, so only the difference from this
    // point has a meaning.
    const int64_t before = as::GetSpriteCounts().reached_by_draw;
    DrawViewer(viewer, graphics, OverlayInput{});
    EXPECT_EQ(as::GetSpriteCounts().reached_by_draw - before, 2) << "the viewer and its child";
    viewer.mVisible = false;
    DrawViewer(viewer, graphics, OverlayInput{});
    // The difference is still 2, so the hidden viewer was not counted and its child was not
    // reached either.
    EXPECT_EQ(as::GetSpriteCounts().reached_by_draw - before, 2);
}

// The game mouse's button bits of the wheel (1 << 3 up, 1 << 4 down).
constexpr uint32_t kWheelUpBit = 8;
constexpr uint32_t kWheelDownBit = 16;

// A wheel step is one zoom step, written by the debug layer's mouse handler whether or not anything
// took the wheel, and kept until a draw consumes it, also while the viewer is hidden; the update alone
// writes none.
TEST_F(FrameProfilerViewerDrawTest, AWheelStepWaitsForTheNextDrawAndCountsOnce)
{
    DebugLayer layer;
    // There is no viewer yet to keep this step, and it is not made up for later: the target
    // checked below shows one step from 1.0, not two.
    EXPECT_FALSE(layer.OnMouseDown({10.0f, 10.0f}, kWheelUpBit)) << "no panel: no one consumes it";
    layer.CreateFrameProfilerViewer();
    FrameProfilerViewer& viewer = *layer.GetFrameViewer();
    OverlayInput still;
    viewer.mVisible = false;
    EXPECT_FALSE(layer.OnMouseDown({10.0f, 10.0f}, kWheelUpBit));
    DrawViewer(viewer, graphics, still);
    viewer.mVisible = true;
    // The update between the wheel step and the draw must neither use up the waiting step nor add
    // another.
    StepViewer(viewer, still);
    DrawViewer(viewer, graphics, still);
    EXPECT_FLOAT_EQ(viewer.mZoomTarget, 1.25f) << "the step made while hidden";
    StepViewer(viewer, still);
    DrawViewer(viewer, graphics, still);
    EXPECT_FLOAT_EQ(viewer.mZoomTarget, 1.25f) << "consumed once";
    OverlayInput wheel;
    // The wheel state in the overlay input leaves the zoom as it is. If it counted too, one turn
    // of the wheel would zoom twice.
    wheel.wheel_up = true;
    wheel.wheel = 1;
    StepViewer(viewer, wheel);
    DrawViewer(viewer, graphics, wheel);
    EXPECT_FLOAT_EQ(viewer.mZoomTarget, 1.25f) << "the platform's wheel is not read";
    layer.OnMouseDown({10.0f, 10.0f}, kWheelDownBit);
    DrawViewer(viewer, graphics, still);
    // One step down undoes one step up exactly, from 1.25 back to 1.0.
    EXPECT_FLOAT_EQ(viewer.mZoomTarget, 1.0f);
}

TEST(FrameProfilerViewer, TheSpikeFileEndsEachLineWithACarriageReturnAndALineFeed)
{
    ScratchWorkingFolder folder("profiler_spike");
    FrameProfilerViewer viewer(GetFrameProfiler(), nullptr);
    // No frame lasts less than zero time, so with this value even an empty frame passes as a new
    // largest spike.
    viewer.mLargestSpike = -1.0f;
    viewer.DumpSpike();
    // Read in binary, since text mode on some platforms would turn the two line end characters
    // into one.
    std::ifstream in("profiler_data_spike.txt", std::ios::binary);
    const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    ASSERT_FALSE(text.empty());
    EXPECT_EQ(text.substr(text.size() - 5), " ms\r\n") << text;
}

TEST(FrameProfilerViewer, SpikeLinesListTheScopesLongestFirst)
{
    // The outer list has one entry per thread. The worker's scope sits on the second thread, yet
    // it is sorted in between the two of the first thread by its length of 2 ms.
    const ProfilerFrame frame = {
        {ProfilerEntry{0.0, 0.001, "short", 2}, ProfilerEntry{0.0, 0.004, "long", 1}},
        {ProfilerEntry{0.001, 0.003, "worker", 1}}};
    // The percentages are shares of a 60 Hz frame, taken as 16.6666 ms, and not of this frame's
    // own 4 ms: 4 / 16.6666 gives 24.000097 % in single precision, where a share of the frame
    // would be 100 %.
    EXPECT_EQ(ProfilerSpikeLines(frame),
              (std::vector<std::string>{"4 ms", "24.000097 % # - long - 4.000000 ms ",
                                        "12.000049 % # - worker - 2.000000 ms ",
                                        "6.000024 % # - short - 1.000000 ms "}));
}

TEST(ProfilerBars, HistoryIsSharedAndZeroUntilAFrameRateIsKnown)
{
    ProfilerBars first;
    ProfilerBars second;
    OverlayInput input;
    // The history is a ring indexed by the frame number, and frame 245 falls into slot 5.
    input.frame_number = 245;
    input.last_frame_time = 1.0 / 30.0;
    input.frame_rate = 0;
    first.Update(input);
    EXPECT_EQ(first.mHistoryIndex, 5);
    // Without a frame rate there is no budget to compare with, so the load is stored as 0.
    EXPECT_FLOAT_EQ(ProfilerBars::History()[5], 0.0f);
    input.frame_rate = 60;
    second.Update(input);
    EXPECT_EQ(second.mHistoryIndex, 5);
    // The load is the frame time multiplied by the frame rate: 1/30 s at 60 frames per second is
    // 2.0, twice the budget. The second object has overwritten the slot that the first one filled,
    // because the history belongs to the class.
    EXPECT_FLOAT_EQ(ProfilerBars::History()[5], 2.0f);
    // Red stays at 1 for a load of 2, and green is what remains up to full load, 1 - 0.25 = 0.75.
    EXPECT_FLOAT_EQ(MakeLoadColor(2.0f).r, 1.0f);
    EXPECT_FLOAT_EQ(MakeLoadColor(0.25f).g, 0.75f);
}

TEST(ProfilerBars, MemoryStatusComesFromMeminfo)
{
    const MemoryStatus status =
        ParseMemoryStatus("MemTotal:       1000 kB\nMemFree:  10 kB\nMemAvailable:   250 kB\n"
                          "SwapFree:   40 kB\nCommitLimit:  900 kB\nCommitted_AS:  300 kB\n");
    // The load comes from MemAvailable: (1000 - 250) / 1000 is 75 %. MemFree, at 10 kB, would have
    // given 99 %. The virtual figure further down is the commit limit minus what is committed, 900
    // - 300.
    EXPECT_EQ(status.load_percent, 75u);
    EXPECT_EQ(status.physical_available_kb, 250u);
    EXPECT_EQ(status.page_available_kb, 40u);
    EXPECT_EQ(status.virtual_available_kb, 600u);
    const auto lines = ProfilerStatisticsLines(status, GetDebugStatsSnapshot(), OverlayInput{}, 1);
    // The row shows the load as a fraction, although its label has a percent sign.
    EXPECT_EQ(lines.front().second, "memory use %: 0.75");
    EXPECT_EQ(lines.back().second, "VSYNC 1");
}

TEST(ProfilerBars, TheParticlesRowCountsTheWorldsParticleLayer)
{
    SpriteLayers& layers = GetSpriteLayers();
    // The layer pointer is global, so it is kept here and put back before the local list is
    // destroyed. The check in between does not end the test when it fails, so the pointer is put
    // back in that case too.
    CParticleList* const kept = layers.particles;
    layers.particles = nullptr;
    EXPECT_EQ(CountWorldParticles(), 0);
    CParticleList particles;
    particles.AddParticle(new CParticle(new as::Sprite()));
    particles.AddParticle(new CParticle(new as::Sprite()));
    layers.particles = &particles;
    OverlayInput input;
    input.particle_count = CountWorldParticles();
    layers.particles = kept;
    EXPECT_EQ(input.particle_count, 2);
    const auto lines = ProfilerStatisticsLines({}, GetDebugStatsSnapshot(), input, 0);
    // The row is found by its key, 601, so rows added before it do not disturb the test.
    const auto row =
        std::find_if(lines.begin(), lines.end(), [](const auto& line) { return line.first == 601; });
    ASSERT_NE(row, lines.end());
    EXPECT_EQ(row->second, "particles: 2");
}

TEST(SimpleProfilerViewer, TheWheelScrollsTheTableAndDownWinsOverUp)
{
    SimpleProfilerViewer viewer(GetFrameProfiler(), nullptr, OverlayInput{});
    viewer.mInput.wheel_up = true;
    viewer.Update(0.0f);
    EXPECT_EQ(viewer.GetY(), 14.0f);
    // The up flag is still set from the first step. The result 0 is 14 - 14, so only down counted;
    // if up had won, the table would be at 28, and if the two had cancelled out, at 14.
    viewer.mInput.wheel_down = true;
    viewer.Update(0.0f);
    EXPECT_EQ(viewer.GetY(), 0.0f);
}

// A table that F10 opens in a frame whose wheel turned starts scrolled by that step, either way.
TEST(SimpleProfilerViewer, OpenedInAFrameOfTheWheelItStartsScrolled)
{
    const struct
    {
        bool up;
        bool down;
        float scroll;
    } cases[] = {{false, true, -14.0f}, {true, false, 14.0f}, {false, false, 0.0f}};
    for (const auto& c : cases) {
        DebugLayer layer;
        OverlayInput input;
        input.wheel_up = c.up;
        input.wheel_down = c.down;
        // The third flag opens the table. The same call must also hand it this frame's wheel, as
        // no second update follows.
        layer.UpdateViewers(input, {false, false, true});
        ASSERT_NE(layer.GetSimpleViewer(), nullptr);
        EXPECT_EQ(layer.GetSimpleViewer()->GetY(), c.scroll) << c.up << c.down;
    }
}

TEST(SimpleProfilerViewer, RowShowsRollingValuesOfTheLast30Slots)
{
    SimpleProfilerGlobal::TProfilerData record;
    record.Add(2.0);
    SimpleProfilerRow row;
    SetProfilerRowValues(row, "scope", record, false, 0);
    EXPECT_EQ(row.columns[1], "2.0000");
    EXPECT_EQ(row.columns[5], "0");
    // A single sample of 2 in 30 slots averages 2 / 30 = 0.0667, with the unused slots counted as
    // zeros. The deviation divides by 30 as well: the square root of 4 / 30 - 0.0667 * 0.0667 is
    // 0.3590.
    EXPECT_EQ(row.columns[6], "0.0667");
    EXPECT_EQ(row.columns[7], "0.3590");
    EXPECT_EQ(row.color, 0xFFFFFFu);
    SetProfilerRowValues(row, "scope", record, false, 50);
    // At 50 frames per second a frame has 1000 / 50 = 20 ms, and 2 is 10 % of that. With a frame
    // rate of 0, as above, the column shows a plain 0 instead of dividing by it.
    EXPECT_EQ(row.columns[5], "10.00");

    SimpleProfilerGlobal::TProfilerData zero;
    zero.Add(0.0);
    zero.mColor = 0x3366CC;
    SetProfilerRowValues(row, "zero", zero, false, 60);
    // Starts at 1 because column 0 is the name. A zero is written as a bare 0, without the four
    // decimals other values get.
    for (size_t i = 1; i < row.columns.size(); ++i) {
        EXPECT_EQ(row.columns[i], "0") << i;
    }
    EXPECT_EQ(row.color, 0x3366CCu);
    SetProfilerRowValues(row, "zero", zero, true, 60);
    // Being selected wins over the record's own colour, which in turn wins over the default white.
    EXPECT_EQ(row.color, 0xFFFF00u);
}

TEST_F(LogCapture, ScriptMenuCallsOnlyGlobalFunctionsAndReportsErrors)
{
    ScratchWorkingFolder folder("script_menu");
    std::filesystem::create_directories(folder.Root() / "data/scripts");
    std::ofstream(folder.Root() / "data/scripts/dev.lua")
        << "function fine()\nend\nfunction boom()\n  error('broken')\nend\n"
           "t = {}\nfunction t.inside()\nend\nfunction spin()\n  while true do end\nend\n";
    EXPECT_TRUE(ScriptFunctionMenu::CallScriptFunction("data/scripts/dev.lua", "fine"));
    // The limit is one setting for all script calls. It is made short so that the endless loop
    // ends soon, and put back before the next call so that the later ones run under the usual
    // limit.
    SetScriptCallTimeLimit(0.05);
    EXPECT_FALSE(ScriptFunctionMenu::CallScriptFunction("data/scripts/dev.lua", "spin"));
    SetScriptCallTimeLimit(kScriptCallTimeLimitSeconds);
    EXPECT_FALSE(ScriptFunctionMenu::CallScriptFunction("data/scripts/dev.lua", "boom"));
    // The name is looked up as one global and is not followed through the table t, so this
    // function is reported as not found, although the script defines it.
    EXPECT_FALSE(ScriptFunctionMenu::CallScriptFunction("data/scripts/dev.lua", "t.inside"));
    const std::string log = TakeLog();
    EXPECT_NE(log.find("Script menu - boom(): "), std::string::npos) << log;
    EXPECT_NE(log.find("broken"), std::string::npos);
    EXPECT_NE(log.find("Script menu - spin(): "), std::string::npos) << "a call that never ends is stopped";
    EXPECT_NE(log.find("Script menu - data/scripts/dev.lua has no global function 't.inside'"),
              std::string::npos);
}

namespace {

using SimpleProfilerViewerDrawTest = gfx_test::GfxTest;

// The table's texts stand at their 18-pixel font's own size: the header's titles fill a band of the
// screen as tall as that font's capitals.
TEST_F(SimpleProfilerViewerDrawTest, TheTableIsWrittenInItsEighteenPixelFont)
{
    DataSetRoot root;
    // Read from the data set, not the cache of a test that ran without it.
    as::ReleaseFont(kProfilerTableFont);
    SimpleProfilerViewer viewer(GetFrameProfiler(), nullptr, OverlayInput{});
    // Deleting a row takes it out of the sprite tree but leaves its pointer in the map, so the map
    // has to be cleared before the viewer is used again. Without the rows, their texts cannot
    // light up pixels and be taken for the header.
    for (auto& [name, row] : viewer.mRows) {
        delete row; // leaves the table
    }
    viewer.mRows.clear();
    graphics->SetClearColor(GraphicsColor(0.0f, 0.0f, 0.0f, 1.0f));
    graphics->BeginRendering();
    as::DrawSprite(&viewer, graphics, 0);
    std::vector<uint8_t> rgb(static_cast<size_t>(64 * 48 * 3));
    graphics->ReadScreenPixels(rgb.data(), static_cast<int>(rgb.size()));
    int lit_rows = 0;
    for (int y = 0; y < 48; ++y) {
        bool lit = false;
        for (int x = 0; x < 64; ++x) {
            const size_t i = static_cast<size_t>((y * 64 + x) * 3);
            // All three channels must be bright, so the red build text and yellow texts do not
            // count, only the white titles.
            lit = lit || (rgb[i] > 128 && rgb[i + 1] > 128 && rgb[i + 2] > 128);
        }
        lit_rows += lit ? 1 : 0;
    }
    // Brightly lit rows: 11 at 18 pixels, 7 when the table was written at 11.
    EXPECT_GE(lit_rows, 10);
}

// The table is a sprite tree: each row's eight texts are its children, the selected row's are yellow,
// and the wheel moves the viewer with every row and the build text in it.
TEST_F(SimpleProfilerViewerDrawTest, TheTableIsASpriteTreeThatTheWheelMovesWhole)
{
    DataSetRoot root;
    as::ReleaseFont(kProfilerTableFont);
    // The sample is recorded before the viewer exists, so that its row has a value to show from
    // the start.
    GetFrameProfiler().GetProfilerData("tree scope").Add(2.0);
    const OverlaySelection selection{"tree scope"};
    SimpleProfilerViewer viewer(GetFrameProfiler(), &selection, OverlayInput{});
    SimpleProfilerViewerEntry& row = viewer.GetEntry("tree scope");
    as::TextSprite* name = row.GetColumn(0);
    EXPECT_EQ(row.GetParent(), &viewer);
    EXPECT_EQ(name->GetParent(), &row);
    EXPECT_EQ(name->GetText(), "tree scope");
    EXPECT_EQ(row.GetColumn(1)->GetText(), "2.0000");
    EXPECT_EQ(name->color, (std::vector<float>{1, 1, 0, 1})) << "the selected row";
    EXPECT_EQ(viewer.mHeader->GetColumn(7)->GetText(), "ROLL. STD");
    EXPECT_EQ(viewer.mBuildText->color, (std::vector<float>{1, 0, 0, 1}));
    EXPECT_EQ(viewer.mBuildText->GetText().rfind("Build ", 0), 0u);

    // The positions are taken before the wheel step, so the test depends only on the shift of 14
    // and not on where the table is laid out.
    const float row_y = name->GetScreenPosition().y;
    const float build_y = viewer.mBuildText->GetScreenPosition().y;
    viewer.mInput.wheel_down = true;
    viewer.Update(0.0f);
    EXPECT_FLOAT_EQ(name->GetScreenPosition().y, row_y - 14.0f);
    EXPECT_FLOAT_EQ(viewer.mBuildText->GetScreenPosition().y, build_y - 14.0f);
}

} // namespace
