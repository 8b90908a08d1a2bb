/*
 * Runs the application from start-up through frames, input and drawing to exit. Init builds the
 * services in dependency order and either starts a game or leaves that to the start-up screens.
 * Update walks tables of frame steps: the leading ones run first and may end the frame, then
 * either the paused or the game steps follow. Steps not handled here go to RunFrameStepHook, while
 * screens, player death and new games are reached through hooks stored in file-level variables.
 * Entity events empty the player slots, and Exit saves and tears down in a fixed order before a
 * possible relaunch.
 */
#include "game/application/death_match.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_manager.h"
#include "debug/debug_settings.h"
#include "game/application/game_audio.h"
#include "game/application/game_globals.h"
#include "game/application/game_world.h"
#include "game/application/job_pools.h"
#include "game/application/relaunch.h"
#include "game/application/script_setup.h"
#include "game/application/world_loading.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/entity_binary_files.h"
#include "gameplay_utils/grid_world_entity_hooks.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/translations.h"
#include "persistence/update_check.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/archive_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

#include <fstream>
#include <memory>
#include <sys/utsname.h>
#include <thread>

namespace {

constexpr int kEscapeScancode = 41;
// Escape does nothing in the first frames, so a key held at start-up opens no menu.
constexpr int kFirstEscapeFrame = 11;
// A single bit of the pause state, tested with &, so it is recognised even when other bits are set
// too.
constexpr int32_t kPauseReplayEditor = 16;
constexpr const char* kCursorImage = "data/ui_gfx/mouse_cursor_big.png";

bool gReleaseNotesPending = false;
// True while the current pause was opened by a lost window focus, so that regaining the focus
// closes only that one.
bool gFocusPaused = false;
// Frames left before demo mode restarts the game; a key press refills it.
int gDemoIdleCountdown = 0;
GameScreenHooks gScreenHooks;
std::function<void(DeathMatch&, ZEF::Entity*, int)> gPlayerDeathHook;
bool gOldSavegamePromptPending = false;
std::function<void(DeathMatch&)> gStartNewGameHook;
// The archive device lives as long as the file system that searches it.
std::unique_ptr<zoru::SelkorPakFileDevice> gArchiveDevice;

// Null when the application config is absent or of another type, so callers test the result.
SelkorAppConfig* GetConfig()
{
    return dynamic_cast<SelkorAppConfig*>(zoru::IPlatform::Instance()->GetApplicationConfig());
}

void InstallArchiveDevice()
{
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    // A second call changes nothing, so the device is not listed twice.
    if (gArchiveDevice) {
        return;
    }
    gArchiveDevice = zoru::CreateSelkorPakFileDevice(*files);
    if (!gArchiveDevice) {
        return;
    }
    std::vector<zoru::IFileDevice*> devices = files->GetDevices();
    // The archive goes to the head of the list, ahead of the devices already there. The list gets
    // a plain pointer; gArchiveDevice keeps the ownership.
    devices.insert(devices.begin(), gArchiveDevice.get());
    files->SetDevices(devices);
}

void SetUpCursor()
{
    kuvo::CArray2D<std::uint32_t> image;
    // Without the image the function leaves before HideCursor, so the system cursor is not hidden
    // here.
    if (!zoru::LoadImage(kCursorImage, image, true)) {
        return;
    }
    zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    if (!mouse) {
        return;
    }
    // The hot spot is the middle of the image, matching the centred sprite that CreateCursorSprite
    // makes: a 32 × 32 image points with (16, 16).
    mouse->SetCursor(image.GetData(), image.GetWidth(), image.GetHeight(), image.GetWidth() / 2,
                     image.GetHeight() / 2);
    mouse->HideCursor();
}

// The drawn cursor: half transparent, centred on the mouse, never smoothed. Null when the image is missing.
as::Sprite* CreateCursorSprite(zoru::IGraphics* graphics)
{
    as::Sprite* sprite = as::LoadSprite(kCursorImage);
    // A sprite object comes back even when its image failed to load, so the texture is what tells
    // success, and the empty sprite must be deleted here.
    if (!sprite->texture) {
        delete sprite;
        return nullptr;
    }
    sprite->centre_offset = sprite->GetTextureSize() * 0.5f;
    sprite->SetAlpha(0.5f);
    if (graphics) {
        graphics->SetTextureFilteringMode(sprite->texture, zoru::TEXTURE_FILTERING_MODE::NEAREST);
    }
    return sprite;
}

bool IsGamepadConnected()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    for (int i = 0; i < platform->GetJoystickCount(); ++i) {
        zoru::Joystick* joystick = platform->GetJoystick(i);
        if (joystick && joystick->GetConnected()) {
            return true;
        }
    }
    return false;
}

// After a move at frame 100 this holds up to and including frame 129. It is false without a mouse.
bool IsMouseRecentlyUsed()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform->GetMouse();
    // Widened: a mouse that never moved reports the lowest frame number, and the difference overflows int.
    return mouse && int64_t{platform->GetFrameNum()} - mouse->GetLastMoveFrame() < 30;
}

void CheckVersionForReleaseNotes(SelkorAppConfig& config)
{
    const std::string hash = GetUpdateCheck().GetLocalVersionHash();
    // An empty stored hash means no start was recorded yet and counts as a new version.
    const bool new_version =
        config.last_started_game_version_hash.empty() || config.last_started_game_version_hash != hash;
    // The hash is recorded even when the notes are then skipped, so that version does not count as
    // new again.
    if (new_version) {
        config.last_started_game_version_hash = hash;
    }
    // A request already made through SetStartupScreensPending is kept for an unchanged version,
    // but DEBUG_SKIP_THE_START_MESSAGE overrides both reasons.
    gReleaseNotesPending = (new_version || gReleaseNotesPending) && !DEBUG_SKIP_THE_START_MESSAGE;
}

} // namespace

// [SECTION] Construction and initialisation

DeathMatch::DeathMatch()
{
    LogPlatformInformation();
}

// The listener is removed first, so the event manager keeps no pointer to an object being
// destroyed. Both sprites are owned here and may be null.
DeathMatch::~DeathMatch()
{
    ListenToEntityEvents(nullptr);
    delete mCursorSprite;
    delete mUIRoot;
}

// Moves the registration from the current manager to the given one; null only detaches. The old
// manager must still exist at the call, and passing the same one again does not register twice.
void DeathMatch::ListenToEntityEvents(ZEF::EventManager* events)
{
    if (mEventManager) {
        mEventManager->RemoveListener(this, ZEF::kEventEntityDestroyed);
        mEventManager->RemoveListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
    mEventManager = events;
    if (mEventManager) {
        mEventManager->AddListener(this, ZEF::kEventEntityDestroyed);
        mEventManager->AddListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

// Returns false in every case, including for a player's death. Both event types are accepted:
// whichever comes first empties the slot, so a second event for the same entity finds no match and
// the death hook is not run again.
bool DeathMatch::HandleEvent(const ZEF::EntityEvent& event)
{
    if (event.type != ZEF::kEventEntityDestroyed && event.type != ZEF::kEventEntityAboutToBeDestroyed) {
        return false;
    }
    for (size_t i = 0; i < mPlayers.size(); ++i) {
        if (!mPlayers[i] || mPlayers[i] != event.entity) {
            continue;
        }
        if (event.entity->HasTag("HAX_polymorph_death")) {
            logger_error << "HAX_polymorph_death - HAX_POLYMORPH_LOOK = 1\n";
        }
        // The slot is emptied, not erased, so the other players keep their indices; it happens
        // before the hook, which therefore already sees the player gone.
        mPlayers[i] = nullptr;
        logger << "HandleEvent - Player Entity Destroyed\n";
        if (gPlayerDeathHook) {
            gPlayerDeathHook(*this, event.entity, static_cast<int>(i));
        }
    }
    return false;
}

// The order carries dependencies: the job pools exist before the entity system receives one of
// them, and the entity system exists before its event and entity managers are fetched. Graphics
// and config may each be null and are tested at every use.
void DeathMatch::Init()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform->GetGraphics();
    SelkorAppConfig* config = GetConfig();
    if (graphics) {
        logger << graphics->GetGLInfo() << "\n";
    }
    InstallArchiveDevice();
    zoru::DefaultApplication::Init();
    if (graphics) {
        // Smoothing needs the antialiasing option and full resolution; low-resolution rendering
        // always gets nearest filtering. The cursor sprite is created later and sets nearest for
        // its own texture regardless.
        const bool smooth =
            config && config->rendering_pixel_art_antialiasing && !config->rendering_low_resolution;
        graphics->SetDefaultTextureFilteringMode(smooth ? zoru::TEXTURE_FILTERING_MODE::LINEAR
                                                        : zoru::TEXTURE_FILTERING_MODE::NEAREST);
        graphics->SetClearBackground(true);
    }
    SetUpCursor();
    // These two values make the first UpdateCursorVisibility call apply its result even if it
    // equals the stored state.
    mCursorShown = false;
    mCursorRefresh = true;
    mCursorSprite = CreateCursorSprite(graphics);
    gDemoIdleCountdown = DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES;
    CreateGameJobPools();
    GetTranslations().LoadTranslations();
    if (config) {
        GetTranslations().SelectLanguage(config->language);
    }
    InstallScripting();
    InitEntitySystem(false, GetSystemUpdatePool());
    InstallReactionEntityConverters();
    InstallEntityBinaryFileReader();
    ListenToEntityEvents(GetGlobalEventManager());
    mEntityManager = GetGlobalEntityManager();
    GetGameGlobals().InitGame();
    InitGameAudio();
    mUIRoot = new as::Sprite();
    if (config) {
        CheckVersionForReleaseNotes(*config);
    }
    // Starts at once only when no start-up screen is waiting; otherwise RunScreenStep starts the
    // game after the screens are answered.
    if (!gReleaseNotesPending && !gOldSavegamePromptPending && !GetGameGlobals().load_test_save) {
        StartNewGameWithLoadingScreen(*this);
    }
}

// [SECTION] Frame

void DeathMatch::UpdateCursorVisibility()
{
    // The cursor is hidden only when a gamepad is connected and the mouse has rested for 30
    // frames.
    const bool show = IsMouseRecentlyUsed() || !IsGamepadConnected();
    if (show == mCursorShown && !mCursorRefresh) {
        return;
    }
    SelkorAppConfig* config = GetConfig();
    zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    if (mouse) {
        // The system cursor stays hidden while the application draws its own. A change of that
        // option alone is not noticed here: it needs mCursorRefresh or a change of visibility.
        mouse->SetCursorVisibility(show && !(config && config->application_rendered_cursor));
    }
    mCursorShown = show;
    mCursorRefresh = false;
}

namespace {

// These run every frame before the pause is looked at, so the start-up screens and demo mode also
// work in a paused game. The order in the three tables is the order of execution.
constexpr FrameStep kLeadingSteps[] = {
    FrameStep::StoreCallbacks, FrameStep::CursorVisibility,  FrameStep::TestSaveChooser,
    FrameStep::ReleaseNotes,   FrameStep::OldSavegamePrompt, FrameStep::StartAfterScreens,
    FrameStep::AudioFadeIn,    FrameStep::StartLogoRelease,  FrameStep::PathFindingWait,
    FrameStep::DemoMode,       FrameStep::CoopAndIntro};
constexpr FrameStep kPausedSteps[] = {FrameStep::PausedDebugUI, FrameStep::PausedMenu,
                                      FrameStep::PausedTunables, FrameStep::PausedStreaming,
                                      FrameStep::PausedSessionEnd};
constexpr FrameStep kGameSteps[] = {
    FrameStep::GameOverScreen,  FrameStep::PathFindingStart, FrameStep::WaitForChunks,
    FrameStep::PlacePlayers,    FrameStep::StartLogoFade,    FrameStep::Tweens,
    FrameStep::Camera,          FrameStep::DebugUI,          FrameStep::GlobalsUpdate,
    FrameStep::GameWorldUpdate, FrameStep::UIRootUpdate,     FrameStep::SystemsUpdate,
    FrameStep::Streaming,       FrameStep::Spawning,         FrameStep::GridParticleVertices,
    FrameStep::GridEndOfFrame,  FrameStep::SessionEndOfFrame};

// Any other result from a screen hook means it was answered or closed. RunScreen returns 0 for an
// unset hook, so a missing screen counts as answered and does not block the start.
constexpr int kScreenOpen = 1;
int gAnsweredOldSavegamePrompts = 0;

int RunScreen(const std::function<int()>& screen)
{
    return screen ? screen() : 0;
}

} // namespace

void DeathMatch::Update(float dt)
{
    // RunFrameSteps is a separate method so that its early returns cannot skip the audio update
    // below, which advances by a fixed sixtieth of a second and not by dt.
    RunFrameSteps(dt);
    // Paused or not, and whichever step ended the frame.
    UpdateGameAudio(1.0f / 60.0f);
}

void DeathMatch::RunFrameSteps(float dt)
{
    // Valid for one frame only: a screen step sets it and StartAfterScreens reads it later in the
    // same pass.
    mScreenAnswered = false;
    for (FrameStep step : kLeadingSteps) {
        if (RunFrameStep(step, dt)) {
            return;
        }
    }
    // Frame 0 takes the game steps even when the simulation is paused.
    if (IsSimulationPaused() && zoru::IPlatform::Instance()->GetFrameNum() > 0) {
        // Results are ignored here, so a paused step cannot keep the following ones from running.
        for (FrameStep step : kPausedSteps) {
            RunFrameStep(step, dt);
        }
        return;
    }
    for (FrameStep step : kGameSteps) {
        if (RunFrameStep(step, dt)) {
            return;
        }
    }
}

// Returns true when the frame must end after this step; of the cases here only the screen steps
// can do so. Steps without a case of their own consist solely of their hook.
bool DeathMatch::RunFrameStep(FrameStep step, float dt)
{
    switch (step) {
    case FrameStep::CursorVisibility:
        UpdateCursorVisibility();
        return false;
    case FrameStep::TestSaveChooser:
    case FrameStep::ReleaseNotes:
    case FrameStep::OldSavegamePrompt:
    case FrameStep::StartAfterScreens:
        return RunScreenStep(step);
    case FrameStep::DemoMode:
        StepDemoMode();
        return false;
    case FrameStep::PausedTunables:
        GetMagicNumbersImpl().Update(1.0f / 60.0f);
        return false;
    case FrameStep::Tweens:
        UpdateAllTweens(dt);
        return false;
    case FrameStep::GlobalsUpdate:
        // The globals are told whether the world is loaded, while the frame scripts run in either
        // case.
        GetGameGlobals().Update(mWorldLoaded);
        RunFrameScripts();
        return false;
    case FrameStep::UIRootUpdate:
        if (mUIRoot) {
            mUIRoot->Update(dt);
        }
        return false;
    case FrameStep::SystemsUpdate:
        if (mWorldLoaded) {
            ZEF::SystemManager::Get().UpdateSystems(dt);
        }
        return false;
    case FrameStep::Camera:
        // The camera moves only in a loaded world, but the step's hook runs regardless.
        if (mWorldLoaded) {
            UpdateCamera();
        }
        RunFrameStepHook(step, dt);
        return false;
    case FrameStep::Spawning:
        StepSpawning();
        RunFrameStepHook(step, dt);
        return false;
    case FrameStep::GameOverScreen:
        if (mRunEnded) {
            RunFrameStepHook(step, dt);
        }
        return false;
    default:
        RunFrameStepHook(step, dt);
        return false;
    }
}

// Release notes first, then the old-savegame prompt, then the game behind the loading screen; a
// screen still open ends the frame.
bool DeathMatch::RunScreenStep(FrameStep step)
{
    switch (step) {
    case FrameStep::TestSaveChooser:
        // While load_test_save is set this step ends the frame both with the chooser open and on
        // the frame its answer starts the game.
        if (!GetGameGlobals().load_test_save) {
            return false;
        }
        if (RunScreen(gScreenHooks.test_save_chooser) != kScreenOpen) {
            StartNewGameWithLoadingScreen(*this);
        }
        return true;
    case FrameStep::ReleaseNotes:
        if (!gReleaseNotesPending) {
            return false;
        }
        if (RunScreen(gScreenHooks.release_notes) == kScreenOpen) {
            return true;
        }
        // Returning false lets the following steps run in the same frame: a pending old-savegame
        // prompt opens at once, or StartAfterScreens starts the game. If the prompt stays open the
        // flag is lost with the frame, but the prompt's own answer sets it again.
        gReleaseNotesPending = false;
        mScreenAnswered = true;
        return false;
    case FrameStep::OldSavegamePrompt:
        if (!gOldSavegamePromptPending) {
            return false;
        }
        if (RunScreen(gScreenHooks.old_savegame_prompt) == kScreenOpen) {
            return true;
        }
        gAnsweredOldSavegamePrompts += 1;
        gOldSavegamePromptPending = false;
        mScreenAnswered = true;
        return false;
    default:
        if (!mScreenAnswered) {
            return false;
        }
        StartNewGameWithLoadingScreen(*this);
        return true;
    }
}

// Demo mode: an idle player is warned and, at the end of the countdown, the game restarts clean.
void DeathMatch::StepDemoMode()
{
    if (!DEBUG_DEMO_MODE) {
        return;
    }
    // With a timeout of 600 and a warning time of 100, the hook runs on the frames where the count
    // is 100 down to 1, and the restart comes at 0.
    gDemoIdleCountdown -= 1;
    if (gDemoIdleCountdown > 0 && gDemoIdleCountdown <= DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES) {
        RunFrameStepHook(FrameStep::DemoMode, 0.0f);
    }
    // Tested for equality, so the restart is asked for once; the count then goes on below zero
    // without effect until a key refills it.
    if (gDemoIdleCountdown == 0) {
        DEBUG_PAUSE_SIMULATION = false;
        // Exit reads this mode after the shutdown and turns it into the arguments of the relaunch.
        GetGameGlobals().restart_mode = 3;
        zoru::IPlatform::Instance()->Exit();
    }
}

int GetAnsweredOldSavegamePrompts()
{
    return gAnsweredOldSavegamePrompts;
}

// Overwrites both flags. Called before Init, it keeps Init from starting the game directly; while
// either is set, Escape is ignored.
void SetStartupScreensPending(bool release_notes, bool old_savegame_prompt)
{
    gReleaseNotesPending = release_notes;
    gOldSavegamePromptPending = old_savegame_prompt;
}

void DeathMatch::Draw(zoru::IGraphics* graphics)
{
    if (!graphics) {
        return;
    }
    // The world first; menus and the interface go over it.
    GameWorld* world = GetGameWorld();
    if (IsWorldDrawn() && world) {
        world->Draw(graphics, mPlayers);
    }
    if (mUIRoot) {
        as::DrawSprite(mUIRoot, graphics, 0);
    }
    // Drawn last so that the cursor lies over the interface.
    DrawCursor(graphics);
}

void DeathMatch::DrawCursor(zoru::IGraphics* graphics)
{
    SelkorAppConfig* config = GetConfig();
    if (!mCursorSprite || GetDebugSettings()->mGuiDisabled || !config ||
        !config->application_rendered_cursor) {
        return;
    }
    // The same rule as in UpdateCursorVisibility, turned round, so the drawn and the system cursor
    // disappear under the same condition.
    if (IsGamepadConnected() && !IsMouseRecentlyUsed()) {
        return;
    }
    const zoru::MousePos mouse = zoru::IPlatform::Instance()->GetMouse()->GetMousePos();
    mCursorSprite->SetPosition(mouse.x, mouse.y);
    as::DrawSprite(mCursorSprite, graphics, 0);
}

// [SECTION] Input

namespace {

void MenuBack()
{
    if (gScreenHooks.menu_back) {
        gScreenHooks.menu_back();
    }
}

} // namespace

void DeathMatch::OnKeyDown(int key, int keycode)
{
    // Comes before the filter below, so any key counts as activity in demo mode, not just Escape.
    gDemoIdleCountdown = DEBUG_DEMO_MODE_RESET_TIMEOUT_FRAMES;
    if (key != kEscapeScancode || gReleaseNotesPending || gOldSavegamePromptPending) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (ESC_QUITS_GAME) {
        platform->Exit();
        return;
    }
    // The pause state can be null, in which case the replay editor counts as closed.
    const int32_t* pause = GetGameGlobals().pause_state;
    const bool editor_open = pause && (*pause & kPauseReplayEditor) != 0;
    const bool inventory_open = gScreenHooks.inventory_open && gScreenHooks.inventory_open();
    // An open replay editor takes Escape unconditionally. Otherwise an open inventory blocks the
    // menu, as do frames 0 to 10.
    if (editor_open || (!inventory_open && platform->GetFrameNum() >= kFirstEscapeFrame)) {
        MenuBack();
    }
}

// On a loss of focus in a running game, focused and gFocusPaused are both false and the game is
// not paused, so the menu opens and the flag becomes true. On return all three are true, so the
// menu closes and the flag is cleared. If the player had already paused, the loss changes nothing,
// and the return then stops at the first test, leaving that pause open.
void DeathMatch::OnWindowFocusChanged(bool focused)
{
    if (DEBUG_NO_PAUSE_ON_WINDOW_FOCUS_LOST || !mWorldLoaded || focused != gFocusPaused ||
        !GetGameGlobals().pause_state) {
        return;
    }
    if (IsGamePaused() == gFocusPaused) {
        MenuBack();
        gFocusPaused = !focused;
    }
}

// [SECTION] Exit

void DeathMatch::Exit()
{
    GameGlobals& globals = GetGameGlobals();
    globals.OnExit();
    // The device stops before anything its callback renders goes.
    ShutdownGameAudio();
    if (!mWorldLoaded) {
        // A load still running finishes on its pool, and no worker is left when the program's
        // statics (the platform among them) are destroyed.
        StopGameJobPools();
        zoru::DefaultApplication::Exit();
        return;
    }
    // Statistics and world are saved while the world still exists; only then do the workers stop
    // and the world get released.
    SaveGameStats();
    SaveWorldAtExit(*this);
    StopGameJobPools();
    ReleaseLoadedWorld();
    zoru::DefaultApplication::Exit();
    // Mode 0 is a plain exit without a relaunch.
    if (globals.restart_mode == 0) {
        return;
    }
    if (globals.restart_mode == 4) {
        logger << "Doing daily run!\n";
    }
    SetPendingRelaunch(RestartArguments(globals.restart_mode));
}

// [SECTION] Hooks and platform information

bool IsAnyGamepadConnected()
{
    // Makes the file-local test available to other parts of the program.
    return IsGamepadConnected();
}

void SetStartNewGameHook(std::function<void(DeathMatch&)> hook)
{
    gStartNewGameHook = std::move(hook);
}

void SetPlayerDeathHook(std::function<void(DeathMatch&, ZEF::Entity*, int)> hook)
{
    gPlayerDeathHook = std::move(hook);
}

void SetGameScreenHooks(GameScreenHooks hooks)
{
    gScreenHooks = std::move(hooks);
}

// Does nothing until a hook is set, so SetStartNewGameHook must be called before Init for a direct
// start to take effect.
void StartNewGameWithLoadingScreen(DeathMatch& application)
{
    if (gStartNewGameHook) {
        gStartNewGameHook(application);
    }
}

void LogPlatformInformation()
{
    utsname name{};
    if (uname(&name) == 0) {
        logger << "Operating system: " << name.sysname << " " << name.release << " - build: " << name.version
               << "\n";
    }
    // The standard library may report 0 here when the number is unknown.
    logger << "Number of processors: " << std::thread::hardware_concurrency() << "\n";
    std::ifstream cpuinfo("/proc/cpuinfo");
    // If the file cannot be opened the first read fails and nothing is logged.
    for (std::string line; std::getline(cpuinfo, line);) {
        // Searching backwards from position 0 can match only at the start of the line. The file
        // repeats its entries per processor, so the first match is enough.
        if (line.rfind("flags", 0) == 0) {
            logger << "CPU " << line << "\n";
            break;
        }
    }
}
