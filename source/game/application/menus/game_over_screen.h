#pragma once
// The game-over screen, drawn every frame once the run has ended: the credits first for a completed
// game, then the game-over (or game-completed) picture with a next button, then this run's statistics
// beside the best of all runs with New game and Quit. Its own GUI context ("Game over gui", priority
// 80). Main thread only.

#include <cstdint>
#include <string>

class GameStats;
class GlobalStats;
class ImGuiContext;

// A death starts the screen again from its first page.
void ResetGameOverScreen();
// One frame of the screen. `death_y` is where the run ended (its depth row).
void DrawGameOverScreen(float death_y);

// The depth of a world height: y / 10 truncated, at least 0, then "m".
std::string FormatDepthText(float y);
// The best-of-all-runs rows: whether this run's value is a record.
bool IsCountRecord(int session, int highest);
// The next button's flags: centred, and clicked by the first gamepad's A button from the screen's
// eleventh frame on, so a press held over from the death does not skip the picture.
uint32_t GameOverNextButtonFlags(bool gamepad_connected, bool a_just_down, int frame);
// One statistic row: the label, this run's value in yellow, the record mark, the best value faded.
void DrawGameOverStatRow(ImGuiContext& context, const std::string& label, const std::string& value,
                         bool record, const std::string& best);
