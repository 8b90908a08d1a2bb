#pragma once
// The black screen over a freshly loaded game: put up when the load finishes and drawn over the world
// and over the interface (the HUD, the game log, the hints), so the first frames (the player dropping
// into place, chunks streaming in) stay hidden and the HUD shows with the world, not over black. It
// fades out over a quarter second 25 frames after the players stand placed (at once while the intro
// runs, or when the player dies first); Escape or a lost window focus hides it at once. Once faded or
// hidden it is released and deleted. One per process; main thread only; the sprite lives here, in
// no sprite tree.

namespace as {
class Sprite;
}
namespace zoru {
class IGraphics;
}

// Frames after the players are placed before the black screen fades.
inline constexpr int kStartOverlayHoldFrames = 25;
inline constexpr float kStartOverlayFadeSeconds = 0.25f;

// Puts the black screen up, unless it is up already.
void ShowStartOverlay();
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
// Draws the black screen, up or fading, over whatever the frame has drawn so far.
void DrawStartOverlay(zoru::IGraphics* graphics);
// Deletes the black screen, up or fading (the game application is going).
void ForgetStartOverlay();
