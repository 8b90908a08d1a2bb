/*
 * Drives the game without a player: it injects key events and changes the world through the
 * callbacks in mHost. The three public Run methods are separate steps of one frame, and each looks
 * up its own switches before acting. Little is remembered between frames: the shader shot keeps
 * its drawn frame in mShotFrame, the spawner keeps its file list in the debug settings, and the
 * Escape toggler reads its state back from the keyboard. A callback the host left unset turns its
 * action off or gives a neutral value such as frame 0 or position (0, 0).
 */
#include "debug/layer/debug_test_drivers.h"

#include "debug/debug_settings.h"
#include "persistence/magic_numbers.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"
#include "zoru/fileio/file_system.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <cmath>
#include <ctime>

namespace {

// Scancodes and the characters the drivers send with them.
constexpr int kKeyReturn = 40;
constexpr int kKeyEscape = 41;
constexpr int kKeyF2 = 59;
constexpr int kKeyF5 = 62;
constexpr int kKeyF8 = 65;
constexpr int kKeyRight = 79;
constexpr int kKeyLeft = 80;
constexpr int kKeyDown = 81;
constexpr int kKeyUp = 82;
constexpr int kCharToggledEscape = 92;
constexpr int kCharFunctionKey = 102;
constexpr int kCharReturn = 13;
constexpr int kCharArrow = 32;
constexpr int kCharEscape = 27;

// The start driver's frame of the globals' second counter; the attract pattern's period and phase,
// and the frame from which it ends the game with Escape.
constexpr int32_t kStartFrame = 15;
constexpr int32_t kAttractPeriod = 1024;
constexpr int32_t kAttractPhase = 100;
constexpr int32_t kAttractEscapeFrame = 30001;
// The shader shot's frame: 1000 + trunc(32001 r) for r in [0, 1).
constexpr int32_t kShotFirstFrame = 1000;
constexpr double kShotFrameSpan = 32001.0;
// The fog opening works in 32-pixel cells and moves a byte 8 a frame.
constexpr int32_t kFogCell = 32;
constexpr int kFogStep = 8;

// Matches a part anywhere in the path, folder names included, and is case-sensitive.
bool HoldsAny(const std::string& path, std::initializer_list<const char*> parts)
{
    return std::any_of(parts.begin(), parts.end(),
                       [&path](const char* part) { return path.find(part) != std::string::npos; });
}

// Trailing slashes go first, so "a/b/" gives "b" and not an empty name; a path of slashes alone
// gives an empty one.
std::string LastName(const std::string& path)
{
    std::string trimmed = path;
    while (!trimmed.empty() && trimmed.back() == '/') {
        trimmed.pop_back();
    }
    const size_t slash = trimmed.find_last_of('/');
    return slash == std::string::npos ? trimmed : trimmed.substr(slash + 1);
}

// Appends to one shared vector through the recursion. The folder is expected to end in "/", which
// the recursive call below ensures for sub-folders.
void CollectInto(zoru::FileSystem& files, const std::string& folder, std::vector<std::string>& out)
{
    for (const std::string& entry : files.GetDirectories(zoru::LOCATION_WORKING_DIR, folder)) {
        const std::string name = LastName(entry);
        // The length test drops "." and ".." as well as real folders with such short names. It
        // must come first: it also stops an empty name before back() is called on it.
        if (name.size() <= 2 || name.back() == '.' || HoldsAny(entry, {"_legacy", "_workdir", "_debug"})) {
            continue;
        }
        CollectInto(files, entry.back() == '/' ? entry : entry + "/", out);
    }
    for (const std::string& file : files.GetFiles(zoru::LOCATION_WORKING_DIR, folder)) {
        // Only the text after the last dot counts, in lower case: "a.xml" is taken, "a.xml.bak"
        // and "a.XML" are not.
        const size_t dot = file.find_last_of('.');
        if (dot != std::string::npos && file.substr(dot + 1) == "xml") {
            out.push_back(file);
        }
    }
}

} // namespace

std::vector<std::string> CollectEntityFiles(zoru::FileSystem& files, const std::string& folder)
{
    std::vector<std::string> out;
    CollectInto(files, folder, out);
    return out;
}

// [SECTION] Key injection

void DebugTestDrivers::Press(int scancode, int character)
{
    // The keyboard is asked for at each press and not kept, so a missing callback or a null
    // keyboard just makes the press do nothing.
    if (zoru::Keyboard* keyboard = mHost.keyboard ? mHost.keyboard() : nullptr) {
        keyboard->FireKeyDownEvent(scancode, character);
    }
}

void DebugTestDrivers::Release(int scancode, int character)
{
    if (zoru::Keyboard* keyboard = mHost.keyboard ? mHost.keyboard() : nullptr) {
        keyboard->FireKeyUpEvent(scancode, character);
    }
}

void DebugTestDrivers::Tap(int scancode, int character)
{
    Press(scancode, character);
    Release(scancode, character);
}

void DebugTestDrivers::RunKeyDrivers()
{
    if (GetDebugSettingsToviks()->memory_leak_im_gui) {
        zoru::Keyboard* keyboard = mHost.keyboard ? mHost.keyboard() : nullptr;
        // The keyboard's own key state picks the half of the toggle, so no flag is kept here.
        // Without a keyboard the other branch runs, and Press does nothing.
        if (keyboard && keyboard->IsKeyDown(kKeyEscape)) {
            Release(kKeyEscape, kCharToggledEscape);
        } else {
            Press(kKeyEscape, kCharToggledEscape);
        }
    }
    if (!DEBUG_TOVIK_START && !DEBUG_ATTRACT_MODE) {
        return;
    }
    if (mHost.second_frame_counter && mHost.second_frame_counter() == kStartFrame) {
        Tap(kKeyF5, kCharFunctionKey);
        Tap(kKeyF8, kCharFunctionKey);
        Tap(kKeyReturn, kCharReturn);
    }
    if (DEBUG_ATTRACT_MODE) {
        RunAttractPattern();
    }
}

void DebugTestDrivers::RunAttractPattern()
{
    // The fallback frame 0 is neither a pattern frame nor late enough for Escape, so without the
    // callback the pattern stays idle.
    const int32_t frame = mHost.platform_frame ? mHost.platform_frame() : 0;
    if (frame % kAttractPeriod == kAttractPhase) {
        // The second number is the highest draw that presses the key: for Left a draw of 25
        // presses and 26 releases. Each arrow has its own draw, so opposite arrows can be down
        // together. A pressed arrow gets no release from this pattern before its next frame, 1024
        // frames later.
        const std::pair<int, int> arrows[] = {{kKeyLeft, 25}, {kKeyRight, 25}, {kKeyUp, 20}, {kKeyDown, 35}};
        for (const auto& [key, threshold] : arrows) {
            if (RandomInRange(0, 100) > threshold) {
                Release(key, kCharArrow);
            } else {
                Press(key, kCharArrow);
            }
        }
        if (RandomInRange(0, 100) <= 10) {
            Tap(kKeyReturn, kCharReturn);
        }
    }
    if (frame >= kAttractEscapeFrame) {
        Tap(kKeyEscape, kCharEscape);
    }
}

// [SECTION] Shader shot

void DebugTestDrivers::RunShaderShot()
{
    if (!DEBUG_TOVIK_TAKE_RANDOM_SHADERSHOT) {
        return;
    }
    // 0 stands for "not drawn yet"; a drawn frame is at least 1000, so the draw happens once.
    if (mShotFrame == 0) {
        kuvo::RandomGenerator generator;
        // A generator of its own, seeded from the clock, takes no draws from the game's. The lower
        // bound of 1 covers time() failing with -1.
        generator.SetSeed(static_cast<double>(std::max<std::time_t>(1, std::time(nullptr))));
        mShotFrame = kShotFirstFrame + static_cast<int32_t>(kShotFrameSpan * generator.Next());
    }
    const int32_t frame = mHost.frame_number ? mHost.frame_number() : 0;
    DebugSettings* settings = GetDebugSettings();
    // With mShotFrame 5000, effects go on at 5000 - 1 = 4999, the entities load at 5000, F2 is
    // tapped at 5030 and effects go off at 5040. The tests are for equality, so a step whose frame
    // number is skipped is not made up later.
    if (frame == mShotFrame - 1) {
        settings->mPostFxDisabled = false;
    } else if (frame == mShotFrame) {
        const DebugVec2 at = mHost.screen_centre ? mHost.screen_centre() : DebugVec2(0.0f, 0.0f);
        if (mHost.load_entity) {
            mHost.load_entity("data/entities/_debug/debug_xray.xml", at);
            mHost.load_entity("data/entities/misc/light_big.xml", at);
        }
    } else if (frame == mShotFrame + 30) {
        Tap(kKeyF2, kCharFunctionKey);
    } else if (frame == mShotFrame + 40) {
        settings->mPostFxDisabled = true;
    }
}

// [SECTION] World drivers

void DebugTestDrivers::RunWorldDrivers()
{
    RunFogOpening();
    RunRandomEntities();
}

void DebugTestDrivers::RunFogOpening()
{
    if (!GetDebugSettings()->mFogOfWarOpenEverywhere || !mHost.world_sim_byte || !mHost.camera_centre) {
        return;
    }
    // Half the width in 32-pixel cells, rounded up, plus one cell of margin: a width of 427 gives
    // 7 + 1 = 8, so 17 by 17 cells are visited. The height uses the same reach.
    const int32_t reach = static_cast<int32_t>(std::ceil(mHost.virtual_width / 64.0)) + 1;
    const DebugVec2 centre = mHost.camera_centre();
    for (int32_t i = -reach; i <= reach; ++i) {
        for (int32_t j = -reach; j <= reach; ++j) {
            // Samples the middle of a cell: centre.x 100 with j 0 truncates to cell 3, which gives
            // 96 + 16 = 112.
            const float x = std::trunc((centre.x + kFogCell * j) / kFogCell) * kFogCell + kFogCell / 2;
            const float y = std::trunc((centre.y + kFogCell * i) / kFogCell) * kFogCell + kFogCell / 2;
            uint8_t* byte = mHost.world_sim_byte(DebugVec2(x, y));
            if (byte == nullptr) {
                continue;
            }
            const float target =
                std::clamp(mHost.fog_target ? mHost.fog_target(DebugVec2(x, y)) : 0.0f, 0.0f, 255.0f);
            // The sum is made in int, so 250 + 8 = 258 is clamped to 255 below; in a byte it would
            // wrap to 2.
            const int moved = target > *byte ? *byte + kFogStep : *byte - kFogStep;
            *byte = static_cast<uint8_t>(std::clamp(moved, 0, 255));
        }
    }
}

void DebugTestDrivers::RunRandomEntities()
{
    // The list is taken by reference, so what is popped here stays popped in the settings on later
    // frames.
    DebugSettingsToviksDontTouchAndDontMoveToHeader& settings = *GetDebugSettingsToviks();
    if (!settings.mDebugSpamRandomEntities) {
        return;
    }
    std::vector<std::string>& list = settings.mRandomEntities;
    if (list.empty()) {
        if (mHost.entity_files) {
            list = mHost.entity_files();
        } else if (zoru::FileSystem* files = zoru::GetPlatformFileSystem()) {
            list = CollectEntityFiles(*files, "data/entities/");
        }
        // A shuffle on the game's own generator, so that a seeded run repeats.
        for (size_t i = list.size(); i > 1; --i) {
            // The upper bound is a valid index: with i = 5, slot 4 swaps with one of slots 0 to 4,
            // possibly itself.
            std::swap(list[i - 1], list[static_cast<size_t>(RandomInRange(0, static_cast<int>(i) - 1))]);
        }
    }
    // Draws 51 to 60 skip the frame and leave the list as it is. An empty list returns before the
    // draw is made.
    if (list.empty() || RandomInRange(1, 60) > 50) {
        return;
    }
    // A copy, because pop_back destroys the string that back() refers to.
    const std::string path = list.back();
    list.pop_back();
    if (HoldsAny(path, {"base", "_legacy"})) {
        return;
    }
    logger << "DEBUG - Loading entity: " << path << "\n";
    if (mHost.load_entity) {
        mHost.load_entity(path, mHost.mouse ? mHost.mouse() : DebugVec2(0.0f, 0.0f));
    }
}
