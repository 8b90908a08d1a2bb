/*
 * Draws the end-of-run screen anew every frame in two pages that share one long-lived state.
 * DrawGameOverScreen advances any running fade, lets the credits go first after a completed game,
 * then draws the title and either the first page or the statistics page. The next button on the
 * first page sets stats_shown, so the second page appears from the following frame. The style and
 * box that the statistics page opens are closed by DrawGameOverScreen, after the surrounding
 * layout has ended. The buttons for a new game and for quitting only start a fade, and their
 * action runs from a later UpdateMenuFade call.
 */
#include "game/application/menus/game_over_screen.h"

#include "audio/audio_engine.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/credits_screen.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/menu_panels.h"
#include "game/application/player/player_death.h"
#include "game/application/replay_edit/replay_edit_screen.h"
#include "game/application/room_wiring/game_audio.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/translations.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "utils/easing/easing.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <memory>

namespace {

constexpr int kGameOverPriority = 80;
constexpr char kEventCues[] = "data/audio/Desktop/event_cues.snd";
constexpr char kRecordImage[] = "data/ui_gfx/game_over_menu/record.png";
constexpr char kGameOverImage[] = "data/ui_gfx/game_over_menu/game_over.png";
constexpr char kCompletedImage[] = "data/ui_gfx/game_over_menu/game_completed.png";
constexpr char kStatsFrame[] = "data/ui_gfx/decorations/9piece0_gray.png";
// The statistics box's margin about its rows, and the width of its frame's border pieces outside that
// (a third of the 24-unit frame picture).
constexpr float kStatsMargin = 10.0f;
constexpr float kStatsFrameBorder = 8.0f;
constexpr float kRowOffsetX = -48.0f;
// Between a row's label, value, mark and best value (GUI units).
constexpr float kRowSpacing = 6.0f;
// The first frame (counted from 1) on which the gamepad's A button presses the next button.
constexpr int kFirstGamepadNextFrame = 11;

// The four row ids are used by every statistic row, while the other widgets have an id of their
// own, including the replay button, which has one for each page.
enum GameOverId : uint64_t {
    kRowLabelId = 253,
    kRowValueId = 255,
    kRowRecordId = 257,
    kRowBestId = 259,
    kCompletedImageId = 261,
    kCompletedTextId = 263,
    kGameOverImageId = 265,
    kStatsFadeId = 267,
    kStatsPopId = 269,
    kDebugLineId = 271,
    kCompletedLineId = 273,
    kCauseId = 275,
    kNewGameId = 277,
    kSaveReplayId = 279,
    kQuitId = 281,
    kNextId = 283,
    kFirstPageSaveReplayId = 285,
};

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
const kuvo::CColorFloat kWhite{1.0f, 1.0f, 1.0f, 1.0f};
const kuvo::CColorFloat kYellow{1.0f, 1.0f, 0.0f, 1.0f};
const kuvo::CColorFloat kFaded{1.0f, 1.0f, 1.0f, 0.5f};
const kuvo::CColorFloat kRed{1.0f, 0.0f, 0.0f, 1.0f};

struct GameOverState
{
    std::unique_ptr<ImGuiContext> context;
    // Counts the frames drawn since the last reset. Frames spent on the credits or with the GUI
    // hidden are left out.
    int frame = 0;
    bool stats_shown = false;
    bool stats_cue_played = false;
    // Grows for the whole program run: the title slides in once.
    float appear_time = 0.0f;
};

// The state is built at the first call and lives until the program ends, so a reset has to put its
// fields back one by one.
GameOverState& State()
{
    static GameOverState state;
    return state;
}

void PlayCue(const char* event)
{
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->PlayEvent(kEventCues, event, AudioPlayParams());
    }
}

// Called both by the timer and by the next button. The flag lets whichever comes first play the
// cue and keeps the other silent until the next reset.
void PlayStatsCue(GameOverState& state)
{
    if (!state.stats_cue_played) {
        PlayCue("event_cues/game_over_stats/create");
        state.stats_cue_played = true;
    }
}

float Clamp01(float v)
{
    return std::clamp(v, 0.0f, 1.0f);
}

void DrawTitle(ImGuiContext& context, GameOverState& state, bool completed)
{
    // Both curves work on clamped time, so they hold their end values once finished. At time 0 the
    // picture is transparent and 15 units low. The slide ends at 1 / 1.3, about 0.77 s, and the
    // fade at 1 s, so the picture is already in place while it still gains its last opacity.
    const float alpha = Clamp01(kuvo::easing::Cubic::EaseInOut()(Clamp01(state.appear_time)));
    const float slide = 15.0f - 15.0f * kuvo::easing::Quad::EaseInOut()(Clamp01(1.3f * state.appear_time));
    if (completed) {
        context.ImageFile(kCompletedImageId, 0.0f, slide - 4.0f, kCompletedImage, alpha, 0.0f, 1.0f,
                          ImGuiFlags::kCentreX, 0.0f);
        // The statistics page writes the same line inside its box, so this one is left out there
        // to avoid showing it twice.
        if (!state.stats_shown) {
            context.Text(kCompletedTextId, 0.0f, 0.0f, "$menugameover_gamecompleted", ImGuiFlags::kCentreX,
                         0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour);
        }
        // The time is exactly 0 only until the first title has been drawn, because the caller adds
        // to it straight afterwards. The cue therefore sounds on that one frame and not after a
        // reset, which leaves the time alone.
        if (state.appear_time == 0.0f) {
            PlayCue("event_cues/start_game/create");
        }
    } else {
        context.ImageFile(kGameOverImageId, 0.0f, slide - 3.0f, kGameOverImage, alpha, 0.0f, 1.0f,
                          ImGuiFlags::kCentreX, 0.0f);
    }
}

std::string GoldText(const GameStats& run)
{
    // A gold count at the top of the int range is shown as infinite even when the flag is not set.
    if (run.gold_infinite || run.gold == INT_MAX) {
        return GuiTranslate("$infinity_symbol");
    }
    return std::to_string(run.gold);
}

void DrawStatRows(ImGuiContext& context, const GlobalStats& stats, bool completed, bool second_ending,
                  float death_y)
{
    const GameStats& run = stats.session;
    const GameStats& best = stats.highest;
    std::string best_gold = std::to_string(best.gold);
    // The number is kept behind the symbol: with a best of 1200 the cell reads as the infinity
    // symbol followed by " / 1200".
    if (best.gold_infinite || second_ending) {
        best_gold = GuiTranslate("$infinity_symbol") + " / " + best_gold;
    }
    // The mark compares the plain gold counts, whatever the infinity flags say. A best of 0 gives
    // no mark, and equalling the best is enough for one.
    DrawGameOverStatRow(context, "$stat_gold", GoldText(run), best.gold >= 1 && run.gold >= best.gold,
                        best_gold);
    // Time is the one row where less is better, so it can be a record only in a completed game;
    // otherwise a quick death would earn the mark. A best time of 0 means there is none yet, and
    // the empty text drops that cell from the row.
    DrawGameOverStatRow(context, "$stat_time", run.playtime_str,
                        completed && best.playtime > 0.0 && best.playtime >= run.playtime,
                        best.playtime == 0.0 ? "" : best.playtime_str);
    // A dead run uses its recorded death position and any other run uses the caller's height.
    // Larger y is deeper, and the record test compares raw heights, not the truncated metres that
    // are displayed.
    const float run_depth = run.dead ? run.death_pos.y : death_y;
    DrawGameOverStatRow(context, "$stat_depth", FormatDepthText(run_depth),
                        best.death_pos.y > 0.0f && best.death_pos.y <= run_depth,
                        FormatDepthText(best.death_pos.y));
    const struct
    {
        const char* label;
        int session, highest;
    } counts[] = {{"$stat_places_visited", run.places_visited, best.places_visited},
                  {"$stat_enemies_slain", run.enemies_killed, best.enemies_killed},
                  {"$stat_max_hp", run.hp, best.hp},
                  {"$stat_items_found", run.items, best.items}};
    for (const auto& row : counts) {
        DrawGameOverStatRow(context, row.label, std::to_string(row.session),
                            IsCountRecord(row.session, row.highest), std::to_string(row.highest));
    }
    // The row appears only with at least one orb, and has neither a mark nor a best value.
    if (const int orbs = GetOrbCountThisRun(); orbs > 0) {
        DrawGameOverStatRow(context, "$stat_orbs", std::to_string(orbs), false, "");
    }
}

// While a replay is recorded: a button that opens the replay clip editor over the paused game, which
// shows this screen again when it closes.
void SaveReplayButton(ImGuiContext& context, uint64_t id)
{
    // A figure of 0 means there is nothing to clip, so no button is drawn and the layout closes
    // up.
    if (replay_edit::GetReplayFrameFigure() == 0) {
        return;
    }
    if (context
            .Button(id, 0.0f, 0.0f, GuiTranslate("$menugameover_savereplay"), ImGuiFlags::kCentreX, 0.0f,
                    1.0f, ImGuiFontRef{}, kDefaultColour)
            .clicked) {
        replay_edit::OpenReplayEditor();
    }
}

void DrawStatsPage(ImGuiContext& context, const GlobalStats& stats, bool completed, bool second_ending,
                   float death_y)
{
    // PushStyle and BeginAutoBox stay open when this function returns. DrawGameOverScreen ends
    // them, so an early return added here must not skip one of the two.
    context.PushStyle();
    context.FadeIn(kStatsFadeId, 0.1f, 0.0f, false);
    context.PopInScale(kStatsPopId, 0.07f, false);
    context.BeginAutoBox();
    if (stats.DEBUG_IS_ON) {
        context.Text(kDebugLineId, 0.0f, 0.0f, "DEBUG IS ON - STATS ARE INACCURATE!", ImGuiFlags::kCentreX,
                     0.0f, 1.0f, ImGuiFontRef{}, kRed);
    }
    if (completed) {
        context.Text(kCompletedLineId, 0.0f, 0.0f, "$menugameover_gamecompleted", ImGuiFlags::kCentreX, 0.0f,
                     1.0f, ImGuiFontRef{}, kDefaultColour);
    } else {
        // The cause is translated by itself first, then put as the parameter into the translated
        // sentence around it.
        const std::string cause = GetTranslations().Translate(stats.session.killed_by);
        context.Text(kCauseId, 0.0f, 0.0f,
                     GetTranslations().TranslateWithParam("$stat_cause_of_death", cause), 1u, 0.0f, 1.0f,
                     ImGuiFontRef{}, kDefaultColour);
    }
    context.LayoutAddVerticalSpacing();
    DrawStatRows(context, stats, completed, second_ending, death_y);
    context.LayoutAddVerticalSpacing();
    DrawGameOverStatRow(context, "$stat_total_deaths", std::to_string(stats.global.death_count), false, "");
    // Both endings count as wins: two of the first and one of the second show 3.
    const int wins = GetStatCounter("progress_ending0") + GetStatCounter("progress_ending1");
    DrawGameOverStatRow(context, "$stat_total_wins", std::to_string(wins), false, "");
    for (int i = 0; i < 4; ++i) {
        context.LayoutAddVerticalSpacing();
    }
    context.SetDefaultFocus(kNewGameId);
    if (context
            .Button(kNewGameId, 0.0f, 0.0f, GuiTranslate("$menugameover_newgame"), ImGuiFlags::kCentreX, 0.0f,
                    1.0f, ImGuiFontRef{}, kDefaultColour)
            .clicked) {
        // The click only starts the fade. Further clicks on either fading button while it runs
        // have no effect, since StartMenuFade ignores a second start.
        StartMenuFade(GameOverNewGameAction);
    }
    SaveReplayButton(context, kSaveReplayId);
    // The demo flag is tested first, so in a demo the button is not even drawn.
    if (!DEBUG_DEMO_MODE && context
                                .Button(kQuitId, 0.0f, 0.0f, GuiTranslate("$menugameover_quit"),
                                        ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour)
                                .clicked) {
        StartMenuFade(SaveAndQuitAction);
    }
}

// Only the joystick at index 0 is asked. A missing platform, no joysticks, a null joystick or a
// disconnected one all count as not pressed.
bool FirstGamepadAJustDown()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (!platform || platform->GetJoystickCount() <= 0) {
        return false;
    }
    zoru::Joystick* joystick = platform->GetJoystick(0);
    return joystick && joystick->GetConnected() && joystick->IsButtonJustDown(zoru::Joystick::JOY_BUTTON_A);
}

void DrawFirstPage(ImGuiContext& context, GameOverState& state)
{
    replay_edit::StopReplayRecordingAfter(state.frame);
    if (state.frame >= UI_GAMEOVER_SCREEN_MUSIC_CUE_TIMER_FRAMES) {
        PlayStatsCue(state);
    }
    context.SetDefaultFocus(kNextId);
    if (context
            .Button(kNextId, 0.0f, 0.0f, GuiTranslate("$menugameover_nextbutton"),
                    GameOverNextButtonFlags(IsAnyGamepadConnected(), FirstGamepadAJustDown(), state.frame),
                    0.0f, 1.0f, ImGuiFontRef{}, kDefaultColour)
            .clicked) {
        // Leaving the page before the timer has run out still plays the cue. If the timer has
        // already played it, this call does nothing.
        PlayStatsCue(state);
        state.stats_shown = true;
    }
    // The test is repeated here although the button makes it too, because the three spacings must
    // also go when there is no button.
    if (replay_edit::GetReplayFrameFigure() != 0) {
        for (int i = 0; i < 3; ++i) {
            context.LayoutAddVerticalSpacing();
        }
        SaveReplayButton(context, kFirstPageSaveReplayId);
    }
}

} // namespace

std::string FormatDepthText(float y)
{
    // Converting NaN or a value beyond int's range to int is undefined, so non-finite heights
    // become 0 and large ones are capped at 2.0e9, which still fits. For example 1239 gives 123.9
    // and "123m", while -50 gives "0m".
    const float tenth = y / 10.0f;
    const int depth = std::isfinite(tenth) && tenth > 0.0f ? static_cast<int>(std::min(tenth, 2.0e9f)) : 0;
    return std::to_string(depth) + "m";
}

uint32_t GameOverNextButtonFlags(bool gamepad_connected, bool a_just_down, int frame)
{
    uint32_t flags = ImGuiFlags::kCentreX;
    // With A pressed on frame 10 the flags stay merely centred; on frame 11 the same press also
    // clicks the button.
    if (gamepad_connected && a_just_down && frame >= kFirstGamepadNextFrame) {
        flags |= ImGuiFlags::kAlwaysClicked;
    }
    return flags;
}

bool IsCountRecord(int session, int highest)
{
    // Without the lower bound a run with 0 against a best of 0 would be marked. With a best of 5,
    // both 5 and 6 are records.
    return highest >= 1 && session >= highest;
}

void DrawGameOverStatRow(ImGuiContext& context, const std::string& label, const std::string& value,
                         bool record, const std::string& best)
{
    context.LayoutBegin(ImGuiLayoutKind::kHorizontal, kRowOffsetX, 0.0f, kRowSpacing, 0.0f);
    context.Text(kRowLabelId, 0.0f, 0.0f, label, 0u, 0.0f, 1.0f, ImGuiFontRef{}, kWhite);
    context.Text(kRowValueId, 0.0f, 0.0f, "  " + value, 0u, 0.0f, 1.0f, ImGuiFontRef{}, kYellow);
    if (record) {
        context.ImageFile(kRowRecordId, 4.0f, 3.0f, kRecordImage, 1.0f, 0.0f, 1.0f, 0u, 0.0f);
    }
    // Callers pass an empty text for statistics that have no best value.
    if (!best.empty()) {
        context.Text(kRowBestId, 0.0f, 0.0f, GetTranslations().TranslateWithParam("$stat_best", best), 0u,
                     0.0f, 1.0f, ImGuiFontRef{}, kFaded);
    }
    context.LayoutEnd();
}

// The GUI context and the title's time are kept, so a later death shows the title already in
// place.
void ResetGameOverScreen()
{
    GameOverState& state = State();
    state.frame = 0;
    state.stats_shown = false;
    state.stats_cue_played = false;
}

void DrawGameOverScreen(float death_y)
{
    // This comes before the early return so that a fade already started still reaches black and
    // runs its action while the GUI is hidden.
    UpdateMenuFade();
    if (IsDebugModeActive() || GetDebugSettings()->mGuiDisabled) {
        return;
    }
    GameOverState& state = State();
    if (!state.context) {
        state.context = std::make_unique<ImGuiContext>(kGameOverPriority, "Game over gui");
    }
    ImGuiContext& context = *state.context;
    context.StartFrame(1);
    const bool completed = GameHasFlagRunNative("ending_game_completed") || DEBUG_ALWAYS_COMPLETE_THE_GAME;
    const bool second_ending = GetStatCounter("progress_ending1") > 0;
    const GlobalStats stats = GetGlobalStatsRecord(GetGlobalStats().session, GetGameGlobals().frame_number);
    // While the credits return 1 nothing below runs, so the frame count and the title's slide
    // begin only after them.
    if (completed && DrawCreditsScreen(context, true) == 1) {
        return;
    }
    // Taken once before drawing, because the next button can set stats_shown during this frame.
    // Testing the live flag at the end would then close a box and pop a style that were never
    // opened.
    const bool stats_page = state.stats_shown;
    if (stats_page) {
        DrawUpdateNotice(context);
    }
    ++state.frame;
    const GuiVec2 top =
        context.GetAnchoredPosition(2, static_cast<float>(UI_GAME_OVER_MENU_LAYOUT_TOP_EDGE_PERCENTAGE));
    context.LayoutBegin(ImGuiLayoutKind::kVertical, top.x, top.y, 4.0f, 0.0f);
    DrawTitle(context, state, completed);
    // Each drawn frame adds a fixed sixtieth of a second, not measured time. It must follow
    // DrawTitle, which looks for exactly 0 on its first call.
    state.appear_time += 1.0f / 60.0f;
    for (int i = 0; i < 4; ++i) {
        context.LayoutAddVerticalSpacing();
    }
    if (state.stats_shown) {
        // The layout's vertical spacing is 0, so the spacings above leave no room: the box, drawn its
        // margin and frame above its first row, would cut through the title.
        context.LayoutAddVerticalOffset(kStatsMargin + kStatsFrameBorder);
        DrawStatsPage(context, stats, completed, second_ending, death_y);
    } else {
        DrawFirstPage(context, state);
    }
    context.LayoutEnd();
    // The box is closed only after the layout, and the style after the box, in the reverse order
    // of their opening.
    if (stats_page) {
        context.EndAutoBoxImage(1.0f, kStatsMargin, top.x, kStatsFrame, kStatsFrame);
        context.PopStyle();
    }
}
