#pragma once
// The developer debug UI of the running game: made on the first frame, updated by the DebugUI and
// PausedDebugUI frame steps, drawn after the interface, and reached by the developer keys (with the
// tunable DEBUG_KEYS_ENABLED): F5 switches debug mode, F1 the key help, F8 the material panel, F6 the
// debug view settings.

namespace zoru {
class IGraphics;
}

class DebugUI;

void InstallDebugUI();
// Null before the first frame step.
DebugUI* GetDebugUI();
void DrawDebugUI(zoru::IGraphics* graphics);
// Whether the key was one of the developer keys.
bool HandleDebugKey(int scancode);
