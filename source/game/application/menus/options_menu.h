#pragma once
// The options page of the pause menu and its display confirmation. Every option is written into the
// live user configuration the moment it changes (config.xml is written when the program ends); window
// mode and resolution are only chosen on the page and applied when it is left, behind a confirmation
// that reverts them unless kept within 15 seconds. Main thread only.

#include <string>
#include <vector>

class ImGuiContext;

// The screen pushed by the pause menu's "$menu_options".
void DrawOptionsMenu(ImGuiContext& context);
void DrawResetSaveConfirmation(ImGuiContext& context);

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
