#pragma once
// The autosave set: every file a continue needs (the players, the world state and the streamed world
// under "world/"), taken from the save folder at one moment as one set. The set is gathered in
// "autosave.new/" (hard links to the files just written, copies where links cannot be made) with a
// manifest naming each file's size and CRC-32 and the frame of the save, and is switched in for
// "autosave/" in one rename. A kill at any moment so leaves the previous set or the new one whole: a
// gathering folder left behind is thrown away at the next start.
//
// The save folder's own files are rewritten while the game runs (chunks leave with the camera), so after
// a session that did not end cleanly they may be of several moments. A marker in the save folder says a
// session runs; it goes only once the quit's save is whole and taken as the set. A start that finds it
// continues from the set instead.
//
// Main thread only. Paths are below the save folder ("??SAV/").

#include <cstdint>
#include <string>

// What a set's manifest says.
struct AutosaveSetInfo
{
    int64_t frame = 0;  // the frame of the session the set was taken at
    int32_t files = 0;  // the files it names
    bool whole = false; // every file is there with its size and check value
    std::string fault;  // the first file that is not, when not whole
};

// Takes the save folder's files as the new set and switches it in; false (logged) when a file could not
// be linked or copied, or the manifest not written: the previous set is kept then.
bool TakeAutosaveSet(int64_t frame);
// The set's manifest checked against its files; files 0 and not whole when there is no set.
AutosaveSetInfo CheckAutosaveSet();
// Replaces the save folder's continue files with the set's, once the set checks whole and a copy of each
// of its files is on the disk; false (logged) otherwise, and then the save folder's files are left as they
// were: info.whole says whether the set itself was whole (a full disk) and fault names the file.
bool RestoreAutosaveSet(AutosaveSetInfo& info);
// Moves a set that cannot be continued out of the way as "autosave.damaged" (the one before goes), so
// that it is kept for a look and the next save gathers anew; false when there is no set.
bool MoveAutosaveSetAside();
// Removes a gathering or restoring folder that a kill left behind.
void RemoveUnfinishedAutosaveSet();
// Removes the set (a new game, an ended run) and the mark of an ended run.
void DeleteAutosaveSet();
// The mark of a run that ended (its set went at once): a start after a kill before the quit begins anew
// instead of continuing the save folder's files, which are of the run before its end.
void MarkRunEnded();
bool IsRunMarkedEnded();
// A session that ended cleanly leaves no mark of an ended run: a kill in a later session must not take
// the mark for its own and begin that session's game anew.
void ClearRunEnded();

// Whether a full path (its links resolved) names the set's folders or the session's markers: the game's
// own, which nothing else writes. True when the path cannot be resolved.
bool IsAutosaveOwnPath(const std::string& full_path);

// The marker of a running session.
void MarkSessionRunning();
void ClearSessionRunning();
bool IsSessionMarkedRunning();

// The continue of this process came from the set: the world state loaded next takes the flag.
void SetContinuedFromAutosave(bool continued);
bool IsContinuedFromAutosave();
