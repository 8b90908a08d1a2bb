#pragma once
// The replay clip editor: a modal screen over the paused game (pause reason 16) that turns the last
// recorded seconds into an animated GIF in "??REC/screenshots_animated/". The player picks the clip's
// first and last frame on a strip of thumbnails (left and right click), optionally a fixed output box
// placed on the preview, full or half scale, watches the clip loop and saves; the export runs one
// frame per game frame behind a progress screen and can be cancelled (Escape or the back action),
// which deletes the partial file. Main thread only.

#include <string>

namespace replay_edit {

struct ReplayEditState;

// One frame of the editor: creates the state on the first call (null), returns null once it closed.
// `run_ended`: the game is over, so recording is not resumed at the close.
ReplayEditState* ReplayEditScreen(ReplayEditState* state, bool run_ended);
// The menus' back action while the editor is open: consumed by the editor's next frame.
void RaiseReplayEditorBack();
// The file name of a new export: "??REC/screenshots_animated/tolvek-" + local time, seed and platform
// frame + ".gif".
std::string MakeReplayGifPath();

// [SECTION] The game's side
// The recorder's frame figure: the frames it holds while it is switched on in the configuration and a
// world draws, else 0 (no replay to edit).
int GetReplayFrameFigure();
// The game-over screen's frame step: recording ends once the screen has shown as many frames as the
// recorder keeps in a second (rounded down to an even number), so the clip ends just after the run did
// and the screen's own frames never push the run out of the ring.
void StopReplayRecordingAfter(int game_over_frame);
// F11 (the key binding): opens the editor when the replay recorder is on and holds a frame. True when
// it opened.
bool OpenReplayEditor();
// Runs the editor's frame while its pause reason is set; closes it when the reason went.
void StepReplayEditor(bool run_ended);
// The last export's result, for the log's readers and tests: the path and whether it was written.
struct ReplayExportResult
{
    std::string path;
    bool written = false;
};
const ReplayExportResult& GetLastReplayExport();

} // namespace replay_edit
