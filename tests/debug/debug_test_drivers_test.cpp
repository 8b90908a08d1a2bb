// The unattended test drivers: the keys they inject, the shader shot's post-processing, the fog moving
// towards its target, and the random-entity spawner's choice of files.
#include "component_framework/component_buffer.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/entityserializer/entity_loading.h"
#include "component_framework/event_manager.h"
#include "components/material_interaction/magic_xray_component.h"
#include "components/sprites/light_component.h"
#include "debug/debug_settings.h"
#include "debug/layer/debug_test_drivers.h"
#include "persistence/magic_numbers.h"
#include "support/data_set_root.h"
#include "utils/random/random.h"
#include "zoru/fileio/file_system.h"
#include "zoru/keyboard.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <unistd.h>
#include <vector>

namespace {

// Writes each key event as one string, "d" or "u" for down or up, then key:character. "d41:92" is
// key 41 going down with character 92, so one comparison checks events and order together.
struct KeyLog : zoru::IKeyboardListener
{
    void OnKeyDown(int key, int character) override
    {
        events.push_back("d" + std::to_string(key) + ":" + std::to_string(character));
    }
    void OnKeyUp(int key, int character) override
    {
        events.push_back("u" + std::to_string(key) + ":" + std::to_string(character));
    }
    std::vector<std::string> events;
};

// Runs the drivers against a made-up host. Its callbacks read the fixture's own fields, so a test
// moves time by changing a counter, and keys and loaded files end up in lists.
class DebugTestDriversTest : public ::testing::Test
{
protected:
    void SetUp() override
    {
        // The switches are globals shared by the whole test program, so they are reset on both
        // sides of each test: neither an earlier test's settings nor this one's leak.
        Reset();
        keyboard.AddKeyboardListener(&log);
        host.keyboard = [this] { return &keyboard; };
        host.frame_number = [this] { return frame; };
        host.second_frame_counter = [this] { return second_counter; };
        host.platform_frame = [this] { return platform_frame; };
        host.camera_centre = [] { return DebugVec2(100.0f, 100.0f); };
        host.screen_centre = [] { return DebugVec2(7.0f, 8.0f); };
        host.mouse = [] { return DebugVec2(1.0f, 2.0f); };
        // The x after the "@" tells which position the driver chose: 100 is the camera centre, 7
        // the screen centre and 1 the mouse.
        host.load_entity = [this](const std::string& file, const DebugVec2& at) {
            loaded.push_back(file + "@" + std::to_string(static_cast<int>(at.x)));
        };
        host.virtual_width = 64;
    }
    void TearDown() override
    {
        // The log is declared after the keyboard and so destroyed before it: it must be off the
        // listener list by then.
        keyboard.RemoveKeyboardListener(&log);
        Reset();
    }
    static void Reset()
    {
        *GetDebugSettings() = DebugSettings();
        *GetDebugSettingsToviks() = DebugSettingsToviksDontTouchAndDontMoveToHeader();
        DEBUG_TOVIK_START = false;
        DEBUG_ATTRACT_MODE = false;
        DEBUG_TOVIK_TAKE_RANDOM_SHADERSHOT = false;
    }

    zoru::Keyboard keyboard;
    KeyLog log;
    DebugDriverHost host;
    // Three separate clocks: the shader shot follows frame, the start driver second_counter and
    // the attract mode platform_frame.
    int32_t frame = 0;
    int32_t second_counter = 0;
    int32_t platform_frame = 0;
    std::vector<std::string> loaded;
};

// One event a call: down, up, down. After an odd number of calls the key is still held, which the
// last check confirms.
TEST_F(DebugTestDriversTest, TheEscapeTogglerPressesAndReleasesEscapeInTurn)
{
    GetDebugSettingsToviks()->memory_leak_im_gui = true;
    DebugTestDrivers drivers(host);
    for (int i = 0; i < 3; ++i) {
        drivers.RunKeyDrivers();
    }
    EXPECT_EQ(log.events, (std::vector<std::string>{"d41:92", "u41:92", "d41:92"}));
    EXPECT_TRUE(keyboard.IsKeyDown(41));
}

TEST_F(DebugTestDriversTest, TheStartDriverTapsItsKeysOnceAtTheFifteenthCount)
{
    DEBUG_TOVIK_START = true;
    DebugTestDrivers drivers(host);
    // Five counts in a row give just six events, a press and a release for three keys, so the taps
    // aren't repeated while the count moves on.
    for (second_counter = 13; second_counter <= 17; ++second_counter) {
        drivers.RunKeyDrivers();
    }
    EXPECT_EQ(log.events,
              (std::vector<std::string>{"d62:102", "u62:102", "d65:102", "u65:102", "d40:13", "u40:13"}));
}

TEST_F(DebugTestDriversTest, TheAttractPatternChangesOnlyOnFrame100OfEach1024AndEscapeEndsItLate)
{
    DEBUG_ATTRACT_MODE = true;
    DebugTestDrivers drivers(host);
    // The pattern is random; a fixed seed makes the run repeatable.
    SetFastRandSeed(12345);
    int pattern_events = 0;
    for (platform_frame = 0; platform_frame < 2200; ++platform_frame) {
        const size_t before = log.events.size();
        drivers.RunKeyDrivers();
        // 100, 100 + 1024 = 1124 and 1124 + 1024 = 2148: the three pattern frames below 2200.
        const bool pattern_frame = platform_frame == 100 || platform_frame == 1124 || platform_frame == 2148;
        // Keys change only on the pattern frames (a press of a key already down sends nothing).
        if (pattern_frame) {
            pattern_events += static_cast<int>(log.events.size() - before);
        } else {
            EXPECT_EQ(log.events.size(), before) << platform_frame;
        }
    }
    EXPECT_GE(pattern_events, 4);
    log.events.clear();
    // 30001 is 305 past a multiple of 1024 and so no pattern frame, which leaves the Escape tap
    // alone in the log.
    platform_frame = 30001;
    drivers.RunKeyDrivers();
    EXPECT_EQ(log.events, (std::vector<std::string>{"d41:27", "u41:27"}));
}

TEST_F(DebugTestDriversTest, TheShaderShotTurnsPostProcessingOnLoadsItsLightsShootsAndLeavesItOff)
{
    DEBUG_TOVIK_TAKE_RANDOM_SHADERSHOT = true;
    // Starts with post-processing off, so the check inside the loop proves that the driver turned
    // it on.
    GetDebugSettings()->mPostFxDisabled = true;
    DebugTestDrivers drivers(host);
    drivers.RunShaderShot();
    // The first call has drawn the frame of the shot at random. The test asks for it and builds
    // its loop around it, so it needs no seed.
    const int32_t shot = drivers.GetShotFrame();
    ASSERT_GE(shot, 1000);
    ASSERT_LE(shot, 33000);
    for (frame = shot - 1; frame <= shot + 60; ++frame) {
        drivers.RunShaderShot();
        if (frame == shot - 1) {
            EXPECT_FALSE(GetDebugSettings()->mPostFxDisabled);
        }
    }
    EXPECT_EQ(loaded, (std::vector<std::string>{"data/entities/_debug/debug_xray.xml@7",
                                                "data/entities/misc/light_big.xml@7"}));
    // One tap over the 62 calls from shot - 1 to shot + 60: the shot isn't repeated.
    EXPECT_EQ(log.events, (std::vector<std::string>{"d59:102", "u59:102"}));
    EXPECT_TRUE(GetDebugSettings()->mPostFxDisabled);
    EXPECT_EQ(drivers.GetShotFrame(), shot); // drawn once for the run
}

// The shot's two entities are shipped: the far sight that lifts the fog over the view before the shot,
// and a light wide enough to light it.
TEST(DebugTestDriverFiles, TheShaderShotsEntitiesLoadWithTheirFarSightAndLight)
{
    InitEntitySystem(false);
    DataSetRoot root;
    ZEF::EntityManager manager(GetGlobalEventManager());
    ZEF::Entity* xray = LoadEntity("data/entities/_debug/debug_xray.xml", &manager, {0.0f, 0.0f});
    ZEF::Entity* light = LoadEntity("data/entities/misc/light_big.xml", &manager, {0.0f, 0.0f});
    ASSERT_NE(xray, nullptr);
    ASSERT_NE(light, nullptr);
    const auto* sight = manager.GetFirstComponent<MagicXRayComponent>(xray);
    ASSERT_NE(sight, nullptr);
    EXPECT_GE(sight->radius, 512);
    const auto* lamp = manager.GetFirstComponent<LightComponent>(light);
    ASSERT_NE(lamp, nullptr);
    EXPECT_GE(lamp->radius, 512.0f);
    manager.DestroyAllEntities();
    // Component deletes are deferred, so destroying the entities isn't enough: the flush finishes
    // them before the test ends.
    ZEF::FlushDeferredComponentDeletes();
}

TEST_F(DebugTestDriversTest, TheFogMovesEightAFrameTowardsItsTargetAroundTheCamera)
{
    GetDebugSettings()->mFogOfWarOpenEverywhere = true;
    std::map<std::pair<int, int>, uint8_t> bytes;
    // Each byte asked for becomes a map entry, so the size of the map counts the cells visited.
    // Entries of a std::map don't move when others are added, so the pointers given out stay good.
    host.world_sim_byte = [&bytes](const DebugVec2& at) -> uint8_t* {
        if (at.x < 0.0f) {
            return nullptr; // no world there
        }
        return &bytes[{static_cast<int>(at.x), static_cast<int>(at.y)}];
    };
    // 300 is more than a byte can hold, to show that the target is capped at 255.
    host.fog_target = [](const DebugVec2& at) { return at.x < 100.0f ? 300.0f : 4.0f; };
    bytes[{112, 112}] = 10;
    DebugTestDrivers drivers(host);
    drivers.RunWorldDrivers();
    // r = ceil(64 / 64) + 1 = 2: five by five cell centres around (100, 100).
    EXPECT_EQ(bytes.size(), 25u);
    // The centres lie 32 apart, from 48 to 176 on both axes. The cell count is checked before
    // these lookups because operator[] adds a missing key. At x = 48 the byte goes from 0 to 8; at
    // 112 it starts at 10, above its target of 4, and drops to 2.
    EXPECT_EQ(bytes[(std::pair<int, int>{48, 48})], 8);   // towards 255
    EXPECT_EQ(bytes[(std::pair<int, int>{112, 112})], 2); // towards 4, past it by the step
    drivers.RunWorldDrivers();
    EXPECT_EQ(bytes[(std::pair<int, int>{112, 112})], 10); // and back: it moves every frame
    // Up from 0 to 8 in the first frame, past the target of 4, then back down to 0 in the second.
    EXPECT_EQ(bytes[(std::pair<int, int>{176, 176})], 0);  // never below 0
}

TEST_F(DebugTestDriversTest, TheSpawnerDropsBaseAndLegacyFilesUnloadedAndRefillsWhenEmpty)
{
    GetDebugSettingsToviks()->mDebugSpamRandomEntities = true;
    int fills = 0;
    // Three files, of which only the crate may be loaded. The counter shows when the driver asks
    // for a fresh list.
    host.entity_files = [&fills] {
        ++fills;
        return std::vector<std::string>{"data/entities/base_humanoid.xml", "data/entities/_legacy_rat.xml",
                                        "data/entities/props/crate.xml"};
    };
    DebugTestDrivers drivers(host);
    SetFastRandSeed(777);
    std::vector<std::string>& list = GetDebugSettingsToviks()->mRandomEntities;
    drivers.RunWorldDrivers();
    // The picks are random, so the number of runs isn't fixed. The limit of 60 keeps a list that
    // never empties from hanging the test; the assertion after the loop then fails.
    for (int i = 0; i < 60 && !list.empty(); ++i) {
        drivers.RunWorldDrivers();
    }
    ASSERT_TRUE(list.empty());
    EXPECT_EQ(fills, 1);
    // All three files have left the list, yet only the crate was loaded, at the mouse.
    EXPECT_EQ(loaded, (std::vector<std::string>{"data/entities/props/crate.xml@1"}));
    drivers.RunWorldDrivers();
    EXPECT_EQ(fills, 2);
}

TEST(DebugEntityFiles, EveryXmlFileOutsideTheLegacyWorkAndDebugFolders)
{
    // The process id keeps test programs running side by side out of each other's folders.
    const std::filesystem::path root =
        std::filesystem::temp_directory_path() / ("tolvek_entity_files_" + std::to_string(::getpid()));
    std::filesystem::remove_all(root);
    // The folders old_legacy and my_workdir show that the words count anywhere in a folder's name,
    // and e.xmlx that the extension must match whole.
    for (const char* file :
         {"entities/a.xml", "entities/a.png", "entities/props/b.xml", "entities/_debug/x.xml",
          "entities/old_legacy/y.xml", "entities/my_workdir/z.xml", "entities/ab/c.xml",
          "entities/props/deep/d.xml", "entities/props/e.xmlx"}) {
        std::filesystem::create_directories((root / file).parent_path());
        std::ofstream(root / file) << "<Entity />";
    }
    const std::filesystem::path previous = std::filesystem::current_path();
    std::filesystem::current_path(root);
    // The captured folder is separate from the process's current one, so it is taken again after
    // each change, here before the file system is built.
    zoru::FileSystem::CaptureWorkingDirectory();
    std::vector<std::string> files;
    {
        // The block ends the file system's life before the working folder is switched back and the
        // tree deleted.
        zoru::FileSystem file_system;
        files = CollectEntityFiles(file_system, "entities/");
    }
    std::filesystem::current_path(previous);
    zoru::FileSystem::CaptureWorkingDirectory();
    std::filesystem::remove_all(root);
    // Directories are listed in no fixed order, so the result is sorted before it is compared.
    std::sort(files.begin(), files.end());
    // "ab" is two characters: skipped with its file.
    EXPECT_EQ(files, (std::vector<std::string>{"entities/a.xml", "entities/props/b.xml",
                                               "entities/props/deep/d.xml"}));
}

} // namespace
