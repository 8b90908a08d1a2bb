/*
 * Switches debug mode and hangs its visible feedback, a banner and a help panel, on one root
 * sprite. The panel's name is the only record of whether help is shown: ToggleDebugKeysHelp looks
 * for that name and either builds a panel or hands the found one to SendHelpAway, which renames
 * it. SetDebugKeysEnabled uses the same two steps for the first switch on, with a delay before the
 * slide out. Auto killers end the banner and departing panels, so no pointer to them is kept here.
 */
#include "debug/layer/debug_keys.h"

#include "debug/debug_settings.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/font/text_sprite.h"
#include "game_utils/tween/sprite_tweens.h"
#include "utils/easing/easing.h"
#include "zoru/iplatform.h"

#include <fstream>
#include <iterator>
#include <memory>

namespace {

constexpr const char* kDebugKeysFont = "data/fonts/terminal_font.xml";
constexpr const char* kDebugKeysFile = "debug_keys.txt";
constexpr float kBannerRight = 1024.0f; // the banner's right edge, pixels
constexpr float kBannerSeconds = 2.0f;
constexpr float kBannerTweenSeconds = 1.5f;
constexpr float kHelpSlideSeconds = 0.2f;
constexpr float kHelpShownSeconds = 2.0f;
constexpr float kHelpFirstLifeSeconds = 2.7f;
constexpr float kHelpToggleLifeSeconds = 0.3f;

// Tweens receive the addresses of these objects; at file scope those addresses stay valid for the
// whole run.
const kuvo::easing::Expo::EaseInOut kDebugKeysExpoInOut{};
const kuvo::easing::Quad::EaseInOut kDebugKeysQuadInOut{};
const kuvo::easing::Expo::EaseOut kDebugKeysExpoOut{};
const kuvo::easing::Quad::EaseOut kDebugKeysQuadOut{};
const kuvo::easing::TovikHacks::SinGoTo2AndBack kDebugKeysThereAndBack{};
const kuvo::easing::TovikHacks::BooleanRandom kDebugKeysFlash{};

std::unique_ptr<as::Sprite> gDebugRootSprite;
bool gDebugHelpNotShownYet = true;

as::Sprite* FindHelpPanel()
{
    // The lookup that does not create is used, so that merely asking leaves no root behind.
    as::Sprite* root = FindDebugRootSprite();
    return root ? root->GetChildByName("debug_keys", false) : nullptr;
}

// Renamed so that it no longer counts as shown, then slid out and faded.
void SendHelpAway(as::Sprite* panel, float delay, float life)
{
    panel->SetName("not_debug_keys");
    GTween* slide =
        TweenSpritePosition(panel, {-100.0f, 3.0f}, kHelpSlideSeconds, &kDebugKeysExpoInOut, true);
    GTween* fade = TweenSpriteAlpha(panel, 0.0f, kHelpSlideSeconds, &kDebugKeysQuadInOut, true);
    if (delay > 0.0f) {
        slide->SetDelay(delay);
        fade->SetDelay(delay);
    }
    // The life has to cover delay plus slide: 2.0 + 0.2 = 2.2 s against 2.7 s on the first
    // showing, 0.2 s against 0.3 s on a toggle. A shorter life would cut the slide off.
    as::NewSpriteAutoKiller(panel, life);
}

as::TextSprite* NewHelpText(const std::string& text, float width)
{
    as::TextSprite* sprite = as::LoadTextSprite(kDebugKeysFont);
    sprite->SetAlign(0);
    sprite->SetText(text);
    sprite->SetTextBox(0.0f, 0.0f, width, width);
    return sprite;
}

void ShowBanner(bool enabled)
{
    as::TextSprite* banner = as::LoadTextSprite(kDebugKeysFont);
    banner->color[0] = banner->color[1] = banner->color[2] = 1.0f;
    banner->SetName("flashing_sprite");
    banner->SetText("DEBUGGING ENABLED");
    // Measured before the text can change, so both banners are placed by the width of the enabled
    // text.
    const as::Vec2 size = banner->GetTextureSize();
    banner->SetPosition(kBannerRight - size.x, -30.0f);
    banner->centre_offset = size * 0.5f;
    if (!enabled) {
        banner->SetText("Debugging disabled");
    }
    TweenSpritePosition(banner, banner->GetPosition() + as::Vec2(0.0f, 70.0f), kBannerTweenSeconds,
                        &kDebugKeysThereAndBack, true);
    if (enabled) {
        banner->color[0] = 1.0f;
        banner->color[1] = banner->color[2] = 0.0f;
        TweenSpriteAlpha(banner, 0.0f, kBannerTweenSeconds, &kDebugKeysFlash, true);
    }
    as::NewSpriteAutoKiller(banner, kBannerSeconds);
    GetDebugRootSprite()->AddChild(banner);
}

} // namespace

as::Sprite* GetDebugRootSprite()
{
    if (!gDebugRootSprite) {
        gDebugRootSprite = std::make_unique<as::Sprite>();
    }
    return gDebugRootSprite.get();
}

as::Sprite* FindDebugRootSprite()
{
    return gDebugRootSprite.get();
}

void ResetDebugKeysForTests()
{
    gDebugRootSprite.reset();
    gDebugHelpNotShownYet = true;
}

std::string ReadWholeTextFile(const std::string& path)
{
    std::ifstream file(path);
    if (!file) {
        return "";
    }
    // Stream buffer iterators keep spaces and line ends, which formatted reading would skip. An
    // empty file gives the same result as one that cannot be opened.
    return std::string(std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>());
}

void ToggleDebugKeysHelp()
{
    if (as::Sprite* shown = FindHelpPanel()) {
        SendHelpAway(shown, 0.0f, kHelpToggleLifeSeconds);
        return;
    }
    auto* panel = new as::Sprite();
    panel->SetName("debug_keys");
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Without a platform the text box gets width 0; without the help file the panel is still
    // built, with empty text.
    const float width = platform ? platform->GetInternalWidth() : 0.0f;
    const std::string text = ReadWholeTextFile(kDebugKeysFile);
    as::TextSprite* main_text = NewHelpText(text, width);
    main_text->color[0] = main_text->color[1] = main_text->color[2] = 1.0f;
    as::TextSprite* shadow = NewHelpText(text, width);
    shadow->SetAlpha(0.75f);
    shadow->color[0] = shadow->color[1] = shadow->color[2] = 0.0f;
    shadow->SetPosition(0.0f, 1.0f);
    shadow->SetName("debug_keys_shadow");
    panel->AddChild(shadow);
    panel->AddChild(main_text);
    panel->SetPosition(3.0f, -50.0f);
    panel->SetAlpha(0.0f);
    TweenSpritePosition(panel, {3.0f, 3.0f}, kHelpSlideSeconds, &kDebugKeysExpoOut, true);
    TweenSpriteAlpha(panel, 1.0f, kHelpSlideSeconds, &kDebugKeysQuadOut, true);
    GetDebugRootSprite()->AddChild(panel);
}

void SetDebugKeysEnabled(bool enabled)
{
    DebugSettingsToviksDontTouchAndDontMoveToHeader* settings = GetDebugSettingsToviks();
    if (settings->mDebugEnabled == enabled) {
        return;
    }
    settings->mDebugEnabled = enabled;
    if (enabled) {
        // Help already opened by hand is left up, and the flag is cleared all the same, so no
        // automatic showing follows later.
        if (gDebugHelpNotShownYet && !FindHelpPanel()) {
            ToggleDebugKeysHelp();
            // Looked up by name because ToggleDebugKeysHelp returns nothing. The renaming is
            // immediate, so the panel already counts as not shown during its two visible seconds.
            if (as::Sprite* panel = FindHelpPanel()) {
                SendHelpAway(panel, kHelpShownSeconds, kHelpFirstLifeSeconds);
            }
        }
        gDebugHelpNotShownYet = false;
    }
    ShowBanner(enabled);
}
