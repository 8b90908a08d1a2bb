// The game application's frame: the fixed order of its steps, the start-up screens, the demo mode
// and the drawing of the frame and the cursor.
#include "component_framework/system_manager.h"
#include "debug/debug_settings.h"
#include "debug/profiler/debug_overlays.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/player/player_placement.h"
#include "game/application/replay_edit/replay_edit_screen.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/room_wiring/game_gui.h"
#include "game/application/room_wiring/script_setup.h"
#include "game/application/session/death_match.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/scenario_steering.h"
#include "game/application/session/startup_screens.h"
#include "game/application/start/intro_movie.h"
#include "game/application/start/intro_sequence.h"
#include "game/application/start/intro_world.h"
#include "game/application/start/start_overlay.h"
#include "game/application/world/game_world.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/tween/tween.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/store_achievements.h"
#include "utils/random/random_stream.h"
#include "zoru/frame_profiler.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"

#include <array>
#include <string>

namespace {

// The mouse moved within the last 30 frames.
bool IsMouseRecentlyUsed()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::Mouse* mouse = platform->GetMouse();
    // Widened: a mouse that never moved reports the lowest frame number, and the difference overflows int.
    return mouse && int64_t{platform->GetFrameNum()} - mouse->GetLastMoveFrame() < 30;
}

} // namespace

void DeathMatch::UpdateCursorVisibility()
{
    const bool show = IsMouseRecentlyUsed() || !IsAnyGamepadConnected();
    if (show == mCursorShown && !mCursorRefresh) {
        return;
    }
    SelkorAppConfig* config = GetUserConfig();
    zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    if (mouse) {
        mouse->SetCursorVisibility(show && !(config && config->application_rendered_cursor));
    }
    mCursorShown = show;
    mCursorRefresh = false;
}

namespace {

constexpr FrameStep kLeadingSteps[] = {
    FrameStep::StoreCallbacks,    FrameStep::CursorVisibility, FrameStep::TestSaveChooser,
    FrameStep::ReleaseNotes,      FrameStep::AutosavePrompt,   FrameStep::OldSavegamePrompt,
    FrameStep::StartAfterScreens, FrameStep::AudioFadeIn,      FrameStep::StartLogoRelease,
    FrameStep::PathFindingWait,   FrameStep::DemoMode,         FrameStep::CoopAndIntro};
constexpr FrameStep kPausedSteps[] = {FrameStep::PausedDebugUI, FrameStep::PausedMenu,
                                      FrameStep::PausedTunables, FrameStep::PausedStreaming,
                                      FrameStep::PausedSessionEnd};
constexpr FrameStep kGameSteps[] = {FrameStep::GameOverScreen, FrameStep::PathFindingStart,
                                    FrameStep::WaitForChunks,  FrameStep::PlacePlayers,
                                    FrameStep::StartLogoFade,  FrameStep::Tweens,
                                    FrameStep::Camera,         FrameStep::DebugUI,
                                    FrameStep::GlobalsUpdate,  FrameStep::GameWorldUpdate,
                                    FrameStep::UIRootUpdate,   FrameStep::RigidBodyWait,
                                    FrameStep::SystemsUpdate,  FrameStep::Streaming,
                                    FrameStep::Spawning,       FrameStep::GridParticleVertices,
                                    FrameStep::GridEndOfFrame, FrameStep::SessionEndOfFrame};

constexpr int kScreenOpen = 1;

int RunScreen(const std::function<int()>& screen)
{
    return screen ? screen() : 0;
}

} // namespace

void DeathMatch::Update(float dt)
{
    RefreshGuiEnvironment();
    RunFrameSteps(dt);
    StepScenarioSteering({mWorldLoaded, IsIntroSequenceRunning(), IsSimulationPaused(), mSlots.HasRunEnded(),
                          &mSlots.GetPlayers()});
    StepDebugCaptureTool(dt);
    replay_edit::StepReplayEditor(mSlots.HasRunEnded());
    // Paused or not, and whichever step ended the frame.
    UpdateGameAudio(1.0f / 60.0f);
    GetDebugOverlays().Update(IsDebugModeActive());
    EndGuiFrame();
}

void DeathMatch::RunFrameSteps(float dt)
{
    mScreenAnswered = false;
    for (FrameStep step : kLeadingSteps) {
        // The profiler's frame starts after the audio fades and the path-finding wait, so its timeline
        // holds the game's own work; a frame a modal screen ended above keeps the last frame's records.
        if (step == FrameStep::DemoMode) {
            GetFrameProfiler().BeginFrame();
        }
        if (RunFrameStep(step, dt)) {
            return;
        }
    }
    if (IsSimulationPaused() && zoru::IPlatform::Instance()->GetFrameNum() > 0) {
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

// Each step of the frame draws from a stream of its own (the systems, inside theirs, from their own).
static kuvo::RandomStream* FrameStepRandomStream(FrameStep step)
{
    static std::array<kuvo::RandomStream*, static_cast<size_t>(FrameStep::Count)> streams{};
    kuvo::RandomStream*& stream = streams[static_cast<size_t>(step)];
    if (stream == nullptr) {
        stream = kuvo::RandomStreamNamed(std::string("frame step ") + FrameStepName(step));
    }
    return stream;
}

bool DeathMatch::RunFrameStep(FrameStep step, float dt)
{
    kuvo::ScopedRandomStream stream(FrameStepRandomStream(step));
    switch (step) {
    case FrameStep::StoreCallbacks:
        RunStoreCallbacks();
        RunFrameStepHook(step, dt);
        return false;
    case FrameStep::AudioFadeIn:
        StepGameStartFade(dt);
        return false;
    // The black screen is the world load's: without a loading screen in front the load makes it on its
    // own thread while these frames run.
    case FrameStep::StartLogoRelease:
        if (mWorldLoaded) {
            StepStartOverlayRelease();
        }
        return false;
    case FrameStep::StartLogoFade:
        if (mWorldLoaded) {
            StepStartOverlayFade(IsIntroSequenceRunning(), ArePlayersPlaced());
        }
        return false;
    case FrameStep::CursorVisibility:
        UpdateCursorVisibility();
        return false;
    case FrameStep::TestSaveChooser:
    case FrameStep::ReleaseNotes:
    case FrameStep::AutosavePrompt:
    case FrameStep::OldSavegamePrompt:
    case FrameStep::StartAfterScreens:
        return RunScreenStep(step);
    case FrameStep::DemoMode:
        StepDemoMode();
        return false;
    case FrameStep::CoopAndIntro:
        RunFrameStepHook(step, dt);
        IntroFrameStep(dt);
        return false;
    case FrameStep::PausedTunables:
        // No game frame runs while paused: the files are polled by the platform's frame time.
        GetMagicNumbersImpl().Update(dt);
        return false;
    case FrameStep::Tweens:
        UpdateAllTweens(dt);
        return false;
    case FrameStep::GlobalsUpdate:
        GetGameGlobals().Update(mWorldLoaded);
        RefreshGuiEnvironment();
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
        if (mWorldLoaded) {
            UpdateCamera();
        }
        RunFrameStepHook(step, dt);
        return false;
    case FrameStep::Spawning:
        StepSpawning();
        RunFrameStepHook(step, dt);
        return false;
    case FrameStep::GridParticleVertices:
        if (GameWorld* world = GetGameWorld(); mWorldLoaded && world) {
            world->PrepareParticleVertices();
        }
        return false;
    case FrameStep::GameOverScreen:
        if (mSlots.HasRunEnded()) {
            RunFrameStepHook(step, dt);
        }
        return false;
    default:
        RunFrameStepHook(step, dt);
        return false;
    }
}

// The test-save chooser first, then the release notes, then the autosave notice, then the
// old-savegame prompt, then the game behind the loading screen, started once; a screen still open
// ends the frame.
bool DeathMatch::RunScreenStep(FrameStep step)
{
    StartupScreens& screens = GetStartupScreens();
    switch (step) {
    case FrameStep::TestSaveChooser:
        if (!GetGameGlobals().load_test_save) {
            return false;
        }
        // With release notes or the old-savegame prompt still to come, they start the game once they
        // are answered: starting here too would load the world twice.
        if (RunScreen(GetGameScreenHooks().test_save_chooser) != kScreenOpen &&
            !IsAnyStartupScreenPending()) {
            StartNewGameWithLoadingScreen();
        }
        return true;
    case FrameStep::ReleaseNotes:
        if (!screens.release_notes) {
            return false;
        }
        if (RunScreen(GetGameScreenHooks().release_notes) == kScreenOpen) {
            return true;
        }
        screens.release_notes = false;
        mScreenAnswered = true;
        return false;
    case FrameStep::AutosavePrompt:
        if (!screens.autosave_prompt) {
            return false;
        }
        if (RunScreen(GetGameScreenHooks().autosave_prompt) == kScreenOpen) {
            return true;
        }
        screens.autosave_prompt = false;
        mScreenAnswered = true;
        return false;
    case FrameStep::OldSavegamePrompt:
        if (!screens.old_savegame_prompt) {
            return false;
        }
        if (RunScreen(GetGameScreenHooks().old_savegame_prompt) == kScreenOpen) {
            return true;
        }
        screens.answered_old_savegame_prompts += 1;
        screens.old_savegame_prompt = false;
        mScreenAnswered = true;
        return false;
    default:
        if (!mScreenAnswered) {
            return false;
        }
        StartNewGameWithLoadingScreen();
        return true;
    }
}

// Demo mode: an idle player is warned and, at the end of the countdown, the game restarts clean.
void DeathMatch::StepDemoMode()
{
    if (!DEBUG_DEMO_MODE) {
        return;
    }
    const int idle_left = CountDownDemoIdle();
    // The warning shows down to the frame of the reset itself.
    if (idle_left >= 0 && idle_left <= DEBUG_DEMO_MODE_RESET_WARNING_TIME_FRAMES) {
        RunFrameStepHook(FrameStep::DemoMode, 0.0f);
    }
    if (idle_left == 0) {
        DEBUG_PAUSE_SIMULATION = false;
        GetGameGlobals().restart_mode = 3;
        zoru::IPlatform::Instance()->Exit();
    }
}

void DeathMatch::Draw(zoru::IGraphics* graphics)
{
    if (!graphics) {
        return;
    }
    // The world first, every frame (the black screen of a fresh load covers it until the player is in);
    // the menus, then the game log and the mouse-over text over them.
    GameWorld* world = GetGameWorld();
    if (mWorldLoaded && world) {
        world->Draw(graphics, mSlots.GetPlayers());
    }
    StepIntroMovie();
    // The intro shows the world alone; its pause menu still draws. What the interface queued meanwhile
    // is dropped: kept, a whole intro of it would show at once in the frame the controls are handed over.
    DrawGameGui(graphics, !IsIntroSequenceRunning() || IsSimulationPaused());
    // The black screen of a fresh load is the UI root's last child: it covers the interface too.
    if (mUIRoot) {
        as::DrawSprite(mUIRoot, graphics, 0);
    }
    // The debug layer inside it draws the profiler's bars and viewers, under the queued debug texts.
    DrawDebugUI(graphics);
    DrawCursor(graphics);
}

void DeathMatch::DrawCursor(zoru::IGraphics* graphics)
{
    SelkorAppConfig* config = GetUserConfig();
    if (!mCursorSprite || GetDebugSettings()->mGuiDisabled || !config ||
        !config->application_rendered_cursor) {
        return;
    }
    if (IsAnyGamepadConnected() && !IsMouseRecentlyUsed()) {
        return;
    }
    const zoru::MousePos mouse = zoru::IPlatform::Instance()->GetMouse()->GetMousePos();
    mCursorSprite->SetPosition(mouse.x, mouse.y);
    as::DrawSprite(mCursorSprite, graphics, 0);
}

void DeathMatch::StepSpawning()
{
    if (!mWorldLoaded || !IsSpawningAllowedByIntro()) {
        return;
    }
    const bool had_players = CountLivingPlayers() > 0;
    mSlots.StepSpawnRequests();
    mSlots.StepJoinRequest();
    // The camera step of this frame ran before the spawn: without this the frame would be drawn away
    // from the new player and the camera would snap to it later.
    if (!had_players && CountLivingPlayers() > 0 && !IsIntroSequenceRunning()) {
        PlaceCameraOnPlayers();
    }
}
