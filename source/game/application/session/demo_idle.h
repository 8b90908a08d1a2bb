#pragma once
// The demo (kiosk) mode's idle countdown: the frames left before an idle game resets. Any input, the
// start-up and a loaded world start it again. Main thread only.

// Frames of idleness left.
int GetDemoIdleCountdown();
// Back to DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES.
void RestartDemoIdleCountdown();
// One idle frame; the frames left after it.
int CountDownDemoIdle();
