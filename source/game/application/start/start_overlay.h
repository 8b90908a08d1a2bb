#pragma once
// The black screen over a freshly loaded game: put up when the load finishes, over the world and under
// the interface, so the first frames (the player dropping into place, chunks streaming in) stay hidden.
// It fades out over a quarter second 25 frames after the players stand placed (at once while the intro
// runs, or when the player dies first); Escape or a lost window focus hides it at once. Once faded or
// hidden it is forgotten, and nothing touches it again. One per process; main thread only.

namespace as {
class Sprite;
}

// Frames after the players are placed before the black screen fades.
inline constexpr int kStartOverlayHoldFrames = 25;
inline constexpr float kStartOverlayFadeSeconds = 0.25f;
inline constexpr float kStartOverlayRemoveSeconds = 0.35f;

// Puts the black screen up under ui_root, unless it is up already.
void ShowStartOverlay(as::Sprite* ui_root);
// The black screen, null once it has been faded, hidden or forgotten.
as::Sprite* GetStartOverlay();
// Fades it out (0.25 s, linear), removes it after 0.35 s and forgets it; nothing when it is gone.
void FadeOutStartOverlay();
// Hides it at once (alpha 0); the next release step forgets it.
void HideStartOverlay();
// The frame's release step: a black screen that is no longer fully opaque is forgotten.
void StepStartOverlayRelease();
// The frame's fade step: fades at once while the intro runs; otherwise counts the frames since the
// players were placed and fades after kStartOverlayHoldFrames.
void StepStartOverlayFade(bool intro_running, bool players_placed);
// Forgets the black screen without touching it (its UI root is going).
void ForgetStartOverlay();
