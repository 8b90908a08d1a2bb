#pragma once
// How the world load runs and how far it is, for whatever waits on it (the world, the logo splash, the
// loading screen); the world loading sets the status. Read from any thread.

#include <cstdint>

// The world loads on the calling thread and streamed chunks arrive at fixed frames: a playback, the
// "-single_threaded_loading" option or the debug tunable.
bool IsSingleThreadedLoading();
// 2 while the heavy part runs, 1 while it finishes, 0 when no load runs.
int32_t GetLoadStatus();
void SetLoadStatus(int32_t status);
