// The Screenshotter on the headless device: its paths file, the names of its files, F2 with its
// copies, the crop drag, animated capture frames and video frames with an encoder fed through a pipe,
// the second autoshot's copy, capture on click and the overlay.
#include "render/capture/capture_files.h"
#include "render/capture/capture_names.h"
#include "render/capture/screenshotter.h"
#include "render/capture/video_capture.h"
#include "render_gl_support.h"
#include "zoru/gfx_test_support.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <filesystem>
#include <fstream>
#include <sys/stat.h>
#include <utility>

namespace {

namespace fs = std::filesystem;

constexpr int kF2 = 59;
constexpr int kF3 = 60;
constexpr int kF4 = 61;
constexpr int kLeftShift = 225;
constexpr int kLeftAlt = 226;

class FakeCaptureHost : public render::ICaptureHost
{
public:
    render::CaptureOptions GetOptions() override { return options; }
    FakeCaptureHost() { options.gif_converter = "/nonexistent/gif-converter"; }
    std::uint32_t GetWorldSeed() override { return 777; }
    std::uint32_t GetRunSeed() override { return run_seed; }
    std::int32_t GetGameFrame() override { return frame; }
    kuvo::math::CVector2<float> GetMouseWorldPosition() override { return {-12.7f, 30.9f}; }
    void SetFreezeAI(bool freeze) override { frozen = freeze; }
    bool IsTrailerMode() override { return false; }

    render::CaptureOptions options;
    int frame = 5;
    bool frozen = true;
    std::uint32_t run_seed = 1;
};

// Keeps what the overlay draws, as text: "box x0 y0 x1 y1" and "text <x> <y> <size> <text>", all red.
class RecordingPen : public render::ICaptureOverlayPen
{
public:
    void DrawBox(float x0, float y0, float x1, float y1, const kuvo::CColorFloat& color) override
    {
        Keep("box " + Number(x0) + " " + Number(y0) + " " + Number(x1) + " " + Number(y1), color);
    }
    void DrawText(const std::string& text, float x, float y, float size,
                  const kuvo::CColorFloat& color) override
    {
        Keep("text " + Number(x) + " " + Number(y) + " " + Number(size) + " " + text, color);
    }
    std::vector<std::string> TakeDrawn() { return std::exchange(drawn, {}); }

private:
    static std::string Number(float value) { return std::to_string(static_cast<int>(value)); }
    void Keep(const std::string& what, const kuvo::CColorFloat& color)
    {
        const bool red = color.r == 1.0f && color.g == 0.0f && color.b == 0.0f && color.a == 1.0f;
        drawn.push_back(red ? what : what + " (not red)");
    }
    std::vector<std::string> drawn;
};

std::vector<std::string> FilesIn(const fs::path& folder, const std::string& start)
{
    std::vector<std::string> names;
    if (!fs::exists(folder)) {
        return names;
    }
    for (const auto& entry : fs::directory_iterator(folder)) {
        const std::string name = entry.path().filename().string();
        if (name.rfind(start, 0) == 0) {
            names.push_back(name);
        }
    }
    std::sort(names.begin(), names.end());
    return names;
}

class ScreenshotterTest : public gfx_test::GfxTest
{
protected:
    void SetUp() override
    {
        gfx_test::GfxTest::SetUp();
        recordings = platform.UseFreshRecordingFolder("capture");
        keyboard = platform->GetKeyboard();
        ASSERT_NE(keyboard, nullptr);
    }
    void MoveMouse(float x, float y) { platform->GetMouse()->FireMouseMoveEvent({x, y}); }
    void WritePaths(const std::string& text) { std::ofstream("screenshot_paths.txt") << text; }

    render_test::ScopedLog log;
    FakeCaptureHost host;
    std::string recordings;
    zoru::Keyboard* keyboard = nullptr;
};

TEST(CaptureNames, StampCarriesClockSeedMouseAndFrameAndRectsTakeTheSmallerCorner)
{
    std::tm local = {};
    local.tm_year = 126;
    local.tm_mon = 0;
    local.tm_mday = 2;
    local.tm_hour = 3;
    local.tm_min = 4;
    local.tm_sec = 5;
    EXPECT_EQ(render::FormatScreenshotTimeStamp(local, 777, {-12.7f, 30.9f}, 41),
              "20260102-030405-777--12-30-00000041");
    const render::CaptureRect rect = render::MakeRectFromCorners({100, 100}, {40, 160});
    EXPECT_EQ(rect.x, 40);
    EXPECT_EQ(rect.y, 100);
    EXPECT_EQ(rect.w, 60);
    EXPECT_EQ(rect.h, 60);
}

TEST_F(ScreenshotterTest, FirstLineOfThePathsFileDecidesAutoshotsAndCopies)
{
    struct Case
    {
        std::string text;
        bool autoshots;
        std::vector<std::string> destinations;
    };
    const Case cases[] = {
        {"1\n", true, {}},
        {" 0 \nfolder/\nfile.png\n", false, {}},
        {"folder/\n\n\t file.png \r\n", false, {"folder/", "file.png"}},
        {"1\nfolder/\n", true, {"folder/"}},
    };
    for (const Case& c : cases) {
        WritePaths(c.text);
        render::Screenshotter tool(host);
        EXPECT_EQ(tool.AreAutoshotsEnabled(), c.autoshots) << c.text;
        EXPECT_EQ(tool.GetCopyDestinations(), c.destinations) << c.text;
    }
    fs::remove("screenshot_paths.txt");
    render::Screenshotter without_file(host);
    EXPECT_FALSE(without_file.AreAutoshotsEnabled());
    EXPECT_TRUE(without_file.GetCopyDestinations().empty());
}

TEST_F(ScreenshotterTest, TheFirstAutoshotFallsOnAFrameTheRunsSeedDecides)
{
    WritePaths("1\n");
    const fs::path shots = fs::path(recordings) / "screenshots";
    // The frame of the first autoshot of a tool made with the seed.
    auto first_autoshot = [&](std::uint32_t seed) {
        host.run_seed = seed;
        fs::remove_all(shots);
        render::Screenshotter tool(host);
        for (int frame = 1; frame <= 1100; ++frame) {
            tool.FrameStep(1.0f / 60.0f);
            if (!FilesIn(shots, "autoshot_").empty()) {
                return frame;
            }
        }
        return 0;
    };
    const int first = first_autoshot(4242);
    EXPECT_GE(first, 150);
    EXPECT_EQ(first_autoshot(4242), first);
    EXPECT_NE(first_autoshot(90210), first);
}

TEST_F(ScreenshotterTest, F2SavesIntoTheRecordingsFolderAndCopiesToEveryDestination)
{
    fs::create_directories("copies");
    WritePaths("copies/\nsingle.png\n");
    {
        render::Screenshotter tool(host);
        tool.OnKeyDown(kF2, 0);
        const std::vector<std::string> shots = FilesIn(fs::path(recordings) / "screenshots", "shot_");
        ASSERT_EQ(shots.size(), 1u);
        const std::string tail = "-777--12-30-00000005.png";
        EXPECT_EQ(shots[0].substr(shots[0].size() - tail.size()), tail);
        EXPECT_TRUE(fs::exists(fs::path("copies") / shots[0]));
        EXPECT_TRUE(fs::exists("single.png"));
        EXPECT_NE(log.TakeLog().find("Saving a screenshot to: ??REC/screenshots/shot_"), std::string::npos);
    }
    // Closed before its first autoshot's frame: one autoshot at the end.
    EXPECT_EQ(FilesIn(fs::path(recordings) / "screenshots", "autoshot_").size(), 1u);
}

// A copy never lands on a save or in the autosave set (a line "??SAV/player.vadiriruv" once copied the
// picture over the player), nor on a file that is no picture; a destination that fails is said once.
TEST_F(ScreenshotterTest, CopiesGoOnlyToPictureFoldersOutsideTheSaveFolderAndAFailureIsSaidOnce)
{
    platform->GetFileSystem()->SetPathProxy("??SAV", zoru::LOCATION_WORKING_DIR, "test_sav_capture");
    fs::remove_all("test_sav_capture");
    fs::create_directories("test_sav_capture/autosave");
    std::ofstream("test_sav_capture/player.vadiriruv") << "the player";
    fs::create_directories("copies");
    fs::remove_all("no_such_folder");
    WritePaths("??SAV/player.vadiriruv\n??SAV/autosave/player.vadiriruv\n??SAV/\n??SAV/shot.png\n"
               "notes.txt\ncopies/\nOK.PNG\nno_such_folder/\n");
    render::Screenshotter tool(host);
    EXPECT_EQ(tool.GetCopyDestinations(), (std::vector<std::string>{"copies/", "OK.PNG", "no_such_folder/"}));
    const std::string refusals = log.TakeLog();
    for (const char* refused : {"'??SAV/player.vadiriruv' refused", "'??SAV/autosave/player.vadiriruv' refused",
                                "'??SAV/' refused", "'??SAV/shot.png' refused", "'notes.txt' refused"}) {
        EXPECT_NE(refusals.find(refused), std::string::npos) << refused;
    }
    for (int shot = 0; shot < 3; ++shot) {
        tool.OnKeyDown(kF2, 0);
    }
    const std::string logged = log.TakeLog();
    const std::string failure = "could not copy to 'no_such_folder/'";
    ASSERT_NE(logged.find(failure), std::string::npos) << logged;
    EXPECT_EQ(logged.find(failure, logged.find(failure) + 1), std::string::npos) << logged;
    EXPECT_EQ(logged.find("CopyFileKuvo"), std::string::npos) << logged;
    EXPECT_EQ(FilesIn("copies", "shot_").size(), 3u);
    std::ifstream player("test_sav_capture/player.vadiriruv");
    EXPECT_EQ(std::string(std::istreambuf_iterator<char>(player), {}), "the player");
}

TEST_F(ScreenshotterTest, AScreenshotThatCannotBeWrittenIsNotReportedDone)
{
    fs::create_directories(recordings);
    std::ofstream(fs::path(recordings) / "screenshots") << "a file where the folder should be";
    render::Screenshotter tool(host);
    log.TakeLog();
    tool.OnKeyDown(kF2, 0);
    const std::string logged = log.TakeLog();
    EXPECT_NE(logged.find("Saving a screenshot to: "), std::string::npos);
    EXPECT_EQ(logged.find("DONE"), std::string::npos) << logged;
}

TEST_F(ScreenshotterTest, F3DragsTheCropBoxAndATapMovesOnlyTheFirstCorner)
{
    render::Screenshotter tool(host);
    MoveMouse(100, 100);
    tool.OnKeyDown(kF3, 0);
    MoveMouse(40, 160);
    tool.FrameStep(0.0f);
    tool.OnKeyUp(kF3, 0);
    render::CaptureRect rect = tool.GetCropRect();
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{40, 100, 60, 60}));

    MoveMouse(5, 6);
    tool.OnKeyDown(kF3, 0);
    tool.FrameStep(0.0f);
    tool.OnKeyUp(kF3, 0);
    rect = tool.GetCropRect();
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{5, 6, 95, 154}));

    // Alt keeps the capture's aspect ratio: 400 x 300, 200 pixels to the left give 150 down.
    host.options.DEBUG_GIF_WIDTH = 400;
    host.options.DEBUG_GIF_HEIGHT = 300;
    MoveMouse(0, 0);
    tool.OnKeyDown(kF3, 0);
    keyboard->SetKeyState(kLeftAlt, true);
    MoveMouse(-200, 7);
    tool.FrameStep(0.0f);
    keyboard->SetKeyState(kLeftAlt, false);
    tool.OnKeyUp(kF3, 0);
    rect = tool.GetCropRect();
    EXPECT_EQ((std::vector<int>{rect.x, rect.y, rect.w, rect.h}), (std::vector<int>{-200, 0, 200, 150}));
}

TEST_F(ScreenshotterTest, AnimatedCaptureSavesEvenFramesOrEveryFrameAt60)
{
    for (bool every_frame : {false, true}) {
        host.options.DEBUG_GIF_RECORD_60FPS = every_frame;
        render::Screenshotter tool(host);
        tool.OnKeyDown(kF4, 0);
        ASSERT_TRUE(tool.IsAnimCaptureOn());
        const std::string prefix = tool.GetAnimFramePrefix();
        for (int i = 0; i < 4; ++i) {
            tool.FrameStep(0.0f);
        }
        tool.OnKeyDown(kF4, 0);
        EXPECT_FALSE(tool.IsAnimCaptureOn());
        const fs::path folder = fs::path(recordings) / fs::path(prefix.substr(6)).parent_path();
        const std::vector<std::string> expected =
            every_frame ? std::vector<std::string>{"frame_00000001.png", "frame_00000002.png",
                                                   "frame_00000003.png", "frame_00000004.png"}
                        : std::vector<std::string>{"frame_00000002.png", "frame_00000004.png"};
        EXPECT_EQ(FilesIn(folder, "frame_"), expected);
        EXPECT_NE(log.TakeLog().find("-delay 1x30 "), std::string::npos);
        fs::remove_all(folder);
    }
}

// The encoder stands in as a script that keeps what the pipe brings: frames are handed on one
// frame late, and the stop hands on the last one before it closes the pipe.
TEST_F(ScreenshotterTest, VideoCaptureNamesFramesByCounterAndFeedsTheEncoder)
{
    fs::remove_all("screenshots_video");
    std::ofstream("encoder.sh") << "#!/bin/sh\nfor last; do :; done\ncat > \"$last\"\n";
    chmod("encoder.sh", 0755);
    host.options.DEBUG_SCREENSHOTTER_FFMPEG_PATH = (fs::current_path() / "encoder.sh").string();
    render::Screenshotter tool(host);
    for (int i = 0; i < 40; ++i) {
        tool.FrameStep(0.0f);
    }
    keyboard->SetKeyState(kLeftShift, true);
    tool.OnKeyDown(kF4, 0);
    keyboard->SetKeyState(kLeftShift, false);
    ASSERT_EQ(tool.GetVideoMode(), 1);
    EXPECT_FALSE(host.frozen);
    tool.FrameStep(0.0f);
    tool.FrameStep(0.0f);
    tool.OnKeyDown(kF4, 0);
    EXPECT_EQ(tool.GetVideoMode(), 0);
    EXPECT_FALSE(tool.GetVideo().HasPendingFrame());
    EXPECT_FALSE(tool.GetVideo().IsEncoderOpen());

    // With no path prefix the capture lies under the working folder, not among the recordings.
    EXPECT_FALSE(fs::exists(fs::path(recordings) / "screenshots_video"));
    const std::vector<std::string> videos = FilesIn("screenshots_video", "video_");
    ASSERT_EQ(videos.size(), 2u); // the frame folder and the encoder's file
    const fs::path folder = fs::path("screenshots_video") / videos[0];
    EXPECT_EQ(FilesIn(folder, "frame_"),
              (std::vector<std::string>{"frame_00000041.ppng", "frame_00000042.ppng"}));
    // Both frames reached the encoder, 64 x 48 RGB each.
    EXPECT_EQ(fs::file_size(fs::path("screenshots_video") / videos[1]), 2u * 64 * 48 * 3);
    fs::remove_all("screenshots_video");
}

// The game frame stands still (paused) and the mouse does not move: shots taken within one second get
// the same stamp, and each later one is numbered instead of replacing the one before.
TEST_F(ScreenshotterTest, ShotsThatWouldShareANameAreNumberedAndNoneIsReplaced)
{
    const fs::path shots = fs::path(recordings) / "screenshots";
    {
        render::Screenshotter closing(host);
        render::Screenshotter tool(host);
        tool.OnKeyDown(kF2, 0);
        tool.OnKeyDown(kF2, 0);
        tool.OnKeyDown(kF2, 0);
    }
    // Both tools were closed before their first autoshot's frame: each leaves one.
    for (const char* prefix : {"shot_", "autoshot_"}) {
        const std::vector<std::string> names = FilesIn(shots, prefix);
        const std::size_t expected = std::string(prefix) == "shot_" ? 3u : 2u;
        ASSERT_EQ(names.size(), expected) << prefix;
        // Within one second the later ones carry "_2", "_3"; a second that ticked over in between gives
        // a stamp of its own.
        const std::string& first = names.front();
        const std::string stem = first.substr(0, first.size() - 4);
        for (std::size_t i = 1; i < names.size(); ++i) {
            if (names[i].rfind(stem, 0) == 0) {
                EXPECT_EQ(names[i], stem + "_" + std::to_string(i + 1) + ".png");
            }
        }
    }

    // Two animated captures in one second: each has a folder, and so a GIF, of its own.
    host.options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = true;
    render::Screenshotter tool(host);
    std::vector<std::string> prefixes;
    for (int i = 0; i < 2; ++i) {
        tool.OnKeyDown(kF4, 0);
        ASSERT_TRUE(tool.IsAnimCaptureOn());
        prefixes.push_back(tool.GetAnimFramePrefix());
        tool.OnKeyDown(kF4, 0);
    }
    EXPECT_NE(prefixes[0], prefixes[1]);

    std::ofstream(fs::path(recordings) / "taken.png") << "1";
    std::ofstream(fs::path(recordings) / "taken_2.png") << "2";
    EXPECT_EQ(render::FirstFreeCapturePath("??REC/taken", ".png"), "??REC/taken_3.png");
    EXPECT_EQ(render::FirstFreeCapturePath("??REC/free", ".png"), "??REC/free.png");
}

TEST(CaptureNames, TheSecondAutoshotGoesOnlyToAFolderWhoseFullPathBeginsOtherwise)
{
    EXPECT_TRUE(render::IsAutoshotCopyFolder("D:/shared/shots/", "C:/game/screenshots/a.png"));
    EXPECT_TRUE(render::IsAutoshotCopyFolder("/mnt/shots/", "/home/me/screenshots/a.png"));
    EXPECT_FALSE(render::IsAutoshotCopyFolder("/home/me/copies/", "/home/me/screenshots/a.png"));
    EXPECT_FALSE(render::IsAutoshotCopyFolder("/home/", "/home/me/screenshots/a.png"));
}

// A destination beside the working folder resolves under the same place as the screenshots: the second
// autoshot is taken but not copied there.
TEST_F(ScreenshotterTest, TheSecondAutoshotIsNotCopiedBesideItsOwnFolder)
{
    fs::create_directories("beside");
    WritePaths("1\nbeside/\n");
    const fs::path shots = fs::path(recordings) / "screenshots";
    render::Screenshotter tool(host);
    // The game frame in the names keeps the two shots of one second apart.
    for (int frame = 0; frame < 7300 && FilesIn(shots, "autoshot_").size() < 2; ++frame) {
        host.frame = frame;
        tool.FrameStep(1.0f / 60.0f);
    }
    ASSERT_EQ(FilesIn(shots, "autoshot_").size(), 2u);
    EXPECT_TRUE(FilesIn("beside", "autoshot_").empty());
    EXPECT_EQ(log.TakeLog().find("Copying the screenshot"), std::string::npos);
}

TEST_F(ScreenshotterTest, CaptureOnClickSavesEveryFrameAndKeepsTheClicksFrame)
{
    host.options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = true;
    render::Screenshotter tool(host);
    tool.SetCaptureOnClick(true);
    tool.OnKeyDown(kF4, 0);
    ASSERT_TRUE(tool.IsAnimCaptureOn());
    const std::string prefix = tool.GetAnimFramePrefix();
    tool.FrameStep(0.0f);
    EXPECT_EQ(tool.GetClickFrame(), 0);
    ASSERT_NE(platform->GetFrameNum(), 0);
    platform->GetMouse()->FireMouseDownEvent({3, 4}, zoru::Mouse::BUTTON_LEFT);
    tool.FrameStep(0.0f);
    EXPECT_EQ(tool.GetClickFrame(), platform->GetFrameNum());
    tool.FrameStep(0.0f);
    tool.OnKeyDown(kF4, 0);
    const fs::path folder = fs::path(recordings) / fs::path(prefix.substr(6)).parent_path();
    EXPECT_EQ(FilesIn(folder, "frame_"),
              (std::vector<std::string>{"frame_00000001.png", "frame_00000002.png", "frame_00000003.png"}));
}

// The drag from (100, 50) to (420, 250): the box and its size text, whose left end stands 80 pixels left
// of the second corner and 10 below it.
TEST_F(ScreenshotterTest, TheOverlayShowsTheDraggedBoxWithItsSize)
{
    host.options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = true;
    render::Screenshotter tool(host);
    RecordingPen pen;
    tool.DrawOverlay(pen);
    EXPECT_TRUE(pen.TakeDrawn().empty());
    MoveMouse(100, 50);
    tool.OnKeyDown(kF3, 0);
    MoveMouse(420, 250);
    tool.FrameStep(0.0f);
    tool.DrawOverlay(pen);
    EXPECT_EQ(pen.TakeDrawn(), (std::vector<std::string>{"box 100 50 420 250", "text 340 260 12 320, 200"}));
    tool.OnKeyUp(kF3, 0);
    tool.DrawOverlay(pen);
    EXPECT_TRUE(pen.TakeDrawn().empty());
}

// While frames are captured a frame 4 pixels outside the box blinks: shown on counts 0 to 15 of every 32.
// Dragging at the same time draws both; the frame numbers by the mouse show when asked.
TEST_F(ScreenshotterTest, TheOverlayBlinksAFrameWhileCapturingAndShowsFrameNumbers)
{
    host.options.DEBUG_EXTRA_SCREENSHOT_KEYS_ENABLED = true;
    render::Screenshotter tool(host);
    RecordingPen pen;
    MoveMouse(10, 20);
    tool.OnKeyDown(kF3, 0);
    MoveMouse(60, 90);
    tool.FrameStep(0.0f);
    tool.OnKeyUp(kF3, 0);
    tool.OnKeyDown(kF4, 0);
    ASSERT_TRUE(tool.IsAnimCaptureOn());
    const std::string blink = "box 6 16 64 94";
    for (int count = 2; count <= 33; ++count) {
        tool.FrameStep(0.0f);
        ASSERT_EQ(tool.GetFrameCount(), count);
        tool.DrawOverlay(pen);
        const std::vector<std::string> drawn = pen.TakeDrawn();
        if (count % 32 < 16) {
            EXPECT_EQ(drawn, std::vector<std::string>{blink}) << count;
        } else {
            EXPECT_TRUE(drawn.empty()) << count;
        }
    }
    MoveMouse(200, 100);
    tool.OnKeyDown(kF3, 0);
    MoveMouse(230, 140);
    tool.FrameStep(0.0f);
    tool.DrawOverlay(pen);
    EXPECT_EQ(pen.TakeDrawn(), (std::vector<std::string>{"box 200 100 230 140", "text 150 150 12 30, 40",
                                                         "box 196 96 234 144"}));
    tool.OnKeyUp(kF3, 0);
    tool.OnKeyDown(kF4, 0);

    tool.SetShowFrameInfo(true);
    tool.DrawOverlay(pen);
    const std::string frames = "text 238 124 12 34 / " + std::to_string(platform->GetFrameNum());
    EXPECT_EQ(pen.TakeDrawn(), std::vector<std::string>{frames});
}

} // namespace
