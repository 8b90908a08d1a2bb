#pragma once
// The script GUI over the game's immediate-mode GUI: every context a script creates is an ImGuiContext
// of priority 90 named "LuaImGui", drawn with the game's other GUI contexts.

class IScriptGui;

// The one instance, made on first use; lives until the program ends.
IScriptGui* GetGameScriptGui();
