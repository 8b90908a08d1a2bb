#pragma once
// The developer overlays over the game, in debug mode: F12 opens the frame profiler's timeline (and
// then hides and shows it), F9 the load bars, F10 the scope table (F9 and F10 close them again), F7
// the menu of "data/scripts/debug/dev_functions.lua". The game's frame updates and draws the host once
// a frame, paused or not; with debug mode off no key opens anything, and open overlays stay until
// closed. Main thread only.

#include "debug/profiler/profiler_overlay.h"

#include <memory>
#include <string>

namespace zoru {
class IGraphics;
}
class FrameProfilerViewer;
class ProfilerBars;
class SimpleProfilerViewer;
class ScriptFunctionMenu;

// The keys (scancodes) that open the overlays.
inline constexpr int kFrameViewerKey = 69;  // F12
inline constexpr int kBarsKey = 66;         // F9
inline constexpr int kSimpleViewerKey = 67; // F10
inline constexpr int kScriptMenuKey = 64;   // F7
inline constexpr const char* kDevFunctionsScript = "data/scripts/debug/dev_functions.lua";

class DebugOverlays
{
public:
    DebugOverlays();
    ~DebugOverlays();
    DebugOverlays(const DebugOverlays&) = delete;
    DebugOverlays& operator=(const DebugOverlays&) = delete;

    // Reads the platform's input, opens what debug mode's keys ask for, updates the open overlays.
    void Update(bool debug_mode);
    // The same with the frame's input given (tests) and the keys pressed this frame.
    void Update(bool debug_mode, const OverlayInput& input, bool bars_key, bool simple_key, bool menu_key);
    // Drawn by the debug layer: the bars after its sprites, the two viewers (the scope table, then the
    // timeline) after the capture overlay.
    void DrawBars(zoru::IGraphics* graphics);
    void DrawViewers(zoru::IGraphics* graphics);

    // Closes every overlay (the application's end: they hold sprites and a GUI context).
    void CloseAll();
    void CreateFrameProfilerViewer();
    void CreateProfilerBars();
    void CreateSimpleProfilerViewer();
    void OpenScriptMenu(const std::string& script_file);

    FrameProfilerViewer* GetFrameViewer() { return mFrameViewer.get(); }
    ProfilerBars* GetBars() { return mBars.get(); }
    SimpleProfilerViewer* GetSimpleViewer() { return mSimpleViewer.get(); }
    ScriptFunctionMenu* GetScriptMenu() { return mScriptMenu.get(); }
    OverlaySelection& GetSelection() { return mSelection; }

private:
    OverlaySelection mSelection;
    OverlayInput mInput;
    std::unique_ptr<FrameProfilerViewer> mFrameViewer;
    std::unique_ptr<ProfilerBars> mBars;
    std::unique_ptr<SimpleProfilerViewer> mSimpleViewer;
    std::unique_ptr<ScriptFunctionMenu> mScriptMenu;
};

// The game's one host, made on first use.
DebugOverlays& GetDebugOverlays();
// The frame's input read from the platform (and the world's particle count).
OverlayInput ReadOverlayInput();
// The sprite particles in the world's particle layer; 0 while there is none.
int CountWorldParticles();
