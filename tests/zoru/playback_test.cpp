#include "platform_test_support.h"
#include "utils/random/random.h"
#include "zoru/desktop/event_playback_impl.h"
#include "zoru/desktop/event_recorder_impl.h"
#include "zoru/desktop/input_names.h"
#include "zoru/desktop/playback_record.h"
#include "zoru/iapplication.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"
#include "zoru/run_zoru.h"
#include "zoru/touch.h"

#include <SDL2/SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

using zoru_test::ScopedPlatform;
using zoru_test::SmallConfig;

namespace {

// A file that cannot be opened gives an empty string, so a missing recording shows up as a failed
// comparison and not as an exception.
std::string ReadFile(const std::string& path)
{
    std::ifstream file(path, std::ios::binary);
    std::stringstream text;
    text << file.rdbuf();
    return text.str();
}

void WriteFile(const std::string& path, const std::string& text)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << text;
}

// The disk path of a recorder's file under the "??REC" folder of the program platform.
std::string DiskPath(const std::string& folder, const std::string& virtual_name)
{
    return folder + "/" + virtual_name.substr(std::string("??REC/").size());
}

// The line break is dropped and a last line without one still counts, so "a\nb" and "a\nb\n" both
// give two lines.
std::vector<std::string> Lines(const std::string& text)
{
    std::vector<std::string> lines;
    std::stringstream stream(text);
    for (std::string line; std::getline(stream, line);) {
        lines.push_back(line);
    }
    return lines;
}

// Notes scancodes and leaves keycodes out, so "kd 4" is the press of key 4 whatever its keycode.
class PlaybackKeyLog : public zoru::IKeyboardListener
{
public:
    void OnKeyDown(int key, int keycode) override { events.push_back("kd " + std::to_string(key)); }
    void OnKeyUp(int key, int keycode) override { events.push_back("ku " + std::to_string(key)); }
    std::vector<std::string> events;
};

// Recorders made directly, on the program's platform (no window needed).
class PlaybackRecorder : public testing::Test
{
protected:
    void SetUp() override
    {
        folder = ScopedPlatform<>::MapFreshRecordingFolder(
            zoru::IPlatform::Instance()->GetFileSystem(),
            testing::UnitTest::GetInstance()->current_test_info()->name());
    }

    std::string folder;
    zoru::Keyboard keyboard;
    zoru::Mouse mouse;
    zoru::Touch touch;
};

} // namespace

// [SECTION] Writing

TEST_F(PlaybackRecorder, OncePerFrameWritesOneLinePerFrame)
{
    std::string name;
    {
        // The inner block destroys the recorder before the file is read, so that what it still had
        // to write is on disk.
        zoru::EventRecorderImpl recorder(&keyboard, &mouse, &touch, false);
        name = recorder.GetFilename();
        for (int frame = 0; frame < 5; ++frame) {
            // The frame times are given by hand: 1.0 and 1.25 are exact in binary, so the file has
            // to say 250 ms with no doubt about rounding.
            recorder.StartOfFrame(1.0f);
            if (frame == 3) {
                recorder.FireKeyDownEvent(4, 97);
                recorder.FireKeyUpEvent(4, 97);
            }
            recorder.EndOfFrame(1.25f);
        }
    }
    EXPECT_TRUE(
        std::regex_match(name, std::regex(R"(\?\?REC/playbacks/\d{6}-\d{6}-playback-\d{1,4}\.zoru_plbk)")))
        << name;
    const std::string text = ReadFile(DiskPath(folder, name));
    const std::vector<std::string> lines = Lines(text);
    ASSERT_GE(lines.size(), 5u) << text;
    // A frame without events still gets its line in this mode, with the space after the colon
    // kept.
    EXPECT_EQ(lines[0], "0, 250 ms : ");
    EXPECT_EQ(lines[3], "3, 250 ms : kd 4 97, ku 4 97");
    EXPECT_EQ(lines[4], "4, 250 ms : ");
    EXPECT_EQ(text.back(), '\n');
    EXPECT_TRUE(keyboard.IsKeyJustUp(4)); // forwarded as well as written
}

TEST_F(PlaybackRecorder, FlushModeAppendsEachEventAndSkipsEmptyFrames)
{
    std::string name;
    {
        zoru::EventRecorderImpl recorder(&keyboard, &mouse, &touch, true);
        name = recorder.GetFilename();
        for (int frame = 0; frame < 5; ++frame) {
            // The real clock is used here, so the pattern below accepts any number of
            // milliseconds.
            recorder.StartOfFrame(zoru::IPlatform::Instance()->GetTimeFloat());
            if (frame == 3) {
                recorder.FireKeyDownEvent(4, 97);
                recorder.FireKeyUpEvent(4, 97);
            }
            recorder.EndOfFrame(zoru::IPlatform::Instance()->GetTimeFloat());
        }
    }
    const std::string text = ReadFile(DiskPath(folder, name));
    // regex_match has to cover the whole text: in this mode the line break comes before the
    // frame's line and not after it, and the four frames without events leave no trace.
    EXPECT_TRUE(std::regex_match(text, std::regex(R"(\n3, \d+ ms : kd 4 97, ku 4 97)"))) << text;
}

TEST_F(PlaybackRecorder, RecordsMouseFieldsAndOneSeedRecord)
{
    std::string name;
    std::uint32_t seed = 0;
    {
        zoru::EventRecorderImpl recorder(&keyboard, &mouse, &touch, false);
        name = recorder.GetFilename();
        // The seed is asked for before the first frame begins, yet its record has to stand at the
        // front of frame 0's line.
        seed = recorder.GetRandomSeed();
        // Asking again has to return the first seed and add no second record; the expected line
        // below holds one randomseed.
        EXPECT_EQ(recorder.GetRandomSeed(), seed);
        recorder.StartOfFrame(0.0f);
        recorder.FireMouseMoveEvent(zoru::InputPos(123.5f, 67.25f));
        recorder.FireMouseDownEvent(zoru::InputPos(123.5f, 67.25f), zoru::Mouse::BUTTON_WHEEL_UP);
        recorder.FireWindowFocusEvent(true);
        recorder.EndOfFrame(0.0f);
    }
    const std::vector<std::string> lines = Lines(ReadFile(DiskPath(folder, name)));
    ASSERT_FALSE(lines.empty());
    EXPECT_EQ(lines[0],
              "0, 0 ms : randomseed " + std::to_string(seed) + ", mm 123.5 67.25, md 123.5 67.25 4, wf 1");
}

TEST_F(PlaybackRecorder, RecordingsStartedTogetherNeverShareAFile)
{
    std::set<std::string> names;
    for (int i = 0; i < 200; ++i) {
        // The recorders follow one another without a pause, so their names have to differ even
        // where the clock has not moved on. Each recorder is destroyed at the end of its turn,
        // before the files are counted.
        zoru::EventRecorderImpl recorder(&keyboard, &mouse, &touch, false);
        recorder.GetRandomSeed();
        names.insert(recorder.GetFilename());
    }
    EXPECT_EQ(names.size(), 200u);
    size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder + "/playbacks")) {
        ++files;
    }
    EXPECT_EQ(files, 200u);
}

// [SECTION] Reading

TEST_F(PlaybackRecorder, LoaderReadsSeedSkipsCommentsAndIgnoresEmptyLines)
{
    const std::string path = folder + "/seeded.zoru_plbk";
    // Four records come out: the seed in frame 0, an empty text for frame 2, and two keys in frame
    // 3. Frame 1 has nothing at all after its colon and gives no record. The tab and the carriage
    // return around the key records are trimmed away.
    WriteFile(path, "# a comment: kd 9 9\n"
                    "0, 1 ms : randomseed 987654321\n"
                    "1, 2 ms :\n"
                    "2, 3 ms : \n"
                    "3, 4 ms : kd 4 97\t, ku 4 97\r\n");
    zoru::EventPlaybackImpl playback(&keyboard, &mouse, &touch);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(playback.LoadPlaybackFile(path));
    EXPECT_NE(testing::internal::GetCapturedStdout().find("randomseed: 987654321\n"), std::string::npos);
    EXPECT_EQ(playback.GetRandomSeed(), 987654321u);

    const std::vector<zoru::PlaybackEvent>& events = playback.GetPlaybacks();
    ASSERT_EQ(events.size(), 4u);
    EXPECT_EQ(events[1].frame, 2);
    EXPECT_EQ(events[1].text, ""); // the single space: an empty record, not replayed
    EXPECT_EQ(events[2].frame, 3);
    EXPECT_EQ(events[2].ms, 4);
    EXPECT_EQ(events[2].text, "kd 4 97");
    EXPECT_EQ(events[3].text, "ku 4 97");

    PlaybackKeyLog log;
    keyboard.AddKeyboardListener(&log);
    playback.FireKeyDownEvent(5, 98); // real input is blocked
    testing::internal::CaptureStdout();
    for (int frame = 0; frame < 4; ++frame) {
        playback.DoPlaybacksForFrame();
    }
    // The seed record was read with the file; replayed in frame 0 it is no event and is reported.
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: randomseed\n");
    EXPECT_EQ(log.events, (std::vector<std::string>{"kd 4", "ku 4"}));
}

TEST_F(PlaybackRecorder, DamagedFilesAreRefusedNamingTheLineOrRecord)
{
    struct Case
    {
        const char* name;
        const char* content;
        const char* reason;
    };
    // "cut_line" is betrayed by its missing final line break alone, since "ku 4" by itself is a
    // complete record. "cut_record" opens with a line break, as flush mode writes, and is refused
    // for its field count instead. The seed 4294967296 is one more than 32 bits can hold.
    // "out_of_order" has two good lines first, so the reader has to compare a frame with the one
    // before it.
    const Case cases[] = {
        {"no_seed", "0, 1 ms : kd 4 97\n1, 1 ms : ku 4 97\n", "no random seed"},
        {"zero_seed", "0, 1 ms : randomseed 0\n", "no random seed"},
        {"empty", "", "no random seed"},
        {"cut_line", "0, 1 ms : randomseed 5\n1, 1 ms : kd 4 97\n2, 1 ms : ku 4", "cut short"},
        {"cut_record", "\n0, 1 ms : randomseed 5, kd 4 97\n1, 1 ms : md 3.5", "wrong number of fields"},
        {"bad_field", "0, 1 ms : randomseed 5, mm 1.5 x\n", "record 'mm 1.5 x' holds a position that is not"},
        {"nan_position", "0 : randomseed 5, mm nan 2\n", "record 'mm nan 2' holds a position that is not"},
        {"huge_button", "0 : randomseed 5\n1 : md 1 2 99999\n",
         "record 'md 1 2 99999' holds a mouse button out"},
        {"negative_button", "0 : randomseed 5\n1 : mu 1 2 -1\n",
         "record 'mu 1 2 -1' holds a mouse button out"},
        {"button_name", "0 : randomseed 5\n1 : md 1 2 thumb\n",
         "record 'md 1 2 thumb' holds a mouse button name"},
        {"huge_key", "0 : randomseed 5\n1 : kd 600 0\n",
         "record 'kd 600 0' holds a key out of the range 0..511"},
        {"key_name", "0 : randomseed 5\n1 : kd Dee\n", "record 'kd Dee' holds a key name that names no key"},
        {"bad_keycode", "0 : randomseed 5\n1 : ku D x\n", "record 'ku D x' holds a keycode"},
        {"focus", "0 : randomseed 5, wf 2\n", "record 'wf 2' holds a focus"},
        {"seed", "0 : randomseed 4294967296\n", "record 'randomseed 4294967296' holds a seed"},
        {"out_of_order", "0 : randomseed 5\n9 : kd D\n4 : ku D\n", "line 3 '4 : ku D' comes after frame 9"},
        {"huge_frame", "0 : randomseed 5\n99999999999 : kd D\n",
         "line 2 '99999999999 : kd D' has no frame number"},
        {"negative_frame", "0 : randomseed 5\n-1 : kd D\n", "line 2 '-1 : kd D' has no frame number"},
        {"fraction_frame", "0 : randomseed 5\n1.5 : kd D\n", "line 2 '1.5 : kd D' has no frame number"},
        {"bad_time", "0, 16 ms : randomseed 5\n1, x ms : kd D\n", "line 2 '1, x ms : kd D' has a frame time"},
        {"no_colon", "0 : randomseed 5\n40 kd Escape\n", "line 2 '40 kd Escape' needs one ':'"},
        {"two_colons", "0 : randomseed 5\n1 : kd D : ku D\n", "line 2 '1 : kd D : ku D' needs one ':'"},
    };
    for (const Case& c : cases) {
        const std::string path = folder + "/" + c.name + ".zoru_plbk";
        WriteFile(path, c.content);
        zoru::EventPlaybackImpl playback(&keyboard, &mouse, &touch);
        testing::internal::CaptureStdout();
        EXPECT_FALSE(playback.LoadPlaybackFile(path)) << c.name;
        const std::string output = testing::internal::GetCapturedStdout();
        EXPECT_NE(output.find("Error: playback file refused: " + path), std::string::npos)
            << c.name << output;
        EXPECT_NE(output.find(c.reason), std::string::npos) << c.name << output;
        // Records read before the damage was found must not stay behind, or half a recording could
        // be replayed.
        EXPECT_TRUE(playback.GetPlaybacks().empty()) << c.name;
        EXPECT_EQ(playback.GetRandomSeed(), 0u) << c.name;
    }
    zoru::EventPlaybackImpl playback(&keyboard, &mouse, &touch);
    testing::internal::CaptureStdout();
    EXPECT_FALSE(playback.LoadPlaybackFile(""));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "Error: couldn't read playback file: \n");
}

TEST_F(PlaybackRecorder, ReplayReportsUnknownKindsAndMissingFields)
{
    zoru::EventPlaybackImpl playback(&keyboard, &mouse, &touch);
    testing::internal::CaptureStdout();
    playback.DoAnEventFromString("zz 1 2");
    // The seed is read when the file loads; replayed with frame 0's records it is no event.
    playback.DoAnEventFromString("randomseed 5");
    EXPECT_EQ(testing::internal::GetCapturedStdout(),
              "Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: zz\n"
              "Error: EventPlaybackImpl::DoAnEventFromString() - unknown event type: randomseed\n");

    playback.DoPlaybacksForFrame(); // nothing loaded: nothing fires, nothing breaks
    testing::internal::CaptureStdout();
    playback.DoAnEventFromString("md 1 2"); // not firing: reaches no device, still parsed
    playback.DoAnEventFromString("md 1 2 99999");
    EXPECT_EQ(
        testing::internal::GetCapturedStdout(),
        "Error: EventPlaybackImpl::DoAnEventFromString() - record 'md 1 2' has the wrong number of fields\n"
        "Error: EventPlaybackImpl::DoAnEventFromString() - record 'md 1 2 99999' holds a mouse button out "
        "of the range 0..5\n");
}

// A steering script's records replay at the start of the next frame, after the file's own, and
// only input records are taken.
TEST_F(PlaybackRecorder, SteeredRecordsReplayOnTheNextFrameAfterTheFilesOwn)
{
    const std::string path = folder + "/steered.zoru_plbk";
    WriteFile(path, "0, 1 ms : randomseed 5\n"
                    "1, 1 ms : kd 4 97\n"
                    "2, 1 ms :\n");
    zoru::EventPlaybackImpl playback(&keyboard, &mouse, &touch);
    testing::internal::CaptureStdout();
    ASSERT_TRUE(playback.LoadPlaybackFile(path));
    // The text is not needed, but the capture has to be ended: googletest allows one capture of a
    // stream at a time.
    testing::internal::GetCapturedStdout();
    PlaybackKeyLog log;
    keyboard.AddKeyboardListener(&log);

    playback.DoPlaybacksForFrame(); // frame 0
    EXPECT_TRUE(playback.SteerRecord("kd 5 98"));
    EXPECT_TRUE(playback.SteerRecord("ku 5 98"));
    // In order: an empty text, an unknown kind, a press without a key, a seed, which is no input,
    // and a button out of range.
    for (const char* refused : {"", "zz 1", "kd", "randomseed 9", "md 1 2 99999"}) {
        EXPECT_FALSE(playback.SteerRecord(refused)) << refused;
    }
    EXPECT_TRUE(log.events.empty()); // queued, not fired at once
    playback.DoPlaybacksForFrame();  // frame 1: the file's record, then the steered ones
    EXPECT_EQ(log.events, (std::vector<std::string>{"kd 4", "kd 5", "ku 5"}));
    playback.DoPlaybacksForFrame(); // each steered record replays once
    EXPECT_EQ(log.events.size(), 3u);

    // One frame takes a player's worth of records, not a script's loop's.
    size_t taken = 0;
    // Presses and releases alternate so that a replayed record changes the key's state and is
    // heard; a repeated press of a held key might not be. Once the limit is reached, the remaining
    // calls return false and add nothing to `taken`.
    for (int i = 0; i < 100000; ++i) {
        taken += playback.SteerRecord(i % 2 ? "ku 5 98" : "kd 5 98") ? 1 : 0;
    }
    EXPECT_EQ(taken, zoru::EventRecorder::kMostSteeredRecordsPerFrame);
    playback.DoPlaybacksForFrame();
    // Three events were heard before, so the growth equals the limit: no accepted record was lost
    // and no refused one slipped in.
    EXPECT_EQ(log.events.size(), 3u + zoru::EventRecorder::kMostSteeredRecordsPerFrame);
    EXPECT_TRUE(playback.SteerRecord("kd 5 98")); // the next frame takes records again

    zoru::EventRecorder plain(&keyboard, &mouse, &touch);
    EXPECT_FALSE(plain.SteerRecord("kd 4 97")); // no playback, no steering
    // `log` goes out of scope at the end of the test while the fixture's keyboard lives on, so it
    // must not stay registered.
    keyboard.RemoveKeyboardListener(&log);
}

// [SECTION] Key and button names

TEST(PlaybackRecord, KeysAndButtonsReadByNameOrNumber)
{
    struct Case
    {
        const char* text;
        int key;
        int keycode;
        int button;
    };
    // Names ignore case and have an underscore where a space would be. In key rows the button
    // stays 0, and in button rows the key and the keycode stay 0.
    const Case cases[] = {
        {"kd D", SDL_SCANCODE_D, SDLK_d, 0},
        {"kd d", SDL_SCANCODE_D, SDLK_d, 0},
        {"ku Escape", SDL_SCANCODE_ESCAPE, SDLK_ESCAPE, 0},
        {"kd Left_Shift", SDL_SCANCODE_LSHIFT, SDLK_LSHIFT, 0},
        {"kd Digit1", SDL_SCANCODE_1, SDLK_1, 0},
        {"kd Comma", SDL_SCANCODE_COMMA, SDLK_COMMA, 0},
        {"kd Keypad_Colon", SDL_SCANCODE_KP_COLON, SDLK_KP_COLON, 0},
        {"kd 7", SDL_SCANCODE_D, SDLK_d, 0},  // a number is a scancode; its keycode the US layout's
        {"kd 7 42", SDL_SCANCODE_D, 42, 0},   // the old form, both numbers
        {"kd Z 121", SDL_SCANCODE_Z, 121, 0}, // a key of another layout keeps its keycode
        {"md 5 6 right", 0, 0, zoru::Mouse::BUTTON_RIGHT},
        {"mu 5 6 WHEEL_DOWN", 0, 0, zoru::Mouse::BUTTON_WHEEL_DOWN},
        {"md 5 6 3", 0, 0, zoru::Mouse::BUTTON_MIDDLE},
    };
    for (const Case& c : cases) {
        zoru::PlaybackRecord record;
        // An empty string means success; otherwise the returned text is the reason for the
        // refusal.
        EXPECT_EQ(zoru::ReadPlaybackRecord(c.text, record), "") << c.text;
        EXPECT_EQ(record.key, c.key) << c.text;
        EXPECT_EQ(record.keycode, c.keycode) << c.text;
        EXPECT_EQ(record.button, c.button) << c.text;
    }
}

TEST(PlaybackRecord, EveryKeyAndButtonTheRecorderWritesReadsBack)
{
    zoru::PlaybackRecord record;
    for (int key = 0; key < zoru::Keyboard::KEY_COUNT; ++key) {
        // The default keycode could be worked out from the scancode on reading, but 12345 could
        // not: it comes back just when the record holds it.
        for (const int keycode : {zoru::DefaultKeycode(key), 12345}) {
            const std::string text = zoru::WriteKeyRecord("ku", key, keycode);
            ASSERT_EQ(zoru::ReadPlaybackRecord(text, record), "") << text;
            EXPECT_EQ(record.kind, zoru::PlaybackRecord::Kind::KEY_UP) << text;
            EXPECT_EQ(record.key, key) << text;
            EXPECT_EQ(record.keycode, keycode) << text;
        }
    }
    for (int button = 0; button < zoru::Mouse::BUTTON_COUNT; ++button) {
        // A negative and a seven-digit coordinate have to come back exactly, as EXPECT_EQ allows
        // no tolerance.
        const std::string text = zoru::WriteButtonRecord("md", zoru::InputPos(-1.5f, 2e6f), button);
        ASSERT_EQ(zoru::ReadPlaybackRecord(text, record), "") << text;
        EXPECT_EQ(record.button, button) << text;
        EXPECT_EQ(record.pos.x, -1.5f) << text;
        EXPECT_EQ(record.pos.y, 2e6f) << text;
    }
    // Written as numbers: the scancode and the keycode, the button's number.
    EXPECT_EQ(zoru::WriteKeyRecord("kd", SDL_SCANCODE_RETURN, SDLK_RETURN), "kd 40 13");
    EXPECT_EQ(zoru::WriteKeyRecord("kd", 0, 0), "kd 0 0");
    EXPECT_EQ(zoru::WriteButtonRecord("md", zoru::InputPos(123.5f, 67.25f), zoru::Mouse::BUTTON_LEFT),
              "md 123.5 67.25 1");
}

// The file holds a key press but no seed, so it is refused when loaded. The platform must then not
// be playing back, and the start seed noted before the attempt has to be unchanged.
TEST(PlaybackPlatform, RefusedFileKeepsRealInputAndSeeds)
{
    ScopedPlatform platform;
    const std::string folder = platform.UseFreshRecordingFolder("refused");
    zoru::AppConfig config = SmallConfig();
    class App : public zoru::IApplication
    {
        void Update(float dt) override {}
    } app;
    platform->Init(&app, config.graphics_settings, &config);
    const std::uint32_t seed = platform->GetStartSeed();
    WriteFile(folder + "/broken.zoru_plbk", "0, 1 ms : kd 4 97\n");

    testing::internal::CaptureStdout();
    platform->DoEventPlayback(folder + "/broken.zoru_plbk");
    testing::internal::GetCapturedStdout();

    EXPECT_FALSE(platform->GetEventRecorder()->IsPlayingBack());
    EXPECT_EQ(platform->GetStartSeed(), seed);
    EXPECT_NE(platform->GetRandomSeed(), 0u);
}

// [SECTION] A whole run recorded and replayed

namespace {

SDL_Event KeyEvent(Uint32 type, SDL_Scancode scancode, SDL_Keycode keycode)
{
    // The braces zero the event, so key.repeat is 0 even for the second press of A in the script.
    // That press going unheard therefore cannot come from SDL's repeat flag.
    SDL_Event event{};
    event.type = type;
    event.key.keysym.scancode = scancode;
    event.key.keysym.sym = keycode;
    return event;
}

SDL_Event MotionEvent(int x, int y)
{
    SDL_Event event{};
    event.type = SDL_MOUSEMOTION;
    event.motion.x = x;
    event.motion.y = y;
    return event;
}

// No position is set here. The script's button events are nevertheless heard at 10 20, the place
// of the motion event pushed before them.
SDL_Event ButtonEvent(Uint32 type, Uint8 button)
{
    SDL_Event event{};
    event.type = type;
    event.button.button = button;
    return event;
}

// What a run leaves behind once its app and platform are gone: the inputs as frame, tag and
// values, the numbers drawn, the seeds passed to the callback, and the virtual name of the
// recording if there was one.
struct RunResult
{
    std::vector<std::string> heard;
    std::vector<double> draws;
    std::vector<std::uint32_t> callback_seeds;
    std::string recording;
};

// RunZoru makes the application with its default constructor, so the run's mode and the place for
// its results are handed over here.
bool gFeedScript = false;
// Has to point at a live result before RunZoru is called, as the app's destructor writes through
// it unchecked.
RunResult* gRunResult = nullptr;

// Feeds scripted SDL events when recording (and stray key presses when replaying, which must not get
// through), writes down every input it hears with its frame number, draws three numbers from a
// generator seeded with the run's seed, and stops after a fixed frame.
class ScriptedApp : public zoru::IApplication, public zoru::IKeyboardListener, public zoru::IMouseListener
{
public:
    // The last input is pushed in frame 9 and heard in frame 10, so ending at 12 leaves two frames
    // in which late or stray input would show.
    static constexpr int LAST_FRAME = 12;

    ~ScriptedApp() override
    {
        // RunZoru destroys the app before it returns, so the findings are copied out here.
        gRunResult->heard = mHeard;
        gRunResult->draws = mDraws;
    }

    void Init() override
    {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        platform->GetKeyboard()->AddKeyboardListener(this);
        platform->GetMouse()->AddMouseListener(this);
        kuvo::RandomGenerator generator;
        // The remainder plus one lies in 1..2147483646, so the generator is not seeded with 0:
        // seed 0 gives 1, and 2147483646 wraps to 1 as well. The start seed is read without
        // drawing from the platform's own sequence.
        generator.SetSeed(static_cast<double>(platform->GetStartSeed() % 2147483646u + 1u));
        for (int i = 0; i < 3; ++i) {
            mDraws.push_back(generator.Next());
        }
    }
    void Exit() override
    {
        zoru::IPlatform* platform = zoru::IPlatform::Instance();
        platform->GetKeyboard()->RemoveKeyboardListener(this);
        platform->GetMouse()->RemoveMouseListener(this);
    }
    void Update(float dt) override
    {
        // Pushed now, pumped at the start of the next frame.
        const int frame = zoru::IPlatform::Instance()->GetFrameNum();
        std::vector<SDL_Event> script;
        if (!mFeed) {
            // B is pressed in each replayed frame; a single "kd 5" among the inputs heard would
            // show that real input got through.
            script.push_back(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_B, SDLK_b));
        } else if (frame == 2) {
            script.push_back(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a));
        } else if (frame == 3) {
            script.push_back(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_A, SDLK_a)); // a repeat
            script.push_back(MotionEvent(10, 20));
            script.push_back(ButtonEvent(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT));
        } else if (frame == 6) {
            script.push_back(KeyEvent(SDL_KEYUP, SDL_SCANCODE_A, SDLK_a));
            script.push_back(ButtonEvent(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT));
            script.push_back(KeyEvent(SDL_KEYDOWN, SDL_SCANCODE_SPACE, SDLK_SPACE));
        } else if (frame == 9) {
            script.push_back(MotionEvent(33, 44));
        }
        for (SDL_Event& event : script) {
            SDL_PushEvent(&event);
        }
        if (frame == LAST_FRAME) {
            zoru::IPlatform::Instance()->Exit();
        }
    }

    void OnKeyDown(int key, int keycode) override { Log("kd", key, keycode); }
    void OnKeyUp(int key, int keycode) override { Log("ku", key, keycode); }
    void MouseMove(const zoru::MousePos& pos) override { Log("mm", pos.x, pos.y); }
    void MouseButtonDown(const zoru::MousePos& pos, int button) override { Log("md", pos.x, pos.y, button); }
    void MouseButtonUp(const zoru::MousePos& pos, int button) override { Log("mu", pos.x, pos.y, button); }

private:
    // Joins the current frame number, the tag and the values with spaces: a mouse move to 10, 20
    // in frame 4 becomes "4 mm 10 20". Whole float coordinates print without a decimal point.
    template <typename... Values> void Log(const char* tag, Values... values)
    {
        std::ostringstream text;
        text << zoru::IPlatform::Instance()->GetFrameNum() << ' ' << tag;
        ((text << ' ' << values), ...);
        mHeard.push_back(text.str());
    }

    // Copied while the app is constructed, so gFeedScript has to be set before RunZoru is called.
    bool mFeed = gFeedScript;
    std::vector<std::string> mHeard;
    std::vector<double> mDraws;
};

// Records a scripted run, or replays a file, through the runner as the program does.
RunResult RunScripted(bool record, const std::string& playback_file)
{
    ScopedPlatform platform;
    // Mapping a fresh folder deletes what it held. With one shared name the replay would erase the
    // recording it is about to read.
    platform.UseFreshRecordingFolder(record ? "e2e_record" : "e2e_replay");
    zoru::AppConfig config = SmallConfig();
    config.record_events = record;
    config.do_a_playback = !record;
    config.playback_file = playback_file;
    RunResult result;
    config.random_seed_callback = [&result](unsigned int seed) { result.callback_seeds.push_back(seed); };
    gFeedScript = record;
    gRunResult = &result;

    // SDL's queue belongs to the process, so events left by an earlier run would reach this app.
    // Pumping first brings pending ones into the queue, and the flush then drops them together.
    SDL_PumpEvents();
    SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    RunZoru<ScriptedApp>(config);
    // The cast gives null for a recorder of another type, and `recording` then stays empty.
    if (auto* recorder = dynamic_cast<zoru::EventRecorderImpl*>(platform->GetEventRecorder())) {
        result.recording = recorder->GetFilename();
    }
    return result;
}

} // namespace

TEST(PlaybackEndToEnd, ReplayRepeatsInputOnSameFramesWithSameSeed)
{
    const RunResult recorded = RunScripted(true, "");
    ASSERT_FALSE(recorded.recording.empty());
    // Input is heard one frame after it was pushed: A goes in during frame 2 and is heard in 3.
    // The second press of A, pushed in frame 3, is missing because the key was already down. 44
    // and 32 are the scancode and keycode of the space bar.
    const std::vector<std::string> expected = {"3 kd 4 97",    "4 mm 10 20", "4 md 10 20 1", "7 ku 4 97",
                                               "7 mu 10 20 1", "7 kd 44 32", "10 mm 33 44"};
    ASSERT_EQ(recorded.heard, expected);

    // The recording, read back without its root, from the working directory.
    const std::string file = "test_rec_e2e_record/" + recorded.recording.substr(std::string("??REC/").size());
    testing::internal::CaptureStdout();
    const RunResult replayed = RunScripted(false, file);
    testing::internal::GetCapturedStdout();

    const std::string text = ReadFile(file);
    EXPECT_NE(text.find("kd 4 97"), std::string::npos) << text;
    EXPECT_NE(text.find("md 10 20 1"), std::string::npos) << text;
    EXPECT_EQ(replayed.heard, recorded.heard);
    ASSERT_EQ(recorded.callback_seeds.size(), 1u);
    ASSERT_EQ(replayed.callback_seeds.size(), 1u);
    EXPECT_EQ(replayed.callback_seeds[0], recorded.callback_seeds[0]);
    // The replay takes its seed from the recording, so the generator has to give the same numbers
    // without any tolerance.
    EXPECT_EQ(replayed.draws, recorded.draws);
}
