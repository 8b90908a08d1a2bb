/*
 * Holds what the menus share: the fade to black, the requests to leave or restart the program, the
 * darkening behind the menus and the wiping of progress. A fade is started with a callback,
 * advanced by calling UpdateMenuFade every frame, and taken down by EndMenuFade. The session
 * actions are made to be such callbacks: they record a restart kind in the game globals and ask
 * the platform to exit. Access to the UI root and the cursor goes through hooks that the host
 * installs, and each hook may be empty.
 */
#include "game/application/menus/menu_flow.h"

#include "audio/audio_engine.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/saves/save_clearing.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "lua/gun_script_functions.h"
#include "persistence/biome_visit_stats.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "render/post_fx.h"
#include "ui/menus/menu_gui.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"
#include "zoru/mouse.h"

#include <algorithm>
#include <memory>

namespace {

constexpr const char* kFadeSprite = "data/ui_gfx/black_screen.xml";
constexpr float kFadeStep = 0.11111111f; // nine frames to black
constexpr float kFadeCover = 1000000.0f;
constexpr float kBackdropAlpha = 0.75f;

constexpr int32_t kRestartKeepWorld = 2;
constexpr int32_t kRestartNewGame = 3;
constexpr int32_t kRestartDailyRun = 4;

as::Sprite* gFadeSprite = nullptr;            // owned by the UI root once added
std::unique_ptr<as::Sprite> gOwnedFadeSprite; // without a UI root
std::function<void()> gFadeCallback;
MenuHostHooks gHost;

// The restart kind is stored before the exit is requested, and 0 stands for a plain quit. Without
// a platform only the kind is recorded.
void RequestExit(int32_t restart_kind, bool unpause)
{
    if (unpause) {
        DEBUG_PAUSE_SIMULATION = false;
    }
    GetGameGlobals().restart_mode = restart_kind;
    if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
        platform->Exit();
    }
}

void HideCursor()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform ? platform->GetMouse() : nullptr;
    if (mouse) {
        mouse->SetCursorVisibility(false);
    }
}

// A fade of 1 is full volume and 0 is silence. Without an audio engine, or when it gives no update
// to fill in, nothing happens.
void SetMasterFade(float fade)
{
    AudioEngine* audio = GetAudioEngine();
    if (AudioEngine* update = audio ? audio->RequestVolumeUpdate() : nullptr) {
        update->master_fade = fade;
    }
}

} // namespace

// Pass false to leave the menu's pause reason as it is; the GUI and the darkening go either way.
void CloseMenus(bool clear_pause_flag)
{
    if (clear_pause_flag) {
        GetGamePause().ClearFlag(PAUSE_REASON::MENU);
    }
    DestroyMenuGui();
    // Nothing else clears the darkening the menus set every frame.
    SetMenuTint(0.0f);
}

render::PostFx* GetMenuPostFx()
{
    GameWorld* world = GetGameWorld();
    return world ? world->GetPostFx() : nullptr;
}

// The checked cast gives null when the application's configuration is of another type, so callers
// must test the result.
SelkorAppConfig* GetMenuConfig()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? dynamic_cast<SelkorAppConfig*>(platform->GetApplicationConfig()) : nullptr;
}

void SetMenuHost(MenuHostHooks host)
{
    gHost = std::move(host);
}

const MenuHostHooks& GetMenuHost()
{
    return gHost;
}

as::Sprite* GetMenuSpriteRoot()
{
    return gHost.ui_root ? gHost.ui_root() : nullptr;
}

void RequestCursorRefresh()
{
    if (gHost.refresh_cursor) {
        gHost.refresh_cursor();
    }
}

void SetMenuTint(float alpha)
{
    if (render::PostFx* post_fx = GetMenuPostFx()) {
        post_fx->GetParams().ui_overlay_color = {0.0f, 0.0f, 0.0f, alpha};
    }
}

void SetMenuBackdropTint()
{
    SetMenuTint(kBackdropAlpha);
}

// [SECTION] Fade to black

void StartMenuFade(std::function<void()> on_black)
{
    // The first fade wins: a second start neither restarts the darkening nor replaces the stored
    // callback.
    if (gFadeSprite) {
        return;
    }
    if (zoru::IPlatform* platform = zoru::IPlatform::Instance()) {
        platform->SetPlatformFlag(true);
    }
    HideCursor();
    gFadeCallback = std::move(on_black);
    as::Sprite* sprite = as::LoadSprite(kFadeSprite);
    // Exactly one owner takes the sprite, the UI root or the local pointer. gFadeSprite only
    // refers to it.
    if (as::Sprite* root = GetMenuSpriteRoot()) {
        root->AddChild(sprite);
    } else {
        gOwnedFadeSprite.reset(sprite);
    }
    sprite->SetScale(kFadeCover, kFadeCover);
    sprite->SetAlpha(0.0f);
    gFadeSprite = sprite;
}

void UpdateMenuFade()
{
    if (!gFadeSprite) {
        return;
    }
    // Sound and callback go by the opacity before this step. The first call raises it from 0 to
    // about 0.11 with the volume still at 1, and the next sets the volume to about 0.89. The
    // callback waits for the call after the one that reached full black.
    const float old_alpha = gFadeSprite->GetAlpha();
    gFadeSprite->SetAlpha(std::clamp(old_alpha + kFadeStep, 0.0f, 1.0f));
    SetMasterFade(1.0f - old_alpha);
    // The callback stays stored and runs again on every update until EndMenuFade, so it must bear
    // being repeated. Setting a flag or requesting an exit does.
    if (old_alpha >= 1.0f && gFadeCallback) {
        gFadeCallback();
    }
}

void EndMenuFade()
{
    if (!gFadeSprite) {
        return;
    }
    // A sprite under the UI root is detached before it is deleted, so that the root keeps no
    // dangling child. One without a parent is freed by the reset below.
    if (as::DisplayObjectContainer* parent = gFadeSprite->GetParent()) {
        parent->RemoveChild(gFadeSprite);
        delete gFadeSprite;
    }
    gOwnedFadeSprite.reset();
    gFadeSprite = nullptr;
    gFadeCallback = nullptr;
    // The fade has turned the sound down, so a menu that carries on after it needs the volume put
    // back.
    SetMasterFade(1.0f);
}

bool IsMenuFadeRunning()
{
    return gFadeSprite != nullptr;
}

// [SECTION] Session actions

void SaveAndQuitAction()
{
    RequestExit(0, true);
}

void NewGameAction()
{
    RequestExit(kRestartNewGame, true);
}

void NewDailyRunAction()
{
    RequestExit(kRestartDailyRun, true);
}

void GameOverNewGameAction()
{
    RequestExit(kRestartNewGame, true);
}

void ResetSaveAction()
{
    RequestExit(kRestartNewGame, true);
}

void OldSaveNewGameAction()
{
    // Unlike the other new-game actions, this one leaves the simulation's pause setting untouched.
    RequestExit(kRestartNewGame, false);
}

void RestartKeepWorldAction()
{
    RequestExit(kRestartKeepWorld, false);
}

void ResetProgress()
{
    DeleteSaveFiles();
    // The items identified so far and the orbs of this run not yet counted stay.
    for (const char* folder : {"??SAV/persistent/bones", "??SAV/persistent/flags", "??SAV/persistent/orbs"}) {
        PurgeFolderFiles(folder);
    }
    zoru::FileSystem* files = zoru::GetPlatformFileSystem();
    // The platform's file system is preferred, with the global one as the fallback.
    files = files ? files : zoru::GetFileSystemSingleton();
    files->DeleteFile("??STA/_stats.xml", zoru::LOCATION_WORKING_DIR);
    files->DeleteFile("??STA/_stats.vadiriruv", zoru::LOCATION_WORKING_DIR);
    // The run so far becomes the biome baseline: what the run gathers from now on counts afresh.
    GetPlayerStatsRecord().biome_baseline = GetCurrentGameStats();
    // Only the progress counters start again; the all-time totals and records stay with the player, and
    // the exit writes them back to the file just deleted.
    GetGlobalStats().KEY_VALUE_STATS.clear();
    // Counters in memory are cleared as well as the files, since otherwise a later write would
    // bring the old progress back.
    ClearFlagCounters();
}
