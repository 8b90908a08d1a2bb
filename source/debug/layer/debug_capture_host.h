#pragma once
// The answers the debug layer's capture tool asks for (the tunables, the seeds, the game frame, the
// mouse in the world): the game knows them, and installs its host before it makes a debug layer. A
// layer made while none is installed (a test's) has no capture tool.

namespace render {
class ICaptureHost;
}

// Not owned; null takes the host away.
void SetDebugCaptureHost(render::ICaptureHost* host);
render::ICaptureHost* GetDebugCaptureHost();
