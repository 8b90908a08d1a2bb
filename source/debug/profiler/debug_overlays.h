#pragma once
// The developer overlays over the game that are no debug layer's: in debug mode F7 opens the menu of
// "data/scripts/debug/dev_functions.lua". The profiler's viewers belong to the debug layer
// (debug/layer/debug_layer.h). The game's frame steps the host once a frame, paused or not; with debug
// mode off the key opens nothing, and an open menu stays until it is done. Main thread only. Also here:
// the frame's input as the overlays read it from the platform.

#include "debug/profiler/profiler_overlay.h"

#include <memory>
#include <string>

class ScriptFunctionMenu;

inline constexpr int kScriptMenuKey = 64; // F7
inline constexpr const char* kDevFunctionsScript = "data/scripts/debug/dev_functions.lua";

class DebugOverlays
{
public:
    DebugOverlays();
    ~DebugOverlays();
    DebugOverlays(const DebugOverlays&) = delete;
    DebugOverlays& operator=(const DebugOverlays&) = delete;

    // Reads the platform's key, opens the menu when debug mode's key asks for it, steps an open menu.
    void Update(bool debug_mode);
    // The same with the key's press given (tests).
    void Update(bool debug_mode, bool menu_key);

    // Closes the menu (the application's end: it holds a GUI context).
    void CloseAll();
    void OpenScriptMenu(const std::string& script_file);
    ScriptFunctionMenu* GetScriptMenu() { return mScriptMenu.get(); }

private:
    std::unique_ptr<ScriptFunctionMenu> mScriptMenu;
};

// The game's one host, made on first use.
DebugOverlays& GetDebugOverlays();
// The frame's input read from the platform (and the world's particle count).
OverlayInput ReadOverlayInput();
// The sprite particles in the world's particle layer; 0 while there is none.
int CountWorldParticles();
