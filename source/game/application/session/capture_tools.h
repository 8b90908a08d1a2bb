#pragma once
// The game's capture tools: the one Screenshotter (F2 screenshots, F3 crop box, F4 captures) over the
// game's capture host, which answers with the tunables, the world seed, the game frame and the mouse
// in world coordinates. The application creates the tool at its start, steps it once per frame and
// deletes it at its exit while the graphics device is still there (the closing autoshot reads it).

namespace render {
class Screenshotter;
}

void CreateCaptureTools();
void StepCaptureTools(float dt);
void DestroyCaptureTools();
// Null before CreateCaptureTools and after DestroyCaptureTools.
render::Screenshotter* GetScreenshotter();
