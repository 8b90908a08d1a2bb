#pragma once
// The black screen over a freshly loaded game: made by the world load and put into the application's
// UI root as its last child at the hand-over, so that it covers the world and the interface drawn
// before it (the HUD, the game log, the hints) and the first frames (the player dropping into place,
// chunks streaming in) stay hidden. It fades out over a quarter second 25 frames after the players
// stand placed (at once while the intro runs, or when the player dies first); Escape or a lost window
// focus hides it at once. Once faded or hidden it is released, and deleted (leaving the UI root) when
// transparent. One per process; made on the loading thread, touched afterwards on the main thread only.

namespace as {
class Sprite;
}

// Frames after the players are placed before the black screen fades.
inline constexpr int kStartOverlayHoldFrames = 25;
inline constexpr float kStartOverlayFadeSeconds = 0.25f;

// Makes the black screen, unless it is up already. It is in no sprite tree until AttachStartOverlay.
void ShowStartOverlay();
// Puts the black screen made by the load at the end of ui_root's children (main thread; the load's
// thread does not touch the tree the main thread updates). Nothing when there is none.
void AttachStartOverlay(as::Sprite* ui_root);
// The black screen, null once it has been faded, hidden or forgotten.
as::Sprite* GetStartOverlay();
// Fades it out (0.25 s, linear) and forgets it; nothing when it is gone.
void FadeOutStartOverlay();
// Hides it at once (alpha 0); the next release step forgets it.
void HideStartOverlay();
// The frame's release step: a black screen that is no longer fully opaque is forgotten, and one that
// has faded to nothing is deleted.
void StepStartOverlayRelease();
// The frame's fade step: fades at once while the intro runs; otherwise counts the frames since the
// players were placed and fades after kStartOverlayHoldFrames.
void StepStartOverlayFade(bool intro_running, bool players_placed);
// Deletes the black screen, up or fading (the game application is going).
void ForgetStartOverlay();
