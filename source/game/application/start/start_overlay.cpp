#include "game/application/start/start_overlay.h"

#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/sprite_tweens.h"
#include "utils/easing/easing.h"
#include "zoru/iplatform.h"

namespace {

constexpr const char* kBlackScreen = "data/ui_gfx/black_screen.xml";
// Large enough to cover any screen from the UI root's origin.
constexpr float kCoverScale = 1000000.0f;
// Below this alpha the black screen counts as released.
constexpr float kReleasedAlpha = 0.99f;

struct StartOverlay
{
    as::Sprite* sprite = nullptr; // owned by the UI root
    int frames_placed = 0;
};

StartOverlay& Overlay()
{
    static StartOverlay overlay;
    return overlay;
}

} // namespace

void ShowStartOverlay(as::Sprite* ui_root)
{
    StartOverlay& overlay = Overlay();
    if (overlay.sprite || !ui_root) {
        return;
    }
    // Without graphics (tools, tests) there is nothing to cover: an empty sprite stands in.
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    as::Sprite* sprite =
        platform && platform->GetGraphics() ? as::LoadSprite(kBlackScreen) : new as::Sprite();
    sprite->SetScale(kCoverScale, kCoverScale);
    ui_root->AddChild(sprite);
    overlay.sprite = sprite;
    overlay.frames_placed = 0;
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
    as::NewSpriteAutoKiller(overlay.sprite, kStartOverlayRemoveSeconds);
    overlay.sprite = nullptr;
}

void HideStartOverlay()
{
    if (as::Sprite* sprite = Overlay().sprite) {
        sprite->SetAlpha(0.0f);
    }
}

void StepStartOverlayRelease()
{
    StartOverlay& overlay = Overlay();
    if (overlay.sprite && overlay.sprite->GetAlpha() < kReleasedAlpha) {
        overlay.sprite = nullptr;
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
    Overlay() = StartOverlay();
}
