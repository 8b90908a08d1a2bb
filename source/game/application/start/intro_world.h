#pragma once
// The intro sequence in the running game: a brand-new world starts it once the load is done (unless the
// persistent flag "intro_has_played" is set, or DEBUG_INTRO_PLAY_ALWAYS asks for it anyway), the frame
// runs it while the game is not paused, and the world's state, sky, camera and players follow it. Main
// thread only.

class PersistentFlagManager;

// A new world (no saved world state) plays the intro when it has not played before.
void StartIntroIfNewGame(PersistentFlagManager* flags);
// Starts the default intro: its state reset, the world state's intro weather on, its music playing. A
// playback counts the beats by frames, so it sees the same intro on any machine.
void StartIntro(PersistentFlagManager* flags);
// The frame's intro step: the music pauses with the game; the runner steps while the game runs. Whether
// the intro runs.
bool IntroFrameStep(float dt);
// Ends a running intro at once: its step entity goes, its music stops.
void EndIntro();
// Whether the player may be spawned: no intro runs, or the intro lets it.
bool IsSpawningAllowedByIntro();
