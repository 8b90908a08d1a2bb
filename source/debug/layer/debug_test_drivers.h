#pragma once
// The unattended test drivers of the debug UI, each switched on by a tunable or a debug setting; all run
// on the main thread inside the debug UI's update:
// - Escape toggler (memory_leak_im_gui): Escape goes down one frame and up the next, so that menus that
//   open and close on it toggle every frame.
// - Start driver (DEBUG_TOVIK_START or DEBUG_ATTRACT_MODE): at the globals' second frame count 15 it taps
//   F5, F8 and Return. Attract driver (DEBUG_ATTRACT_MODE): on platform frames 100 + 1024 n the arrow
//   keys are pressed or released at random (and now and then Return tapped); from frame 30001 on, Escape
//   is tapped every frame.
// - Random shader shot (DEBUG_TOVIK_TAKE_RANDOM_SHADERSHOT): on a frame drawn once per run in
//   [1000, 33000] post-processing goes on, an x-ray and a big light are loaded under the screen's centre,
//   F2 takes the screenshot 30 frames later and post-processing goes off 10 frames after that.
// - Fog opening (mFogOfWarOpenEverywhere): around the camera every fog byte moves 8 a frame towards its
//   target (open where the world holds cells, closed where path finding says a node is blocked).
// - Random-entity spawner (mDebugSpamRandomEntities): on 50 of 60 frames the last file of
//   mRandomEntities (refilled in random order with every entity file under "data/entities/" when empty)
//   is loaded at the mouse, except files whose path holds "base" or "_legacy", which are only dropped.
// Injected keys reach every keyboard listener as if a player pressed them.

#include "debug/debug_lines.h"

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace zoru {
class FileSystem;
class Keyboard;
} // namespace zoru

// What the drivers need of the running game; the debug UI fills it from its own host.
struct DebugDriverHost
{
    std::function<zoru::Keyboard*()> keyboard;
    // The game globals' frame number and their second frame counter, and the platform's frame number.
    std::function<int32_t()> frame_number;
    std::function<int32_t()> second_frame_counter;
    std::function<int32_t()> platform_frame;
    // World positions: the centre of the camera rectangle, the point under the screen's centre, the mouse.
    std::function<DebugVec2()> camera_centre;
    std::function<DebugVec2()> screen_centre;
    std::function<DebugVec2()> mouse;
    // The fog-of-war byte at a world position, null where there is none.
    std::function<uint8_t*(const DebugVec2&)> world_sim_byte;
    // What the fog opening moves a byte towards, before clamping to 0 .. 255.
    std::function<float(const DebugVec2&)> fog_target;
    std::function<void(const std::string& file, const DebugVec2& at)> load_entity;
    // The files the spawner draws from (CollectEntityFiles over "data/entities/" by default).
    std::function<std::vector<std::string>()> entity_files;
    int32_t virtual_width = 427; // VIRTUAL_RESOLUTION_X
};

// Every ".xml" file under the folder, sub-folders first, skipping names of two characters or fewer or
// ending in ".", and paths holding "_legacy", "_workdir" or "_debug".
std::vector<std::string> CollectEntityFiles(zoru::FileSystem& files, const std::string& folder);

class DebugTestDrivers
{
public:
    explicit DebugTestDrivers(DebugDriverHost host) : mHost(std::move(host)) {}

    // Step 2 of the debug UI's update: the Escape toggler, the start and the attract drivers.
    void RunKeyDrivers();
    // Step 4: the random shader shot.
    void RunShaderShot();
    // Step 6: the fog opening and the random-entity spawner.
    void RunWorldDrivers();

    // 0 until the shader shot first runs; then the frame of the shot for the rest of the run.
    int32_t GetShotFrame() const { return mShotFrame; }

private:
    void Press(int scancode, int character);
    void Release(int scancode, int character);
    void Tap(int scancode, int character);
    void RunAttractPattern();
    void RunFogOpening();
    void RunRandomEntities();

    DebugDriverHost mHost;
    int32_t mShotFrame = 0;
};
