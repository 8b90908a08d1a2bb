#pragma once
// The game's side of the menus: closing them, the darkening of the paused world, the fade to black before the
// session ends, and the actions that end it (quit, new game, daily run, restarts). The screens themselves
// draw into the "Menu gui" context of ui/menus/menu_gui.h. Main thread only.

#include <functional>

namespace as {
class Sprite;
}
class SelkorAppConfig;
namespace render {
class PostFx;
}

// Clears the pause-menu reason when asked, then drops the Menu gui context and the menu's darkening.
void CloseMenus(bool clear_pause_flag);

// The tint over the game's picture (the post-processing overlay), black with this alpha; nothing
// without a renderer.
void SetMenuTint(float alpha);
// Black at 0.75: the world behind the menus.
void SetMenuBackdropTint();

// The fade to black over nine frames, the sound with it; then the callable runs once per frame (it ends
// the session). A second start while one runs does nothing.
void StartMenuFade(std::function<void()> on_black);
void UpdateMenuFade();
// Takes the black away at once (a session that goes on in this process after its fade).
void EndMenuFade();
bool IsMenuFadeRunning();

// [SECTION] Session actions: each sets the restart kind of the game globals (0 none, 2 keep the world,
// 3 new game, 4 daily run) and asks the platform to exit; those that leave a run for good switch the
// tunable DEBUG_PAUSE_SIMULATION off first.
void SaveAndQuitAction();
void NewGameAction();
void NewDailyRunAction();
void GameOverNewGameAction();
void ResetSaveAction();
void OldSaveNewGameAction();
void RestartKeepWorldAction();
// Deletes the run's saves, the persistent progress (bones, flags, orbs; the identified items and the
// uncounted new orbs stay) and the statistics files, makes the run so far the biome baseline and
// empties the all-time statistics in memory, which the exit would otherwise write back; the caller then
// restarts into a new game.
void ResetProgress();

// [SECTION] What the screens read of the game
// What the menus ask of the application: its UI root (which holds the fade sprite), a new look at the
// cursor's visibility, and the height where the last player died (where the game-over screen looks).
struct MenuHostHooks
{
    std::function<as::Sprite*()> ui_root;
    std::function<void()> refresh_cursor;
    std::function<float()> death_height;
};
// Set by InstallMenus.
void SetMenuHost(MenuHostHooks host);
const MenuHostHooks& GetMenuHost();
// The sprite parent of the fade; null before InstallMenus.
as::Sprite* GetMenuSpriteRoot();
// The application applies the cursor visibility again on its next update.
void RequestCursorRefresh();
// The live user configuration the platform holds; null without one.
SelkorAppConfig* GetMenuConfig();
// The renderer of the loaded world; null before a world is drawn.
render::PostFx* GetMenuPostFx();
