/*
 * Runs two variants of the credits, each with its own scroll position and start flag, over one
 * shared text, end position and name order. A set start flag makes the next frame shuffle the
 * names, read the text and measure how far it must scroll. Later frames advance the scroll until
 * it reaches the end. The menu variant then stays put, while the game-over variant fades text and
 * music out and finally returns 0.
 */
#include "game/application/menus/credits_screen.h"

#include "audio/audio_engine.h"
#include "audio/audio_play_params.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/menu_flow.h"
#include "persistence/magic_numbers.h"
#include "ui/imgui_context.h"
#include "ui/menus/menu_gui.h"
#include "utils/easing/easing.h"
#include "utils/string/string_utils.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"
#include "zoru/keyboard.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>

namespace {

constexpr const char* kCreditsFile = "data/credits.txt";
constexpr const char* kAndYouMark = "#AND_YOU#";
constexpr const char* kMusicBank = "data/audio/Desktop/music.snd";
constexpr const char* kMusicEvent = "music/credits/01";
constexpr const char* kLogos = "data/ui_gfx/credits/logos.png";
constexpr int kSpaceScancode = 44;
constexpr int kGamepadSkipButton = 23;
constexpr unsigned kEndFadeFrames = 120;
constexpr unsigned kEndStopFrames = 135;
constexpr uint64_t kReturnId = 97;
// The world behind the game-over credits darkens to this alpha of black as they run.
constexpr float kGameOverDarkening = 0.25f;

// Our names, shown under the heading in a new order at every start.
const std::array<const char*, 3> kCreditNames = {"Ilse Varrin", "Tomas Okkonen", "Mira Halvdan"};

struct CreditsState
{
    float scroll = 0.0f;
    int music = -1;
    bool start = true;
    bool darkened = false; // the world behind is darkened and still to be cleared at the end
};

CreditsState gMenuState;
CreditsState gGameOverState;
std::string gText;
float gEndPosition = 0.0f;
unsigned gEndCounter = 0;
std::array<int, 3> gNameOrder = {0, 1, 2};

const ImGuiFontRef kCreditsFont{"data/fonts/font_pixel.xml", true};

std::string ReadCreditsText()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::FileSystem* files = platform ? platform->GetFileSystem() : nullptr;
    std::string text;
    if (files) {
        files->ReadWholeFileAsString(kCreditsFile, text);
    }
    return text;
}

// Walks down from the last place and swaps each with a random place at or below it: index 2 with
// one of 0 to 2, then index 1 with 0 or 1. The order stays a permutation, so no name is lost or
// doubled.
void Shuffle()
{
    for (int i = 2; i > 0; --i) {
        std::swap(gNameOrder[i], gNameOrder[std::rand() % (i + 1)]);
    }
}

void StartCredits(ImGuiContext& context, CreditsState& state, bool from_game_over, float factor, float h)
{
    Shuffle();
    // The mark is replaced before the text is measured, so the end position counts the text as
    // shown.
    gText = kuvo::StringReplace(kAndYouMark, from_game_over ? "...And You!" : "", ReadCreditsText());
    const GuiVec2 size = context.GetTextDimensions(gText, 1.0f, kCreditsFont, 2.0f);
    // The h * factor term cancels the same term in the drawing position, so in both variants the
    // layout's top comes to rest at h - size.y - CREDITS_SCROLL_END_OFFSET_EXTRA.
    gEndPosition = size.y + CREDITS_SCROLL_END_OFFSET_EXTRA + h * factor;
    state.scroll = 0.0f;
    state.start = false;
    if (!from_game_over) {
        return;
    }
    gEndCounter = 0;
    AudioEngine* audio = GetAudioEngine();
    // A handle other than -1 belongs to music already started, which must not be started twice.
    if (state.music == -1 && audio) {
        state.music = audio->PlayEvent(kMusicBank, kMusicEvent, AudioPlayParams());
    }
}

bool SkipHeld()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Keyboard* keyboard = platform ? platform->GetKeyboard() : nullptr;
    if (keyboard && keyboard->IsKeyDown(kSpaceScancode)) {
        return true;
    }
    zoru::Joystick* joystick = IsAnyGamepadConnected() ? platform->GetJoystick(0) : nullptr;
    return joystick && joystick->IsButtonDown(kGamepadSkipButton);
}

void StopMusic(CreditsState& state)
{
    AudioEngine* audio = GetAudioEngine();
    AudioPlayParams* event = audio && state.music != -1 ? audio->GetEventInstance(state.music) : nullptr;
    if (event) {
        event->is_alive = false;
    }
    state.music = -1;
}

void DrawCreditsText(ImGuiContext& context, float y, const kuvo::CColorFloat& colour)
{
    const GuiVec2 screen = context.GetVirtualScreenSize();
    context.LayoutBegin(ImGuiLayoutKind::kVertical, screen.x * 0.5f, y, 4.0f, 0.0f);
    context.Text(85, 0.0f, 0.0f, "$credits_game_by", ImGuiFlags::kCentreX, 0.0f, 1.0f, kCreditsFont, colour);
    for (int i = 0; i < 3; ++i) {
        context.Text(87 + 2 * static_cast<uint64_t>(i), 0.0f, 0.0f, kCreditNames[gNameOrder[i]],
                     ImGuiFlags::kCentreX, 0.0f, 1.0f, kCreditsFont, colour);
    }
    context.LayoutAddVerticalSpacing();
    context.Text(93, 0.0f, 0.0f, gText, ImGuiFlags::kCentreX, 0.0f, 1.0f, kCreditsFont, colour);
    context.ImageFile(95, 0.0f, 0.0f, kLogos, colour.a, 0.0f, 1.0f, ImGuiFlags::kCentreX, 0.0f);
    context.LayoutEnd();
}

void MenuCreditsBack()
{
    StopMusic(gMenuState);
    // Makes the next opening begin again instead of resuming at the old scroll position.
    gMenuState.start = true;
}

} // namespace

int DrawCreditsScreen(ImGuiContext& context, bool from_game_over)
{
    const float factor = from_game_over ? 0.32f : 0.02f;
    const float h = context.GetVirtualScreenSize().y;
    kuvo::CColorFloat colour{1.0f, 1.0f, 1.0f, 1.0f};
    CreditsState& state = from_game_over ? gGameOverState : gMenuState;
    // The exact comparison works because std::min below assigns gEndPosition itself to the scroll.
    if (from_game_over && !state.start && state.scroll == gEndPosition) {
        // Falls by 1/120 per frame: 1 at counter 0, 0.5 at 60, and 0 from 120 on.
        const float fade = std::max(0.0f, 1.0f - static_cast<float>(gEndCounter) / kEndFadeFrames);
        colour.a = fade;
        AudioEngine* audio = GetAudioEngine();
        if (AudioPlayParams* music =
                audio && state.music != -1 ? audio->GetEventInstance(state.music) : nullptr) {
            music->volume = fade;
        }
        // Frames that find the counter at 119 to 135 draw nothing but still return 1; the frame
        // that finds 136 stops the music and returns 0.
        if (gEndCounter > kEndStopFrames) {
            StopMusic(state);
            // Nothing else clears the darkening: the game-over screen shows the world as it is.
            if (state.darkened) {
                SetMenuTint(0.0f);
                state.darkened = false;
            }
            return 0;
        }
        gEndCounter += 1;
        if (gEndCounter >= kEndFadeFrames) {
            return 1;
        }
    }
    if (state.start) {
        StartCredits(context, state, from_game_over, factor, h);
    }
    const float multiplier = SkipHeld() ? CREDITS_SCROLL_SKIP_SPEED_MULTIPLIER : 1.0f;
    // The speed is per second at 60 calls a second, as no frame time is used.
    state.scroll = std::min(gEndPosition, state.scroll + CREDITS_SCROLL_SPEED / 60.0f * multiplier);
    // With h = 200 and no scroll yet, the menu text stands at 204 and the game-over text at 264,
    // both below the bottom edge.
    DrawCreditsText(context, h + h * factor - state.scroll, colour);
    if (from_game_over) {
        // An end position of 0 or less counts as finished, which avoids the division.
        const float progress = gEndPosition > 0.0f ? state.scroll / gEndPosition : 1.0f;
        SetMenuTint(kGameOverDarkening * (*kuvo::easing::Shared<kuvo::easing::Quint::EaseInOut>())(progress));
        state.darkened = true;
        return 1;
    }
    SetMenuBackCallback(MenuCreditsBack);
    context.SetDefaultFocus(kReturnId);
    if (MenuReturnButton(context, kReturnId)) {
        // Runs the callback registered just above, so leaving by the button resets the same state
        // as the back action.
        RunMenuBackCallback();
        PopMenuScreens(1);
    }
    return 1;
}

void ShowCreditsFromMenu(ImGuiContext& context)
{
    DrawCreditsScreen(context, false);
}

void RestartCreditsFromMenu()
{
    gMenuState.start = true;
}
