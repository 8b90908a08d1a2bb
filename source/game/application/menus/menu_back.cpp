/*
 * Turns one back press into a single step, chosen by the pause reasons in a fixed order and then
 * by the depth of the screen stack.
 */
#include "game/application/menus/menu_back.h"

#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/menus/display_settings.h"
#include "game/application/menus/menu_flow.h"
#include "game/application/replay_edit/replay_edit_screen.h"
#include "ui/menus/menu_gui.h"

#include <vector>

void MenuBack()
{
    GamePause pause = GetGamePause();
    if (!GetGameGlobals().pause_state) {
        return;
    }
    std::vector<MenuScreen>& stack = GetMenuScreenStack();
    if (pause.HasFlags(PAUSE_REASON::REPLAY_EDITOR)) {
        // The editor takes the back action itself: it cancels an export, else closes the editor.
        replay_edit::RaiseReplayEditorBack();
        return;
    }
    if (pause.HasFlags(PAUSE_REASON::NEW_WAND_CHOICE)) {
        pause.ToggleFlag(PAUSE_REASON::NEW_WAND_CHOICE);
    } else if (pause.HasFlags(PAUSE_REASON::OPTIONS)) {
        if (stack.size() >= 2) {
            PopMenuScreens(1);
            RunMenuBackCallback();
        } else {
            LeaveOptionsMenu();
        }
    } else if (stack.empty()) {
        // With no screen open the toggle works both ways: it opens the pause menu when its reason
        // is clear and closes it when set.
        pause.ToggleFlag(PAUSE_REASON::MENU);
    } else {
        PopMenuScreens(1);
        RunMenuBackCallback();
    }
    // The reasons are read again because the branches above may have changed them.
    if (!GetGamePause().HasFlags(PAUSE_REASON::MENU)) {
        CloseMenus(true);
    }
}
