#pragma once
// The clock the scripts' time-outs fall due by: the platform's live clock, which runs on while the game
// is paused or in a menu.

// Seconds since the platform started; in a playback the platform's frames of 1/60 s, so that a replayed
// run meets its time-outs at the same frames on a fast and on a loaded machine. 0 without a platform.
float PlatformScriptSeconds();
