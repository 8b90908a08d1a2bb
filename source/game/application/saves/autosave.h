#pragma once
// The game's autosave: at a steady interval of play (AUTOSAVE_INTERVAL_SECONDS of game time, while
// DEBUG_ENABLE_AUTOSAVE is on and saving is allowed) everything a continue needs is written with the world
// kept as it runs, and taken as one set (autosave_set.h). The quit's save becomes the set in the same way.
// A start after a session that did not end so shows the autosave notice; its OK puts the set back and the
// game continues from it. A save that cannot be written whole keeps the previous set and tells the player.

#include <vector>

namespace ZEF {
class Entity;
}

// What the autosave reads of the running session at the end of a frame.
struct AutosaveSession
{
    // The player slots (null where a slot is empty).
    const std::vector<ZEF::Entity*>& players;
    bool world_loaded = false;
    bool run_ended = false;
    bool intro_running = false;
    bool players_placed = false;
};

// Counts a frame of play and writes the autosave once the interval has passed. Main thread, at the end
// of the frame.
void StepAutosave(const AutosaveSession& session);
// Writes the game as it stands, with the living players, and takes it as the set; false (logged, the
// player told) when any file could not be written.
bool WriteAutosave(const std::vector<ZEF::Entity*>& players);
// The loaded world's session starts: its marker is written.
void BeginAutosaveSession();
// The quit's save, written before; false when a file of it could not be written. A whole save becomes the
// set and the session ends cleanly; otherwise the marker stays, so the next start continues from the set.
void EndAutosaveSession(bool written_whole);
// The notice's texts, by what its OK does: the set goes back; there is no whole set and the save folder's
// game goes on; nothing can be continued (an ended run, or no set and no saved world) and a new game
// begins.
inline constexpr char kNoticeFromAutosave[] = "$menuautosave_text";
inline constexpr char kNoticeFromSave[] = "$menuautosave_save_text";
inline constexpr char kNoticeAnew[] = "$menuautosave_anew_text";
// The text for what ContinueFromAutosave would do with the save folder as it is now.
const char* ContinueOutcomeNoticeKey();
// At start-up: whether the last session did not end cleanly, so that the notice is due; it then settles
// the notice's text (logged).
bool IsAutosaveNoticeDue();
// The text settled by the last IsAutosaveNoticeDue.
const char* AutosaveNoticeKey();
// The notice's OK: the set goes back into the save folder (or, when there is none whole, the save's
// continue files go, so that the game starts anew rather than from files of several moments). The marker
// stays until the continued world has loaded: a kill before that continues from the set again.
void ContinueFromAutosave();
