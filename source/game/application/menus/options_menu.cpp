/*
 * Draws the options page and writes each change straight into the live configuration. A frame
 * first takes a snapshot if the page has just been opened, then draws the rows from top to bottom,
 * and last moves the darkening on by one step. The rows share the state from GetOptionsMenuState
 * with the display rows, which only record a pending choice there. The small functions at the end
 * hold the value rules for dimming, vertical sync and language, and touch no state.
 */
#include "game/application/menus/options_menu.h"

#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/controls_menu.h"
#include "game/application/menus/display_settings.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/menu_panels.h"
#include "game/application/menus/options_state.h"
#include "persistence/magic_numbers.h"
#include "persistence/translations.h"
#include "persistence/update_check.h"
#include "render/post_fx.h"
#include "ui/gui_environment.h"
#include "ui/gui_tooltip.h"
#include "ui/imgui_context.h"
#include "ui/imgui_draw_queue.h"
#include "ui/menus/menu_gui.h"
#include "utils/logger/logger.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

namespace {

// The rows stand close, so that the longest page fits the screen; groups of rows stand apart by this.
constexpr float kRowGap = 3.0f;
const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
const kuvo::CColorFloat kWarningColour{1.0f, 0.3f, 0.3f, 1.0f};
constexpr float kDimAlpha = 0.75f;
// Uncovering the picture goes twice as fast as darkening it again, so a slider shows its effect
// soon after it is touched.
constexpr float kUndimStep = 1.0f / 6.0f;
constexpr float kDimStep = 1.0f / 12.0f;
constexpr float kSliderTrack = 64.0f;

// The page's state lives in options_state.cpp, where the display rows read it too.
OptionsMenuState& State()
{
    return GetOptionsMenuState();
}

// Each row has a fixed id instead of one counted up while drawing, so adding or skipping a row
// leaves the ids of the others unchanged.
enum OptionsId : uint64_t {
    kVsyncId = 155,
    kPixelArtId = 157,
    kLowResId = 159,
    kLowQualityId = 161,
    kRenderedCursorId = 163,
    kBrightnessId = 165,
    kContrastId = 167,
    kGammaId = 169,
    kMusicId = 171,
    kSoundsId = 173,
    kIconsClickableId = 175,
    kConfigureControlsId = 177,
    kJoysticksId = 179,
    kRumbleId = 181,
    kScreenshakeId = 183,
    kDamageNumbersId = 185,
    kReplayRecorderId = 187,
    kReplayBudgetId = 189,
    kCheckUpdatesId = 191,
    kLanguageId = 193,
    kResetSaveId = 195,
    kPrivacyId = 197,
    kApplyId = 199,
};

// The text may be a translation key or a line that is already translated; DrawOptionToggle passes
// the latter.
ImGuiWidgetResult RowButton(ImGuiContext& context, uint64_t id, const std::string& text,
                            const kuvo::CColorFloat& colour = kDefaultColour)
{
    return context.Button(id, 0.0f, 0.0f, GuiTranslate(text), ImGuiFlags::kCentreX, 0.0f, 1.0f,
                          ImGuiFontRef{}, colour);
}

ImGuiWidgetResult DrawOptionToggle(ImGuiContext& context, uint64_t id, const std::string& label, bool& value)
{
    const TranslationTable& t = GetTranslations();
    const std::string text =
        t.TranslateWithParam(label, t.TranslateKey(value ? "$option_on" : "$option_off"));
    const ImGuiWidgetResult result = RowButton(context, id, text);
    // The value flips before the function returns, so a caller that tests clicked already finds
    // the new setting in the configuration. The label drawn in this frame still shows the old one.
    if (result.clicked) {
        value = !value;
    }
    return result;
}

// How a slider was used this frame: the pointer over it, and its knob held or its value changed (by a
// drag, a gamepad's left and right, or a reset).
struct SliderUse
{
    bool hovered = false;
    bool adjusted = false;
};

SliderUse DrawOptionSlider(ImGuiContext& context, uint64_t id, const std::string& label, float& value,
                           float minimum, float maximum, float default_value, float display_factor)
{
    // Kept to notice changes made without dragging, such as a reset to the default, which the
    // widget's dragging flag alone would not tell.
    const float before = value;
    const ImGuiWidgetResult result =
        context.Slider(id, 0.0f, 0.0f, kSliderTrack, label, &value, minimum, maximum, default_value,
                       display_factor, ImGuiFlags::kCentreX, 0.0f, kDefaultColour);
    TooltipHover hover;
    AccumulateTooltipHover(hover, result);
    // Every slider gets the same hint on how to reset it, worded for the device in use.
    DrawTooltip(context, hover,
                IsAnyGamepadConnected() ? "$menuoptions_reset_gamepad" : "$menuoptions_reset_keyboard", "",
                kMenuPanelFrame);
    return {result.hovered, result.dragging || value != before};
}

void DrawTooltipRow(ImGuiContext& context, const ImGuiWidgetResult& result, const std::string& text,
                    const kuvo::CColorFloat& colour)
{
    TooltipHover hover;
    hover.text_colour = colour;
    AccumulateTooltipHover(hover, result);
    DrawTooltip(context, hover, text, "", kMenuPanelFrame);
}

void RecreateRenderTargets()
{
    // Without a loaded world there are no targets to rebuild; the new setting is in the
    // configuration all the same.
    if (render::PostFx* post_fx = GetMenuPostFx()) {
        post_fx->CreateRenderTargets();
    }
}

void StartFreshOpening(SelkorAppConfig& config, const std::vector<std::pair<int, int>>& modes)
{
    OptionsMenuState& s = State();
    // This has to happen before any row is drawn, because the rows change the configuration in
    // place and the snapshot would otherwise hold a value already altered.
    s.snapshot = config;
    zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics();
    // Opening and pending mode start out equal, so an untouched page has no display change to
    // apply. Without graphics the mode counts as 0, windowed.
    s.opening_window_mode = s.pending_window_mode = graphics ? graphics->GetFullscreen() : 0;
    s.opening_size = {config.backbuffer_width, config.backbuffer_height};
    const int32_t found = FindDisplayMode(modes, s.opening_size);
    // A back buffer size that is not in the list leaves both indices at their earlier values;
    // opening_size still records the real size.
    if (found >= 0) {
        s.opening_resolution = s.pending_resolution = found;
    }
    s.dim_alpha = kDimAlpha;
    s.picture_hover_armed = false;
    s.replay_settings_changed = false;
    // Without this the next frame would start over and overwrite the pending display choice with
    // the current one.
    s.freshly_opened = false;
}

void DrawVsyncRow(ImGuiContext& context, SelkorAppConfig& config)
{
    int& vsync = config.graphics_settings.vsync;
    const TranslationTable& t = GetTranslations();
    // A mode outside 0 to 2 has no key, so the row shows an empty name; a click then brings it
    // back to 0.
    const std::string name = VsyncModeKey(vsync).empty() ? "" : t.TranslateKey(VsyncModeKey(vsync));
    if (RowButton(context, kVsyncId, t.TranslateWithParam("$menuoptions_vsync", name)).clicked) {
        const int next = NextVsyncMode(vsync);
        if (zoru::IGraphics* graphics = zoru::IPlatform::Instance()->GetGraphics()) {
            graphics->SetVsync(next);
        }
        // The choice is stored even when there is no graphics object to apply it to.
        vsync = next;
    }
}

// Brightness, contrast and gamma; true while one of them is being adjusted.
bool DrawPictureRows(ImGuiContext& context, SelkorAppConfig& config)
{
    DrawVsyncRow(context, config);
    DrawOptionToggle(context, kPixelArtId, "$menuoptions_pixelart_aa",
                     config.rendering_pixel_art_antialiasing);
    const ImGuiWidgetResult low_res =
        DrawOptionToggle(context, kLowResId, "$menuoptions_lowres", config.rendering_low_resolution);
    DrawTooltipRow(context, low_res, "$menuoptions_lowres_tooltip", {1.0f, 1.0f, 1.0f, 1.0f});
    // The toggle has already flipped the setting, so the targets are rebuilt under the new value,
    // and only on the frame of the click.
    if (low_res.clicked) {
        RecreateRenderTargets();
    }
    DrawOptionToggle(context, kLowQualityId, "$menuoptions_lowqualityrendering",
                     config.rendering_low_quality);
    if (DrawOptionToggle(context, kRenderedCursorId, "$menuoptions_application_rendered_cursor",
                         config.application_rendered_cursor)
            .clicked) {
        RequestCursorRefresh();
    }
    // A braced list is evaluated from left to right, so the sliders appear as brightness,
    // contrast, gamma. All three are drawn in every frame; joining the calls with || would skip
    // the later ones as soon as one was in use.
    const SliderUse uses[] = {
        DrawOptionSlider(context, kBrightnessId, "$menuoptions_brightness", config.rendering_brightness_delta,
                         -0.6f, 0.6f, 0.0f, 100.0f),
        DrawOptionSlider(context, kContrastId, "$menuoptions_contrast", config.rendering_contrast_delta, -0.8f,
                         2.0f, 0.0f, 100.0f),
        DrawOptionSlider(context, kGammaId, "$menuoptions_gamma", config.rendering_gamma_delta, -0.9f, 2.0f,
                         0.0f, 100.0f)};
    bool hovered = false;
    bool adjusted = false;
    for (const SliderUse& use : uses) {
        hovered |= use.hovered;
        adjusted |= use.adjusted;
    }
    // The pause menu's Options button lies where the brightness slider opens, so a pointer that rests
    // there from the click counts only once it has been off the picture sliders.
    if (!hovered) {
        State().picture_hover_armed = true;
    }
    // Holding or changing a slider counts at once; merely hovering counts only after the pointer
    // has been elsewhere. A pointer resting on brightness from the opening click thus leaves the
    // page dark until it moves off and returns.
    return adjusted || (hovered && State().picture_hover_armed);
}

void DrawSoundAndControlRows(ImGuiContext& context, SelkorAppConfig& config)
{
    DrawOptionSlider(context, kMusicId, "$menuoptions_musicvolume", config.audio_music_volume, 0.0f, 1.0f,
                     AUDIO_MUSIC_VOLUME_DEFAULT, 100.0f);
    DrawOptionSlider(context, kSoundsId, "$menuoptions_soundsvolume", config.audio_effects_volume, 0.0f, 1.0f,
                     1.0f, 100.0f);
    DrawOptionToggle(context, kIconsClickableId, "$menuoptions_ui_inventory_icons_always_clickable",
                     config.ui_inventory_icons_always_clickable);
    if (RowButton(context, kConfigureControlsId, "$menuoptions_configurecontrols").clicked) {
        PushMenuScreen(DrawControlsMenu);
    }
    if (DrawOptionToggle(context, kJoysticksId, "$menuoptions_controls", config.joysticks_enabled).clicked) {
        // The platform is told the value after the flip, so it matches the configuration.
        zoru::IPlatform::Instance()->SetJoysticksEnabled(config.joysticks_enabled);
    }
    DrawOptionSlider(context, kRumbleId, "$menuoptions_gamepad_rumble", config.joystick_rumble_intensity,
                     0.0f, 1.0f, 1.0f, 100.0f);
    DrawOptionSlider(context, kScreenshakeId, "$menuoptions_screenshake_intensity",
                     config.screenshake_intensity, 0.0f, 1.0f, 0.7f, 100.0f);
    DrawOptionToggle(context, kDamageNumbersId, "$menuoptions_damagenumbers", config.ui_report_damage);
}

std::string ReplayEditKey(const SelkorAppConfig& config)
{
    if (IsAnyGamepadConnected()) {
        return "[X]";
    }
    return "[" + config.keyboard_controls.key_replayedit_open.primary_name + "]";
}

void DrawReplayRows(ImGuiContext& context, SelkorAppConfig& config)
{
    const ImGuiWidgetResult recorder = DrawOptionToggle(
        context, kReplayRecorderId, "$menuoptions_replayrecorder", config.replay_recorder_enabled);
    DrawTooltipRow(
        context, recorder,
        GetTranslations().TranslateWithParam("$menuoptions_replayrecorder_tooltip", ReplayEditKey(config)),
        kWarningColour);
    if (recorder.clicked) {
        // The flag marks that something was touched, not that the result differs: switching the
        // recorder off and on again leaves it set until the page is freshly opened.
        State().replay_settings_changed = true;
    }
    // The slider works on a float while the configuration holds whole megabytes. The cast back
    // cuts the fraction, so 149.9 is stored as 149; the range of 0 to 500 keeps the value from
    // going negative.
    float budget = static_cast<float>(config.replay_recorder_max_budget_mb);
    DrawOptionSlider(context, kReplayBudgetId, "$menuoptions_replaybudget", budget, 0.0f, 500.0f, 150.0f,
                     500.0f);
    config.replay_recorder_max_budget_mb = static_cast<unsigned int>(budget);
    // Compared with the value at the opening, not the last frame's. Dragging from 150 to 200 sets
    // the flag, and dragging back to 150 does not clear it.
    if (config.replay_recorder_max_budget_mb != State().snapshot.replay_recorder_max_budget_mb) {
        State().replay_settings_changed = true;
    }
}

void SelectNextLanguage(SelkorAppConfig& config)
{
    TranslationTable& translations = GetTranslations();
    std::vector<std::string> ids;
    for (const FontsConfig& language : translations.GetLanguages()) {
        ids.push_back(language.id);
    }
    const std::string next = NextLanguageId(ids, translations.GetCurrentLanguage().id);
    // An empty id means that the list has no languages; the current one then stays.
    if (next.empty()) {
        return;
    }
    translations.SelectLanguage(next);
    config.language = next;
    // Asked for only after the new language is selected, since each language entry brings its own
    // font configuration.
    ImGuiRequestFontRelease();
}

void DrawGeneralRows(ImGuiContext& context, SelkorAppConfig& config)
{
    if (DrawOptionToggle(context, kCheckUpdatesId, "$menuoptions_checkforupdates", config.check_for_updates)
            .clicked) {
        // Runs on both switching on and switching off, with the new value as its argument.
        GetUpdateCheck().CheckForUpdates(config.check_for_updates);
    }
    if (RowButton(context, kLanguageId, "$menuoptions_language").clicked) {
        SelectNextLanguage(config);
    }
    context.LayoutAddVerticalOffset(kRowGap);
    if (RowButton(context, kResetSaveId, "$menuoptions_resetsave", kWarningColour).clicked) {
        // Nothing is deleted yet; that waits for the yes in the confirmation screen.
        PushMenuScreen(DrawResetSaveConfirmation);
    }
    if (RowButton(context, kPrivacyId, "$menuoptions_privacypolicy").clicked) {
        logger << "Opening privacy policy in default web browser\n";
        OpenPrivacyPolicyPage();
    }
    context.LayoutAddVerticalOffset(kRowGap);
    // The options above are already in the configuration, so this row only has to leave the page,
    // which is when the window mode and resolution are dealt with.
    if (RowButton(context, kApplyId, "$menu_applyandreturn").clicked) {
        LeaveOptionsMenu();
    }
}

void StepDimming()
{
    if (!GetMenuPostFx()) {
        return;
    }
    // Uses the adjusting_picture of this same frame, so it must run after DrawPictureRows.
    // DrawPauseMenu sets the normal backdrop tint before it draws a pushed screen, and this call
    // replaces it.
    State().dim_alpha = NextDimAlpha(State().dim_alpha, State().adjusting_picture);
    SetMenuTint(State().dim_alpha);
}

} // namespace

void DrawOptionsMenu(ImGuiContext& context)
{
    SelkorAppConfig* config = GetMenuConfig();
    // Returning here leaves freshly_opened set, so the snapshot is taken on the first frame that
    // has a configuration.
    if (!config) {
        return;
    }
    // Fetched once and handed to all users below, so that an index into the list means the same
    // mode throughout the frame.
    const std::vector<std::pair<int, int>> modes = GetMenuDisplayModes();
    if (State().freshly_opened) {
        StartFreshOpening(*config, modes);
    }
    DrawUpdateNotice(context);
    const GuiVec2 top = context.GetAnchoredPosition(2, 8.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, top.x, top.y, 4.0f, 1.0f);
    context.SetDefaultFocus(149);
    DrawWindowModeRow(context);
    DrawResolutionRow(context, modes);
    DrawMatchResolutionRow(context, modes);
    context.LayoutAddVerticalOffset(kRowGap);
    State().adjusting_picture = DrawPictureRows(context, *config);
    DrawSoundAndControlRows(context, *config);
    context.LayoutAddVerticalOffset(kRowGap);
    DrawReplayRows(context, *config);
    DrawGeneralRows(context, *config);
    context.LayoutEnd();
    StepDimming();
}

void DrawResetSaveConfirmation(ImGuiContext& context)
{
    ShowMenuYesNo(
        context, GetTranslations().TranslateKey("$menuoptions_resetsave_areyousure"),
        [] {
            // The progress goes at once, on the click; the restart into a new game waits until the
            // fade has reached black.
            ResetProgress();
            StartMenuFade(ResetSaveAction);
        },
        [] {
            PopMenuScreens(1);
            // Going back counts as a new opening: the next frame takes another snapshot, resets
            // the pending window mode to the current one and clears replay_settings_changed.
            MarkOptionsFreshlyOpened();
        },
        false);
}

float NextDimAlpha(float alpha, bool adjusting_picture)
{
    // The full way down from 0.75 is 0.75 / (1/6) = 4.5 steps, so it ends on the fifth frame; the
    // way back is 0.75 / (1/12) = 9 steps.
    return adjusting_picture ? ApproachValue(alpha, 0.0f, kUndimStep)
                             : ApproachValue(alpha, kDimAlpha, kDimStep);
}

std::string VsyncModeKey(int mode)
{
    static const char* const kKeys[] = {"$option_off", "$option_on", "$option_adaptive"};
    return mode >= 0 && mode <= 2 ? kKeys[mode] : "";
}

int NextVsyncMode(int mode)
{
    // Clicks run 0, 1, 2, 0. A stray value such as -1 or 7 also leads to 0, so the result is
    // always a mode that VsyncModeKey can name.
    return mode >= 0 && mode < 2 ? mode + 1 : 0;
}

std::string NextLanguageId(const std::vector<std::string>& ids, const std::string& current)
{
    if (ids.empty()) {
        return "";
    }
    size_t i = 0;
    while (i < ids.size() && ids[i] != current) {
        ++i;
    }
    // For ids a, b, c and current c, i is 2 and 3 < 3 fails, giving a. An unknown current id
    // leaves i at 3, which also gives a. A list of one returns its only entry.
    return i + 1 < ids.size() ? ids[i + 1] : ids[0];
}
