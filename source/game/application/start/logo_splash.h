#pragma once
// The logo splash of the loading screen: the studio's logo fades in and out, then the game's animated
// title, over one of seven loading tunes. While the game's load runs the title holds fully visible (and
// cannot end while the load finishes); once the load is done it fades out and the tune with it. The
// state is process-wide and outlives loading screens: a second splash in one process finds the timer
// where the first left it, so the studio's logo is skipped. Main thread only.

#include <string>

class DeathMatch;

enum class LogoSplashPhase { MakerLogo, TitleLogo, Finished };

// timer += rate / 60; at `limit` the phase becomes `next` and the timer `reset`: true then.
bool AdvanceSplashTimer(float limit, float reset, LogoSplashPhase next, float rate);

void InitLogoSplash();
// One frame of the splash; false once it has finished. game (may be null) is the application whose
// load status holds the title.
bool UpdateLogoSplash(DeathMatch* game);
// The same with the load status given: 2 holds the title fully visible, 1 keeps it from ending.
bool UpdateLogoSplashForLoad(bool has_game, int load_status);
void DrawLogoSplash();
bool IsLogoSplashRunning();

LogoSplashPhase GetLogoSplashPhase();
float GetLogoSplashTimer();
// The loading tune picked for a platform seed: "music/menu/loading00" to "06".
std::string LoadingTuneForSeed(unsigned int seed);
