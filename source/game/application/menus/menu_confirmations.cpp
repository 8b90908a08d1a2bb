#include "game/application/menus/menu_confirmations.h"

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
