#pragma once
// The developer debug UI of the running game: made with the application's globals (the game globals'
// debug_ui points to it), else on first use; updated by the DebugUI and PausedDebugUI frame steps, drawn
// after the interface, and reached by the developer keys (with the tunable DEBUG_KEYS_ENABLED): F5
// switches debug mode, F1 the key help, F8 the material panel, F6 the debug view settings. While debug
// mode is on, the texts the systems queue for the debug overlay (DebugTextQueue) reach it, each for the
// frames it asks.

namespace zoru {
class IGraphics;
}

#include "utils/math/vector2.h"

#include <string>

class DebugUI;

void InstallDebugUI();
// Makes the debug UI unless it is there; the application's start calls it after the globals' set-up.
void CreateDebugUI();
// Null before it is made.
DebugUI* GetDebugUI();
// Ends the debug UI while the platform that its views draw through still lives.
void DestroyDebugUI();
// Shuts the debug layer down (its profiler viewers, its panel): the game's exit, while the GUI and the
// sprites they use are still there.
void ShutdownDebugLayer();
// The capture tool's step on every frame, the start-up, menu and loading screens' too (F2 takes a picture
// of any screen); on the frames the debug interface steps, its layer has already run it.
void StepDebugCaptureTool(float dt);
void DrawDebugUI(zoru::IGraphics* graphics);
// Whether the key was one of the developer keys.
bool HandleDebugKey(int scancode);
// The mouse position in world coordinates, through the game world's camera.
kuvo::math::CVector2<float> GetDebugMouseWorld();
// A permanent red-or-given circle marker of size 5 with the text at the world position (the script
// function DEBUG_MARK); made before the first frame it waits in the debug UI made for it.
void AddDebugMark(const kuvo::math::CVector2<float>& position, const std::string& text, float r, float g,
                  float b);
