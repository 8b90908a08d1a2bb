#include "game/application/start/start_overlay.h"

#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "gameplay_utils/sprites/world_sprites.h"
#include "utils/easing/easing.h"
#include "zoru/iplatform.h"

namespace {

constexpr const char* kBlackScreen = "data/ui_gfx/black_screen.xml";
// Large enough to cover any screen from the screen's origin.
constexpr float kCoverScale = 1000000.0f;
// Below this alpha the black screen counts as released.
constexpr float kReleasedAlpha = 0.99f;

struct StartOverlay
{
    as::Sprite* sprite = nullptr; // up and opaque; owned here, drawn by its parent
    as::Sprite* fading = nullptr; // released, drawn until transparent; owned here
    int frames_placed = 0;
};

// The released black screen goes on fading; one released before it is gone already.
void Release(StartOverlay& overlay)
{
    delete overlay.fading;
    overlay.fading = overlay.sprite;
    overlay.sprite = nullptr;
}

StartOverlay& Overlay()
{
    static StartOverlay overlay;
    return overlay;
}

} // namespace

void ShowStartOverlay()
{
    StartOverlay& overlay = Overlay();
    if (overlay.sprite) {
        return;
    }
    // Without graphics (tools, tests) there is nothing to cover: an empty sprite stands in.
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    as::Sprite* sprite =
        platform && platform->GetGraphics() ? CreateShadedSprite(kBlackScreen, 0, 0) : new as::Sprite();
    sprite->SetScale(kCoverScale, kCoverScale);
    overlay.sprite = sprite;
    overlay.frames_placed = 0;
}

void AttachStartOverlay(as::Sprite* ui_root)
{
    if (as::Sprite* sprite = Overlay().sprite; sprite && ui_root) {
        ui_root->AddChild(sprite);
    }
}

as::Sprite* GetStartOverlay()
{
    return Overlay().sprite;
}

void FadeOutStartOverlay()
{
    StartOverlay& overlay = Overlay();
    if (!overlay.sprite) {
        return;
    }
    TweenSpriteAlpha(overlay.sprite, 0.0f, kStartOverlayFadeSeconds,
                     kuvo::easing::GetEasingByName("Linear::easeIn"), true);
    Release(overlay);
}

void HideStartOverlay()
{
    // The fading one too: its fade stops while the game is paused, and it is drawn over the pause menu.
    for (as::Sprite* sprite : {Overlay().sprite, Overlay().fading}) {
        if (sprite) {
            sprite->SetAlpha(0.0f);
        }
    }
}

void StepStartOverlayRelease()
{
    StartOverlay& overlay = Overlay();
    if (overlay.sprite && overlay.sprite->GetAlpha() < kReleasedAlpha) {
        Release(overlay);
    }
    // Deleting the sprite also ends its finished fade.
    if (overlay.fading && overlay.fading->GetAlpha() <= 0.0f) {
        delete overlay.fading;
        overlay.fading = nullptr;
    }
}

void StepStartOverlayFade(bool intro_running, bool players_placed)
{
    StartOverlay& overlay = Overlay();
    if (!overlay.sprite) {
        return;
    }
    if (intro_running) {
        FadeOutStartOverlay();
        return;
    }
    if (players_placed && ++overlay.frames_placed > kStartOverlayHoldFrames) {
        FadeOutStartOverlay();
    }
}

void ForgetStartOverlay()
{
    StartOverlay& overlay = Overlay();
    delete overlay.sprite;
    delete overlay.fading;
    overlay = StartOverlay();
}
