#pragma once
// The game's answers to the debug layer's capture tool (F2 screenshots, F3 crop box, F4 captures): the
// tunables, the world seed, the game frame and the mouse in world coordinates. The program entry
// installs them before an application makes its debug layer.

void InstallCaptureHost();
