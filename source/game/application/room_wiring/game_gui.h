#pragma once
// The game's share of the GUI: the on-screen game log at the lower left and the mouse-over text, made
// under the UI root at start; the GUI's environment (clock, pause, tunables, debug switches, language)
// refreshed every frame; the game mouse attached to the platform and cleared at the end of each frame;
// the GUI draw queue flushed once per frame over the world.

#include <cstdint>

class GameLog;
namespace as {
class Sprite;
}
namespace zoru {
class IGraphics;
}

// Makes the log and the mouse-over text as children of the root (which owns them) and installs the
// hooks through which gameplay code and scripts show texts. Null root: nothing.
void InstallGameGui(as::Sprite* ui_root);
// The log's first two lines: the build and the world's seed, for a player's report to quote.
void AddGameLogHeader(GameLog& log, uint32_t world_seed);
// Forgets the log and the text before the root goes; the hooks then drop their texts.
void RemoveGameGui();
// Every frame before its steps, paused or not.
void RefreshGuiEnvironment();
// Every frame after its steps: the game mouse's per-frame state clears.
void EndGuiFrame();
// After the UI root has drawn: the queued GUI commands, largest depth first; with draw false they are
// dropped undrawn. Either way the queue is empty afterwards.
void DrawGameGui(zoru::IGraphics* graphics, bool draw = true);
