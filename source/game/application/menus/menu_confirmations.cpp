#include "game/application/menus/menu_confirmations.h"

#include "game/application/game_state/game_globals.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/menus/menu_panels.h"
#include "game/application/saves/autosave.h"
#include "persistence/translations.h"
#include "ui/gui_environment.h"
#include "ui/imgui_context.h"
#include "ui/menus/menu_gui.h"

namespace {

// Widget ids of the autosave notice.
constexpr uint64_t kAutosaveTextId = 287;
constexpr uint64_t kAutosaveOkId = 289;
const kuvo::CColorFloat kNoticeColour{0.0f, 0.0f, 0.0f, 0.0f};

// Set once the notice's fade has covered the screen: the continue starts at the next frame.
bool gAutosaveNoticeAnswered = false;
// Set once the notice has been drawn: a key that closed the screen before it in the same frame (the
// release notes' OK) is not its answer too.
bool gAutosaveNoticeDrawn = false;

void ShowRestartConfirm(ImGuiContext& context, void (*action)())
{
    ShowMenuYesNo(
        context, GetTranslations().TranslateKey("$menu_newgame_areyousure"),
        [action] { StartMenuFade(action); }, [] { PopMenuScreens(1); }, false);
}

} // namespace

void ShowNewGameConfirm(ImGuiContext& context)
{
    ShowRestartConfirm(context, NewGameAction);
}

void ShowDailyRunConfirm(ImGuiContext& context)
{
    ShowRestartConfirm(context, NewDailyRunAction);
}

int ShowOldSaveGamePrompt()
{
    UpdateMenuFade();
    ImGuiContext& context = GetMenuGui();
    bool kept = false;
    ShowMenuYesNo(
        context, GetTranslations().TranslateKey("$menuoldsavegame_text"), [&kept] { kept = true; },
        [] { StartMenuFade(OldSaveNewGameAction); }, true);
    if (!kept) {
        return 1;
    }
    GetGameGlobals().load_test_save = false;
    CloseMenus(false);
    return 0;
}

int ShowAutosavePrompt()
{
    UpdateMenuFade();
    if (gAutosaveNoticeAnswered) {
        gAutosaveNoticeAnswered = false;
        gAutosaveNoticeDrawn = false;
        EndMenuFade();
        CloseMenus(false);
        ContinueFromAutosave();
        return 0;
    }
    ImGuiContext& context = GetMenuGui();
    context.BeginAutoBox();
    const GuiVec2 at = context.GetAnchoredPosition(2, 45.0f);
    context.LayoutBegin(ImGuiLayoutKind::kVertical, at.x, at.y, 2.0f, 2.0f);
    context.Text(kAutosaveTextId, 0.0f, 0.0f, GuiTranslate(AutosaveNoticeKey()), ImGuiFlags::kCentreX, 0.0f,
                 1.0f, ImGuiFontRef{}, kNoticeColour);
    context.LayoutAddVerticalSpacing();
    const bool ok = context
                        .Button(kAutosaveOkId, 0.0f, 0.0f, GuiTranslate("$menu_ok"), ImGuiFlags::kCentreX,
                                0.0f, 1.0f, ImGuiFontRef{}, kNoticeColour)
                        .clicked;
    context.SetDefaultFocus(kAutosaveOkId);
    context.LayoutEnd();
    context.EndAutoBoxImage(100.0f, 5.0f, 0.0f, kMenuPanelFrame, kMenuPanelFrame);
    // Its one answer takes the keys the release notes' OK takes, as a player tries them first.
    const bool keys_are_its = gAutosaveNoticeDrawn;
    gAutosaveNoticeDrawn = true;
    if (ok || (keys_are_its && OkKeyJustDown() && !IsMenuFadeRunning())) {
        StartMenuFade([] { gAutosaveNoticeAnswered = true; });
    }
    return 1;
}
