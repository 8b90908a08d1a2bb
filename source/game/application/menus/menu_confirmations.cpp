#include "game/application/menus/menu_confirmations.h"

#include "game/application/game_globals.h"
#include "game/application/menus/menu_flow.h"
#include "persistence/translations.h"
#include "ui/menus/menu_gui.h"

namespace {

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
