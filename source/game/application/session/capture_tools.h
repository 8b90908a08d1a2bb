#pragma once
// The game's capture tool for the debug layer: the renderer's Screenshotter (F2 screenshots, F3 crop
// box, F4 captures) over the game's answers (the tunables, the world seed, the game frame, the mouse in
// world coordinates), drawn with the debug lines. The program entry installs its maker before an
// application makes its debug layer.

void InstallCaptureTools();
