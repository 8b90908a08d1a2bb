/*
 * Runs the desktop platform headless and checks its main loop, frame pacing, seeds, event
 * recording, devices and runner. Most tests install a platform through ScopedPlatform, call Init
 * with a small app and then StartMainLoop, which returns once the app or a queued quit event ends
 * it; the app's notes are compared afterwards. The pacing tests swap in a platform whose clock is
 * moved by the app's work and by Sleep, so their times are predictable. The runner test lets
 * RunZoru construct the app and therefore learns about it through globals.
 */
#include "platform_test_support.h"
#include "zoru/desktop/event_recorder_impl.h"
#include "zoru/iapplication.h"
#include "zoru/igraphics.h"
#include "zoru/keyboard.h"
#include "zoru/run_zoru.h"

#include <SDL2/SDL.h>
#include <cmath>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

// SDL_PushEvent just queues the event; the loop sees it at its next pump, so the frame that pushes
// it still runs to its end.
void PushQuit()
{
    SDL_Event event{};
    event.type = SDL_QUIT;
    SDL_PushEvent(&event);
}

// Writes down every call the platform makes, with the frame number it saw.
class CountingApp : public zoru::IApplication
{
public:
    void Init() override { calls.push_back("init"); }
    void Update(float dt) override
    {
        const int frame = zoru::IPlatform::Instance()->GetFrameNum();
        calls.push_back("update " + std::to_string(frame));
        time_steps.push_back(dt);
        if (frame == quit_in_frame) {
            PushQuit();
        }
        if (frame == exit_in_frame) {
            zoru::IPlatform::Instance()->Exit();
        }
    }
    void Draw(zoru::IGraphics* graphics) override { calls.push_back("draw"); }
    void Exit() override { calls.push_back("exit"); }
    bool IsDead() override { return dead; }

    std::vector<std::string> calls;
    std::vector<float> time_steps;
    // Frames count from 1, so -1 matches none of them and the app does not end the loop by itself.
    int quit_in_frame = -1;
    int exit_in_frame = -1;
    bool dead = false;
};

const std::vector<std::string> THREE_FRAMES = {"init", "update 1", "draw", "update 2",
                                               "draw", "update 3", "draw", "exit"};

} // namespace

TEST(PlatformLoop, CallsUpdateAndDrawInOrderUntilQuitEvent)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    CountingApp app;
    app.quit_in_frame = 3; // pushed during frame 3, pumped in frame 4
    platform->Init(&app, config.graphics_settings, &config);
    platform->SetFrameRate(60, true);
    platform->StartMainLoop();

    const std::vector<std::string> expected = {"init",     "update 1", "draw",     "update 2", "draw",
                                               "update 3", "draw",     "update 4", "draw",     "exit"};
    EXPECT_EQ(app.calls, expected);
    // The step handed to Update is the nominal 1/60 s and not a measured time, so the comparison
    // can be exact.
    for (float dt : app.time_steps) {
        EXPECT_EQ(dt, static_cast<float>(1.0 / 60.0));
    }
    // The count starts at 1 and moves on after a frame, so four finished frames leave it at 5.
    EXPECT_EQ(platform->GetFrameNum(), 5);
}

TEST(PlatformLoop, ExitRequestEndsLoopAfterCurrentFrame)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    CountingApp app;
    app.exit_in_frame = 3;
    platform->Init(&app, config.graphics_settings, &config);
    platform->StartMainLoop();
    EXPECT_EQ(app.calls, THREE_FRAMES);
}

TEST(PlatformLoop, DeadApplicationGetsItsFrameDrawnThenExit)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    CountingApp app;
    app.dead = true;
    platform->Init(&app, config.graphics_settings, &config);
    platform->StartMainLoop();
    const std::vector<std::string> expected = {"init", "update 1", "draw", "exit"};
    EXPECT_EQ(app.calls, expected);
}

// [SECTION] Frame pacing on a clock the test controls

namespace {

// A platform whose clock only moves when work is done or when it sleeps; Sleep advances it by whole
// milliseconds as SDL's delay would, and a zero sleep by a tenth of a millisecond (one busy-wait pass).
class FakeClockPlatform : public zoru::PlatformLinux
{
public:
    double GetTime() override { return now; }
    void Sleep(double seconds) override
    {
        sleeps.push_back(seconds);
        // A request for 12.77 ms advances the clock by 12 ms. A non-zero request below 1 ms floors
        // to nothing and leaves the clock still, so the last fraction of a frame can pass just
        // through zero sleeps.
        now += seconds == 0.0 ? 0.0001 : std::floor(seconds * 1000.0) / 1000.0;
    }

    double now = 0.0;
    std::vector<double> sleeps;
};

// Works for a fixed time each frame and stops after a number of frames.
class WorkingApp : public zoru::IApplication
{
public:
    WorkingApp(FakeClockPlatform* platform, double work, int frames)
        : mPlatform(platform), mWork(work), mFrames(frames)
    {
    }
    void Update(float dt) override
    {
        // Work is simulated by moving the clock, so the measured execution time equals mWork up to
        // rounding.
        mPlatform->now += mWork;
        if (mPlatform->GetFrameNum() == mFrames) {
            mPlatform->Exit();
        }
    }

private:
    FakeClockPlatform* mPlatform;
    double mWork;
    int mFrames;
};

} // namespace

TEST(PlatformPacing, SleepsRestOfFrameThenBusyWaits)
{
    ScopedPlatform<FakeClockPlatform> platform;
    zoru::AppConfig config = SmallConfig();
    WorkingApp app(platform.get(), 0.0039, 1);
    platform->Init(&app, config.graphics_settings, &config);
    platform->SetFrameRate(60, true);
    platform->StartMainLoop();

    ASSERT_GE(platform->sleeps.size(), 2u);
    EXPECT_NEAR(platform->sleeps[0], 1.0 / 60.0 - 0.0039, 1e-9);
    // 12 ms slept, the remaining 0.77 ms spent in zero-length waits.
    const size_t busy_waits = platform->sleeps.size() - 1;
    // 16.667 - 3.9 leaves 12.767 ms. After 12 ms of sleep 0.767 ms remains, which takes eight
    // waits of 0.1 ms, as seven reach just 0.7.
    EXPECT_EQ(busy_waits, 8u);
    for (size_t i = 1; i < platform->sleeps.size(); ++i) {
        EXPECT_EQ(platform->sleeps[i], 0.0);
    }
    // The sleep and the waits are not counted as execution time.
    EXPECT_NEAR(platform->GetLastFrameExecutionTime(), 0.0039, 1e-12);
}

TEST(PlatformPacing, LateFrameNeitherSleepsNorWaits)
{
    ScopedPlatform<FakeClockPlatform> platform;
    zoru::AppConfig config = SmallConfig();
    // 20 ms of work overruns the 16.67 ms frame, so no time is left to wait out.
    WorkingApp app(platform.get(), 0.020, 1);
    platform->Init(&app, config.graphics_settings, &config);
    platform->SetFrameRate(60, true);
    platform->StartMainLoop();
    EXPECT_TRUE(platform->sleeps.empty());
}

TEST(PlatformPacing, PrintsFramesWorkAndProcessorShareOnceASecond)
{
    ScopedPlatform<FakeClockPlatform> platform;
    zoru::AppConfig config = SmallConfig();
    // Sixty frames of 1/60 s fill one second, and the 61st takes the run past it. 2.345 ms of work
    // sixty times over is 140.7 ms per second, hence the 14.07% expected below.
    WorkingApp app(platform.get(), 0.002345, 61);
    platform->Init(&app, config.graphics_settings, &config);
    platform->SetFrameRate(60, true);
    platform->SetPrintFramerate(true);
    // -1 stands until a first second has been measured.
    EXPECT_EQ(platform->GetFrameRate(), -1);

    testing::internal::CaptureStdout();
    platform->StartMainLoop();
    const std::string output = testing::internal::GetCapturedStdout();

    EXPECT_NE(output.find("Fps: 60 - 2.345 ms - (CPU): 14.07%\n"), std::string::npos) << output;
    EXPECT_EQ(platform->GetFrameRate(), 60);
    EXPECT_NEAR(platform->GetAverageFrameExecutionTime(), 0.002345, 1e-9);
}

// [SECTION] Seeds and recorders

TEST(PlatformSeeds, RandomSeedAdvancesByTheLinearCongruentialStep)
{
    zoru::PlatformLinux platform; // before Init: the fixed default seed
    const std::uint32_t first = platform.GetRandomSeed();
    const std::uint32_t second = platform.GetRandomSeed();
    const std::uint32_t third = platform.GetRandomSeed();
    EXPECT_EQ(first, 1234567u);
    // The unsigned product wraps modulo 2 to the power 32, as the seed's own step does; signed
    // arithmetic would overflow here.
    EXPECT_EQ(second, 1234567u * 1103515245u + 12345u);
    EXPECT_EQ(third, second * 1103515245u + 12345u);
    platform.SetStartSeed(42);
    platform.GetRandomSeed();
    // Drawing a seed moves the running value but leaves the start seed alone.
    EXPECT_EQ(platform.GetStartSeed(), 42u);
}

TEST(PlatformRecording, RecordingTwiceKeepsFirstRecorderAndStoppingRestoresPassThrough)
{
    ScopedPlatform platform;
    platform.UseFreshRecordingFolder("keep_first");
    zoru::AppConfig config = SmallConfig();
    CountingApp app;
    platform->Init(&app, config.graphics_settings, &config);

    platform->SetEventRecording(false, false); // pass-through already: nothing changes
    zoru::EventRecorder* pass_through = platform->GetEventRecorder();
    platform->SetEventRecording(false, false);
    EXPECT_EQ(platform->GetEventRecorder(), pass_through);

    platform->SetEventRecording(true, false);
    zoru::EventRecorder* recording = platform->GetEventRecorder();
    // The static_cast below is valid just for a recording recorder, so a failure has to end the
    // test here.
    ASSERT_TRUE(platform->GetEventRecording());
    EXPECT_EQ(zoru::GetCurrentRecordingRecorder(), recording);
    EXPECT_EQ(platform->GetStartSeed(), recording->GetRandomSeed());
    platform->SetEventRecording(true, false);
    EXPECT_EQ(platform->GetEventRecorder(), recording);

    // Finishing writes the file while the recorder stays in place.
    const std::string name = static_cast<zoru::EventRecorderImpl*>(recording)->GetFilename();
    zoru::FinishRecording();
    EXPECT_TRUE(std::filesystem::exists("test_rec_keep_first/" + name.substr(std::string("??REC/").size())));

    platform->SetEventRecording(false, false);
    EXPECT_FALSE(platform->GetEventRecording());
    EXPECT_EQ(zoru::GetCurrentRecordingRecorder(), nullptr);
}

TEST(PlatformDevices, JoystickIndexOutsideTheEightIsAnAssertion)
{
    // The threadsafe style starts the test binary anew for the child and runs this test up to the
    // death statement, instead of carrying on in a forked copy of a process that may have threads.
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    CountingApp app;
    platform->Init(&app, config.graphics_settings, &config);
    EXPECT_EQ(platform->GetJoystickCount(), 8);
    // The comma expression runs in the child, so the redirect does not touch this process's
    // output. The pattern is a regular expression, hence the escaped brackets.
    EXPECT_DEATH((zoru_test::StdoutToStderr(), platform->GetJoystick(8)),
                 "n >= 0 && n < \\(int\\)mJoysticks.size\\(\\)");
    EXPECT_DEATH((zoru_test::StdoutToStderr(), platform->GetJoystick(-1)), "Assert failed.*platform_desktop");
}

// [SECTION] Application interface

namespace {
class ListeningApp : public zoru::DefaultApplication
{
public:
    void OnKeyDown(int key, int keycode) override { ++keys_heard; }
    int keys_heard = 0;
};
} // namespace

TEST(PlatformApplication, DefaultApplicationRegistersOnceAndRemovesOnce)
{
    ScopedPlatform platform;
    zoru::AppConfig config = SmallConfig();
    ListeningApp app;
    platform->Init(&app, config.graphics_settings, &config);
    zoru::Keyboard* keyboard = platform->GetKeyboard();

    app.Init();
    // A listener registered twice would hear the press twice and count 2.
    app.Init();
    keyboard->FireKeyDownEvent(4, 97);
    EXPECT_EQ(app.keys_heard, 1);

    app.Exit();
    app.Exit(); // a second removal would be an assertion in the keyboard
    // The release makes the next press a new one and not a repeat of a held key, so an unchanged
    // count does show that the listener is gone.
    keyboard->FireKeyUpEvent(4, 97);
    keyboard->FireKeyDownEvent(4, 97);
    EXPECT_EQ(app.keys_heard, 1);

    // ScopedPlatform destroys the platform again when the test ends, so Destroy has to bear a
    // second call.
    platform->Destroy();
    app.Init();
    app.Exit(); // no devices left: nothing to add or remove
    EXPECT_EQ(platform->GetKeyboard(), nullptr);
}

// [SECTION] Runner

namespace {
// RunZoru makes and destroys the app itself, so the app's lifetime is observed through these
// globals.
bool gRunnerAppAlive = false;
bool gRunnerAppWasInitialised = false;

class RunnerApp : public zoru::IApplication
{
public:
    RunnerApp() { gRunnerAppAlive = true; }
    ~RunnerApp() override { gRunnerAppAlive = false; }
    void Init() override { gRunnerAppWasInitialised = true; }
    void Update(float dt) override { zoru::IPlatform::Instance()->Exit(); }
};
} // namespace

TEST(PlatformRunner, DefaultConfigurationRecordsAt60FpsInto1024By768)
{
    ScopedPlatform platform;
    platform.UseFreshRecordingFolder("runner_defaults");
    zoru::AppConfig config;
    config.graphics_settings.icon_bmp = "no_such_icon.bmp"; // a missing icon changes nothing
    std::vector<unsigned int> seeds;
    config.random_seed_callback = [&seeds](unsigned int seed) { seeds.push_back(seed); };

    // RunZoru works on the instance that ScopedPlatform installed, which is why `platform` can be
    // questioned afterwards.
    EXPECT_EQ(RunZoru<RunnerApp>(config), 0);

    EXPECT_TRUE(gRunnerAppWasInitialised);
    EXPECT_FALSE(gRunnerAppAlive);
    EXPECT_TRUE(platform->GetEventRecording());
    ASSERT_EQ(seeds.size(), 1u);
    EXPECT_EQ(seeds[0], platform->GetStartSeed());
    EXPECT_EQ(platform->GetInternalWidth(), 1024.0f);
    EXPECT_EQ(platform->GetInternalHeight(), 768.0f);
    const zoru::GraphicsVec2 window = platform->GetGraphics()->GetWindowSize();
    EXPECT_EQ(window.x, 1024.0f);
    EXPECT_EQ(window.y, 768.0f);
}
