#pragma once
// LoadingScreen: the small application the platform runs while a game loads. It shows the logo splash,
// polls the game application's load status each frame and, once the load is done (and the splash has
// run out), lets the game finish its set-up, gives it the input and the platform back and runs the
// game's first frame in the same frame. After 30 seconds it shows a hint, and from then on Space is a
// way out for a machine on which threaded loading hangs: the configuration switches to single-threaded
// loading, the world state goes and the program ends. The 30 seconds are the platform clock's, in a
// playback as in play. Without a game application (the "-t" test application) it shows the splash and
// stays up until the window is closed. Main thread only.

#include "zoru/iapplication.h"

namespace as {
class Sprite;
}
class DeathMatch;

// Seconds after which a load counts as hung.
inline constexpr double kLoadHangSeconds = 30.0;
// The scan code of the way-out key (Space).
inline constexpr int kLoadHangKey = 44;

class LoadingScreen : public zoru::DefaultApplication
{
public:
    explicit LoadingScreen(DeathMatch* game = nullptr) : mGame(game) {}
    ~LoadingScreen() override;

    void Init() override;
    void Update(float dt) override;
    void Draw(zoru::IGraphics* graphics) override;
    // A quit while the game is still loading ends the game application too, so its load stops cleanly.
    void Exit() override;
    void OnKeyDown(int key, int keycode) override;

    bool HasHandedOver() const { return mHandedOver; }
    // Whether the platform clock has run past kLoadHangSeconds since Init.
    bool IsLoadHung() const;
    bool IsHangHintShown() const { return mHangHintShown; }

private:
    void HandOver(float dt);

    DeathMatch* mGame = nullptr;
    double mStartTime = 0.0;
    bool mHangHintShown = false;
    bool mHandedOver = false;
    as::Sprite* mHangHint = nullptr;
};

// What the way-out does before the program ends: single-threaded loading saved in the configuration,
// the world state and the stream information deleted.
void PrepareForSingleThreadedLoading();

// Puts a loading screen in front of the game for the load that starts, when there is a window; whether
// one was ever shown in this process.
bool ShowLoadingScreen(DeathMatch& game);
// Installs ShowLoadingScreen as the application's loading-screen hook.
void InstallLoadingScreen();
