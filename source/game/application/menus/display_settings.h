#pragma once
// The display rows of the options page (window mode, resolution, matching the desktop), leaving the
// page and the keep-or-revert confirmation behind a changed display. Main thread only.

#include <cstdint>
#include <utility>
#include <vector>

class ImGuiContext;

// Applies a changed display choice behind the confirmation, else leaves the page (clearing the
// options reason). Also the back action while the page is the only screen.
void LeaveOptionsMenu();
void DrawDisplayChangeConfirmation(ImGuiContext& context);

// The graphics device's display modes, asked anew at every call; empty without a device.
std::vector<std::pair<int, int>> GetMenuDisplayModes();
void DrawWindowModeRow(ImGuiContext& context);
void DrawResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes);
void DrawMatchResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes);
// The first entry equal to the size, or -1.
int32_t FindDisplayMode(const std::vector<std::pair<int, int>>& modes, std::pair<int, int> size);
