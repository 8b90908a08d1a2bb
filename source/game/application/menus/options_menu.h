#pragma once
// The options page of the pause menu and its display confirmation. Every option is written into the
// live user configuration the moment it changes (config.xml is written when the program ends); window
// mode and resolution are only chosen on the page and applied when it is left, behind a confirmation
// that reverts them unless kept within 15 seconds. Main thread only.

#include "persistence/selkor_app_config.h"

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

class ImGuiContext;

struct OptionsMenuState
{
    bool freshly_opened = false;
    SelkorAppConfig snapshot;
    int32_t opening_window_mode = 0; // 0 windowed, 1 fullscreen, 2 real fullscreen
    int32_t pending_window_mode = 0;
    int32_t opening_resolution = 0; // index into the display-mode list
    int32_t pending_resolution = 0;
    // The back buffer at the opening, which a revert restores even when the list lacks it.
    std::pair<int, int> opening_size{0, 0};
    int32_t countdown = -1; // frames left in the display confirmation; -1 none
    float dim_alpha = 0.75f;
    bool replay_settings_changed = false;
    // A brightness, contrast or gamma slider is being adjusted this frame (hovered, held or changed):
    // the picture shows undimmed.
    bool adjusting_picture = false;
    // The pointer has been off the picture sliders since the page freshly opened, so resting on one
    // counts as adjusting it.
    bool picture_hover_armed = false;
};

OptionsMenuState& GetOptionsMenuState();
// The next DrawOptionsMenu re-reads the display state and takes a new snapshot.
void MarkOptionsFreshlyOpened();

// The screen pushed by the pause menu's "$menu_options".
void DrawOptionsMenu(ImGuiContext& context);
// Applies a changed display choice behind the confirmation, else leaves the page (clearing the
// options reason). Also the back action while the page is the only screen.
void LeaveOptionsMenu();
void DrawDisplayChangeConfirmation(ImGuiContext& context);
void DrawResetSaveConfirmation(ImGuiContext& context);

// [SECTION] Rows of the display settings (display_settings.cpp)
// The graphics device's display modes, asked anew at every call; empty without a device.
std::vector<std::pair<int, int>> GetMenuDisplayModes();
void DrawWindowModeRow(ImGuiContext& context);
void DrawResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes);
void DrawMatchResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes);
// The first entry equal to the size, or -1.
int32_t FindDisplayMode(const std::vector<std::pair<int, int>>& modes, std::pair<int, int> size);

// The darkening behind the page one frame on: towards 0 by 1/6 while brightness, contrast or gamma
// is being adjusted, so the picture shows as it will be, else back towards 0.75 by 1/12.
float NextDimAlpha(float alpha, bool adjusting_picture);
// The name of a vertical-sync mode's key ("$option_off", "$option_on", "$option_adaptive"); empty outside
// 0 to 2. The next mode after a click: 0 after 2 and after any value outside the range.
std::string VsyncModeKey(int mode);
int NextVsyncMode(int mode);
// The language after the current one in the list, the first after the last (or when the current one is
// not in it); empty for an empty list.
std::string NextLanguageId(const std::vector<std::string>& ids, const std::string& current);
