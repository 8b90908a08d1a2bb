/*
 * Lets the player choose a window mode and a resolution, and applies them only on leaving the
 * options. The rows change just the pending values in the shared options state. LeaveOptionsMenu
 * compares these with the opening values, and on a difference applies them and pushes a
 * confirmation over the options screen. That screen counts down and either keeps the new display
 * or restores the opening one.
 */
#include "game/application/menus/display_settings.h"

#include "game/application/game_state/game_pause.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/options_state.h"
#include "persistence/translations.h"
#include "render/post_fx.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/menus/menu_gui.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <cmath>

namespace {

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
constexpr int32_t kConfirmationFrames = 900; // 15 s at 60 frames per second
constexpr int kIllegibleWidth = 640;
constexpr uint64_t kWindowModeId = 149;
constexpr uint64_t kResolutionId = 151;
constexpr uint64_t kMatchResolutionId = 153;

zoru::IGraphics* Graphics()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetGraphics() : nullptr;
}

std::string WindowModeKey(int32_t mode)
{
    static const char* const kKeys[] = {"$windowmode_windowed", "$windowmode_fullscreen",
                                        "$windowmode_fullscreen_real"};
    return mode >= 0 && mode <= 2 ? kKeys[mode] : "";
}

std::pair<int, int> DesktopMode()
{
    zoru::IGraphics* graphics = Graphics();
    if (!graphics) {
        return {0, 0};
    }
    const kuvo::math::CVector2<int> size = graphics->GetDisplaySize();
    return {size.x, size.y};
}

// Window mode and size to the device and the configuration, then the render targets and fonts anew.
void ApplyDisplay(int32_t mode, std::pair<int, int> size)
{
    zoru::IGraphics* graphics = Graphics();
    if (graphics) {
        graphics->SetFullscreen(mode);
        graphics->SetWindowSize(size.first, size.second);
    }
    if (SelkorAppConfig* config = GetMenuConfig()) {
        config->graphics_settings.window_width = config->backbuffer_width = size.first;
        config->graphics_settings.window_height = config->backbuffer_height = size.second;
    }
    if (graphics && mode == 0) {
        graphics->SetWindowPositionCentered();
    }
    // Comes after the new size has reached the device and the configuration, so that targets built
    // from either get the new size.
    if (render::PostFx* post_fx = GetMenuPostFx()) {
        post_fx->CreateRenderTargets();
    }
    ImGuiRequestFontRelease();
}

// Restores the opening display and pops the confirmation.
void RevertDisplay()
{
    OptionsMenuState& s = GetOptionsMenuState();
    ApplyDisplay(s.opening_window_mode, s.opening_size);
    // The options screen beneath stays open, which is why its pause reason is not cleared here.
    PopMenuScreens(1);
    s.countdown = 0;
    MarkOptionsFreshlyOpened();
}

void KeepDisplay()
{
    GetGamePause().ClearFlag(PAUSE_REASON::OPTIONS);
    PopMenuScreens(2);
    // A value other than 0 keeps the timeout test in DrawDisplayChangeConfirmation from reverting,
    // even if the answer comes on the last frame.
    GetOptionsMenuState().countdown = -1;
}

} // namespace

std::vector<std::pair<int, int>> GetMenuDisplayModes()
{
    std::vector<std::pair<int, int>> modes;
    if (zoru::IGraphics* graphics = Graphics()) {
        graphics->GetDisplayModes(&modes);
    }
    return modes;
}

// Returns the first index with exactly this width and height, or -1 when the list has none.
int32_t FindDisplayMode(const std::vector<std::pair<int, int>>& modes, std::pair<int, int> size)
{
    for (size_t i = 0; i < modes.size(); ++i) {
        if (modes[i] == size) {
            return static_cast<int32_t>(i);
        }
    }
    return -1;
}

void DrawWindowModeRow(ImGuiContext& context)
{
    OptionsMenuState& s = GetOptionsMenuState();
    const TranslationTable& t = GetTranslations();
    const std::string key = WindowModeKey(s.pending_window_mode);
    const std::string text =
        t.TranslateWithParam("$menuoptions_windowmode", key.empty() ? "" : t.TranslateKey(key));
    if (context
            .Button(kWindowModeId, 0.0f, 0.0f, text, ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
                    kDefaultColour)
            .clicked) {
        // Cycles 0, 1, 2 and back to 0. The text above was built before the click, so the new mode
        // shows on the next frame.
        s.pending_window_mode = (s.pending_window_mode + 1) % 3;
    }
}

void DrawResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes)
{
    OptionsMenuState& s = GetOptionsMenuState();
    const int32_t count = static_cast<int32_t>(modes.size());
    if (s.pending_resolution < 0 || s.pending_resolution >= count) {
        s.pending_resolution = 0;
    }
    // Without a list of modes the row shows the size in effect and offers nothing else.
    const std::pair<int, int> size = count > 0 ? modes[s.pending_resolution] : s.opening_size;
    const TranslationTable& t = GetTranslations();
    std::string text = t.TranslateWithParam("$menuoptions_resolution",
                                            std::to_string(size.first) + " x " + std::to_string(size.second));
    // A width of exactly 640 gets no note; 639 does.
    if (size.first < kIllegibleWidth) {
        text += t.TranslateKey("$menuoptions_resolution_illegible");
    }
    const ImGuiWidgetResult result = context.Button(kResolutionId, 0.0f, 0.0f, text,
                                                    ImGuiFlags::kCentreX | ImGuiFlags::kDoubleClickIsClick,
                                                    0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
    // Leaves before the steps below, where a count of 0 would mean a remainder by zero.
    if (count == 0) {
        return;
    }
    // A right click steps forward and a left click back, both wrapping: with 3 modes, index 0 goes
    // to 1 or to 2.
    if (result.right_clicked) {
        s.pending_resolution = (s.pending_resolution + 1) % count;
    } else if (result.clicked) {
        s.pending_resolution = s.pending_resolution == 0 ? count - 1 : s.pending_resolution - 1;
    }
}

void DrawMatchResolutionRow(ImGuiContext& context, const std::vector<std::pair<int, int>>& modes)
{
    if (!context
             .Button(kMatchResolutionId, 0.0f, 0.0f, GuiTranslate("$menuoptions_matchresolution"),
                     ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour)
             .clicked) {
        return;
    }
    const int32_t found = FindDisplayMode(modes, DesktopMode());
    // A desktop size missing from the list leaves the pending choice as it was.
    if (found >= 0) {
        GetOptionsMenuState().pending_resolution = found;
    }
}

void LeaveOptionsMenu()
{
    OptionsMenuState& s = GetOptionsMenuState();
    const std::vector<std::pair<int, int>> modes = GetMenuDisplayModes();
    // The list is read anew here, so the index is checked against its present length before it is
    // used.
    const bool resolution_chosen = s.pending_resolution != s.opening_resolution &&
                                   s.pending_resolution >= 0 &&
                                   s.pending_resolution < static_cast<int32_t>(modes.size());
    // A size the list lacks stays as it is unless the player picked another one.
    const std::pair<int, int> pending_size = resolution_chosen ? modes[s.pending_resolution] : s.opening_size;
    if (s.pending_window_mode == s.opening_window_mode && !resolution_chosen) {
        PopMenuScreens(1);
        GetGamePause().ClearFlag(PAUSE_REASON::OPTIONS);
    } else {
        ApplyDisplay(s.pending_window_mode, pending_size);
        // Goes on top of the options screen, which stays on the stack; KeepDisplay counts on that
        // when it pops two screens.
        PushMenuScreen(DrawDisplayChangeConfirmation);
        s.countdown = kConfirmationFrames;
    }
    // Checked in both cases, as changed replay settings need new render targets even when the
    // display stays the same.
    if (s.replay_settings_changed) {
        if (render::PostFx* post_fx = GetMenuPostFx()) {
            post_fx->CreateRenderTargets();
        }
    }
}

void DrawDisplayChangeConfirmation(ImGuiContext& context)
{
    OptionsMenuState& s = GetOptionsMenuState();
    // Ticks only while this screen is drawn, so popping it by the back action also stops the
    // timeout.
    s.countdown -= 1;
    // Rounds up, so 899 frames show 15 seconds, 840 show 14, and 1 still shows 1.
    const int seconds = static_cast<int>(std::ceil(static_cast<double>(s.countdown) / 60.0));
    const std::string text =
        GetTranslations().TranslateWithParam("$menuoptions_display_areyousure", std::to_string(seconds));
    // RevertDisplay leaves the countdown at 0, so without this flag the test below would revert
    // again and pop a second screen. The lambda holds a reference to this local, so ShowMenuYesNo
    // has to call it before returning.
    bool answered_no = false;
    // The back action only pops this screen (the menu's own rule): the new setting stays in effect.
    ShowMenuYesNo(
        context, text, [] { KeepDisplay(); },
        [&answered_no] {
            answered_no = true;
            RevertDisplay();
        },
        false);
    if (!answered_no && s.countdown == 0) {
        RevertDisplay();
    }
}
