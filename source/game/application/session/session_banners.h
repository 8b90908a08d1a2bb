#pragma once
// The session's banners, drawn by the frame's steps: in two-player play, the countdown after a partner's
// death ("PROCEED TO NEXT ALTAR IN 120s TO RESURRECT THE DEAD."), which kills the living players when it
// runs out; in demo (kiosk) mode, the blinking warning before the idle reset. Each has a GUI context of its
// own on layer 70, made at its first use and kept for the process. Main thread only.

#include <cstdint>
#include <string>

class PlayerSlots;

// The coop banner's line for a countdown in frames (seconds rounded up).
std::string CoopBannerText(int32_t countdown);
// One frame of the coop countdown: true, with the countdown at -1, on the frame it ran out from 0.
bool StepCoopCountdown(int32_t& countdown);
// The demo warning's line, or "" on the 30 frames out of every 60 it blinks off.
std::string DemoWarningText(int32_t countdown, int32_t platform_frame);

// Installs the banners as the bodies of the frame steps "DemoMode" and "CoopAndIntro".
// The coop countdown reads and kills the players of the slots.
void InstallSessionBanners(PlayerSlots& slots);
