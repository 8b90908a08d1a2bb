/*
 * Draws the pause menu, or the screen pushed on top of it, and connects the menus to the rest of
 * the game. InstallMenus stores the application's hooks and registers the functions for prompts
 * and frame steps. From then on the paused frame step calls DrawPauseMenu, which moves the fade
 * on, sets the backdrop and draws either the top screen or the menu itself. Most items push a
 * screen that takes over from the next frame.
 */
#include "game/application/menus/pause_menu.h"

#include "component_framework/entity_manager.h"
#include "game/application/game_state/frame_steps.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/screen_hooks.h"
#include "game/application/menus/credits_screen.h"
#include "game/application/menus/game_over_screen.h"
#include "game/application/menus/menu_back.h"
#include "game/application/menus/menu_confirmations.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/menu_panels.h"
#include "game/application/menus/options_menu.h"
#include "game/application/menus/options_state.h"
#include "game/application/menus/progress_screen.h"
#include "game/application/menus/test_save_browser.h"
#include "game/application/player/player_death.h"
#include "game/application/world/game_world.h"
#include "grid/generation/biome.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "procedural_utils/biome/biome_terrain.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/inventory/new_wand_menu.h"
#include "ui/menus/input_listener.h"
#include "ui/menus/menu_gui.h"

namespace {

const kuvo::CColorFloat kDefaultColour{0.0f, 0.0f, 0.0f, 0.0f};
const kuvo::CColorFloat kBuildLineColour{0.54f, 0.54f, 0.54f, 1.0f};
constexpr const char* kEmptyBiome = "_EMPTY_";

enum PauseMenuId : uint64_t {
    kBuildLineId = 1,
    kPausedTitleId = 235,
    kContinueId = 237,
    kProgressId = 239,
    kOptionsId = 241,
    kReleaseNotesId = 243,
    kCreditsId = 245,
    kNewGameId = 247,
    kDailyRunId = 249,
    kSaveAndQuitId = 251,
};

bool MenuButton(ImGuiContext& context, uint64_t id, const std::string& text)
{
    return context
        .Button(id, 0.0f, 0.0f, GuiTranslate(text), ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
                kDefaultColour)
        .clicked;
}

void OpenOptions()
{
    // The page needs its fresh mark before its first frame, or it would work with the snapshot of
    // an earlier visit. That frame cannot come before the next DrawPauseMenu, as the pushed
    // screens have already had their turn in this one.
    GetGamePause().SetFlag(PAUSE_REASON::OPTIONS);
    PushMenuScreen(DrawOptionsMenu);
    MarkOptionsFreshlyOpened();
}

// The items of the menu; true when Continue was clicked.
bool DrawPauseMenuItems(ImGuiContext& context)
{
    context.Text(kPausedTitleId, 0.0f, 0.0f, "$menu_paused", ImGuiFlags::kCentreX, 0.0f, 1.0f, ImGuiFontRef{},
                 kDefaultColour);
    context.LayoutAddVerticalSpacing();
    context.SetDefaultFocus(kContinueId);
    // Only remembered here, because the layout is still open and closing the menus would drop the
    // context in the middle of drawing.
    const bool continue_clicked = MenuButton(context, kContinueId, "$menu_continue");
    if (MenuButton(context, kProgressId, "$menu_progress")) {
        PushMenuScreen(DrawProgressScreen);
    }
    if (MenuButton(context, kOptionsId, "$menu_options")) {
        OpenOptions();
    }
    if (MenuButton(context, kReleaseNotesId, "$menu_releasenotes")) {
        PushMenuScreen(ShowReleaseNotesFromMenu);
    }
    if (MenuButton(context, kCreditsId, "$menu_credits")) {
        // Rewound before the push, so that the credits do not go on from where an earlier visit
        // left them.
        RestartCreditsFromMenu();
        PushMenuScreen(ShowCreditsFromMenu);
    }
    context.LayoutAddVerticalSpacing();
    if (MenuButton(context, kNewGameId, "$menu_newgame")) {
        PushMenuScreen(ShowNewGameConfirm);
    }
    if (MenuButton(context, kDailyRunId, "$menu_dailyrun")) {
        PushMenuScreen(ShowDailyRunConfirm);
    }
    // In demo mode the condition stops at its first half, so the button is not even drawn.
    if (!DEBUG_DEMO_MODE && MenuButton(context, kSaveAndQuitId, "$menu_saveandquit")) {
        // Unlike a new game or daily run, this needs no confirmation; the session ends once the
        // fade is black.
        StartMenuFade(SaveAndQuitAction);
    }
    return continue_clicked;
}

std::string BiomeAtCamera()
{
    GameWorld* world = GetGameWorld();
    if (!world) {
        return "";
    }
    const kuvo::math::CVector2<float> centre = world->GetCameraCenter();
    const Biome* biome = world->GetTerrain().GetBiomeAt(centre.x, centre.y);
    // The placeholder biome is treated like no biome at all, so its internal name never reaches
    // the screen.
    if (!biome || biome->name == kEmptyBiome) {
        return "";
    }
    return GetTranslations().Translate(biome->name);
}

} // namespace

// A demo build with seed 42 gives the caption, then " - DEMO MODE - seed: 42 - location: " and the
// biome's translated name. Where there is no world or biome, the line simply ends after the
// location label.
std::string PauseMenuBuildLine()
{
    std::string line = GetBuildCaption();
    if (DEBUG_DEMO_MODE) {
        line += " - DEMO MODE";
    }
    line += " - seed: " + std::to_string(GetWorldSeed());
    line += " - location: " + BiomeAtCamera();
    return line;
}

void DrawPauseMenu()
{
    // Comes before the early return below, because a fade can also be started from a pushed
    // screen, such as the one that resets the save.
    UpdateMenuFade();
    // Set before any screen is drawn, so that the options page can put its own tint over it in the
    // same frame.
    SetMenuBackdropTint();
    ImGuiContext& context = GetMenuGui();
    if (DrawTopMenuScreen(context)) {
        return;
    }
    DrawUpdateNotice(context);
    // With a gamepad the menu starts at a quarter of the usual height. The cast cuts to a whole
    // percentage: 30 would become 7.5 and then 7.
    const float percent = UI_PAUSE_MENU_LAYOUT_TOP_EDGE_PERCENTAGE * (IsAnyGamepadConnected() ? 0.25f : 1.0f);
    const GuiVec2 top = context.GetAnchoredPosition(2, static_cast<float>(static_cast<int>(percent)));
    context.LayoutBegin(ImGuiLayoutKind::kVertical, top.x, top.y, 4.0f, 0.0f);
    DrawControlsHelp(context);
    const bool continue_clicked = DrawPauseMenuItems(context);
    context.LayoutEnd();
    const GuiVec2 line = context.GetPositionFromPercent(0, 3, 5.0f, 5.0f);
    context.Text(kBuildLineId, line.x, line.y, PauseMenuBuildLine(), ImGuiFlags::kHalfAlpha, 0.0f, 1.0f,
                 ImGuiFontRef{}, kBuildLineColour);
    // Last of all, since this drops the context that the layout and the build line above still
    // use.
    if (continue_clicked) {
        CloseMenus(true);
    }
}

void InstallMenus(MenuHostHooks host)
{
    SetMenuHost(std::move(host));
    CreateInputListener();
    // Starts from the hooks already installed and replaces just these five, so the others survive
    // the write back.
    GameScreenHooks hooks = GetGameScreenHooks();
    hooks.menu_back = MenuBack;
    hooks.old_savegame_prompt = ShowOldSaveGamePrompt;
    hooks.autosave_prompt = ShowAutosavePrompt;
    hooks.release_notes = ShowReleaseNotesAtStart;
    hooks.test_save_chooser = ShowTestSaveBrowser;
    SetGameScreenHooks(hooks);
    SetRunEndedHook(ResetGameOverScreen);
    SetFrameStepHook(FrameStep::GameOverScreen, [](float) {
        // Read from the stored copy on each call, as the parameter of InstallMenus has been moved
        // from and is gone by then.
        const MenuHostHooks& host = GetMenuHost();
        // The hook may be unset, and calling an empty std::function would throw. The run flag lets
        // an ending go without the game-over screen.
        if (host.death_height && !GameHasFlagRunNative("ending_no_game_over_menu")) {
            DrawGameOverScreen(host.death_height());
        }
    });
    SetFrameStepHook(FrameStep::PausedMenu, [](float) {
        // The pause menu goes first: while both reasons are set, the wand choice is not drawn and
        // reappears once the menu's reason is cleared.
        if (GetGamePause().HasFlags(PAUSE_REASON::MENU)) {
            DrawPauseMenu();
        } else if (GetGamePause().HasFlags(PAUSE_REASON::NEW_WAND_CHOICE) && GetGlobalEntityManager()) {
            DrawNewWandPickMenu(*GetGlobalEntityManager());
        }
    });
}
