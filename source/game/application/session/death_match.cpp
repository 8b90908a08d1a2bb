#include "game/application/session/death_match.h"

#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_manager.h"
#include "component_framework/thread_message_mailbox.h"
#include "components/path_finding/path_finding_records.h"
#include "debug/debug_settings.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/game_pause.h"
#include "game/application/game_state/job_pools.h"
#include "game/application/menus/pause_menu.h"
#include "game/application/room_wiring/debug_ui_install.h"
#include "game/application/room_wiring/game_audio.h"
#include "game/application/room_wiring/game_gui.h"
#include "game/application/room_wiring/script_setup.h"
#include "game/application/saves/autosave.h"
#include "game/application/session/demo_idle.h"
#include "game/application/session/platform_information.h"
#include "game/application/session/relaunch.h"
#include "game/application/session/session_banners.h"
#include "game/application/session/session_hooks.h"
#include "game/application/session/session_seed.h"
#include "game/application/session/startup_screens.h"
#include "game/application/start/intro_movie.h"
#include "game/application/start/start_overlay.h"
#include "game/application/view/render_host.h"
#include "game/application/world/game_world.h"
#include "game/application/world/stream_info.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "game_utils/tween/tween.h"
#include "gameplay_utils/entity_files/entity_binary_files.h"
#include "gameplay_utils/hooks/grid_world_entity_hooks.h"
#include "lua/script_services.h"
#include "persistence/game_stats_files.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "persistence/store_achievements.h"
#include "persistence/translations.h"
#include "persistence/update_check.h"
#include "utils/logger/logger.h"
#include "zoru/fileio/archive_device.h"
#include "zoru/fileio/file_system.h"
#include "zoru/igraphics.h"
#include "zoru/image_file.h"
#include "zoru/iplatform.h"
#include "zoru/joystick.h"

#include <memory>

namespace {

constexpr const char* kCursorImage = "data/ui_gfx/mouse_cursor_big.png";

// The archive device lives as long as the file system that searches it.
std::unique_ptr<zoru::SelkorPakFileDevice> gArchiveDevice;

void InstallArchiveDevice()
{
    zoru::FileSystem* files = zoru::IPlatform::Instance()->GetFileSystem();
    if (gArchiveDevice) {
        return;
    }
    gArchiveDevice = zoru::CreateSelkorPakFileDevice(*files);
    if (!gArchiveDevice) {
        return;
    }
    std::vector<zoru::IFileDevice*> devices = files->GetDevices();
    devices.insert(devices.begin(), gArchiveDevice.get());
    files->SetDevices(devices);
}

void SetUpCursor()
{
    kuvo::CArray2D<std::uint32_t> image;
    if (!zoru::LoadImage(kCursorImage, image, true)) {
        return;
    }
    zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    if (!mouse) {
        return;
    }
    mouse->SetCursor(image.GetData(), image.GetWidth(), image.GetHeight(), image.GetWidth() / 2,
                     image.GetHeight() / 2);
    mouse->HideCursor();
}

// The drawn cursor: half transparent, centred on the mouse, never smoothed. Null when the image is missing.
as::Sprite* CreateCursorSprite(zoru::IGraphics* graphics)
{
    as::Sprite* sprite = as::LoadSprite(kCursorImage);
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

// Whether this start is of a new version (the configuration then stores the build's hash).
bool CheckVersionForReleaseNotes(SelkorAppConfig& config)
{
    const std::string hash = GetUpdateCheck().GetLocalVersionHash();
    const bool new_version =
        config.last_started_game_version_hash.empty() || config.last_started_game_version_hash != hash;
    if (new_version) {
        config.last_started_game_version_hash = hash;
    }
    StartupScreens& screens = GetStartupScreens();
    screens.release_notes = (new_version || screens.release_notes) && !DEBUG_SKIP_THE_START_MESSAGE;
    return new_version;
}

} // namespace

// [SECTION] Construction and initialisation

DeathMatch::DeathMatch()
{
    LogPlatformInformation();
    // The pause asks the application that runs now, which is the loading screen while a world loads.
    SetGameOverQuery([] {
        auto* game = dynamic_cast<DeathMatch*>(zoru::IPlatform::Instance()->GetApplication());
        return game != nullptr && game->HasRunEnded();
    });
}

DeathMatch::~DeathMatch()
{
    ListenToJoysticks(false);
    ListenToEntityEvents(nullptr);
    DestroyDebugUI();
    GetScriptServices().set_camera_free = nullptr;
    delete mCursorSprite;
    RemoveGameGui();
    ForgetStartOverlay();
    delete mUIRoot;
}

void DeathMatch::PrepareForLoad()
{
    mSlots.PrepareForLoad();
    if (mPlayerMarkers.size() < mSlots.GetPlayers().size()) {
        mPlayerMarkers.resize(mSlots.GetPlayers().size(), nullptr);
    }
}

void DeathMatch::ListenToEntityEvents(ZEF::EventManager* events)
{
    if (mEventManager) {
        mEventManager->RemoveListener(this, ZEF::kEventEntityDestroyed);
        mEventManager->RemoveListener(this, ZEF::kEventEntityAboutToBeDestroyed);
        mEventManager->RemoveListener(this, ZEF::kEventEntityReserved);
    }
    mEventManager = events;
    if (mEventManager) {
        mEventManager->AddListener(this, ZEF::kEventEntityDestroyed);
        mEventManager->AddListener(this, ZEF::kEventEntityAboutToBeDestroyed);
        mEventManager->AddListener(this, ZEF::kEventEntityReserved);
    }
}

bool DeathMatch::HandleEvent(const ZEF::EntityEvent& event)
{
    if (event.type != ZEF::kEventEntityDestroyed && event.type != ZEF::kEventEntityAboutToBeDestroyed) {
        return false;
    }
    std::vector<ZEF::Entity*>& players = mSlots.GetPlayers();
    for (size_t i = 0; i < players.size(); ++i) {
        if (!players[i] || players[i] != event.entity) {
            continue;
        }
        if (event.entity->HasTag("HAX_polymorph_death")) {
            logger_error << "HAX_polymorph_death - HAX_POLYMORPH_LOOK = 1\n";
        }
        players[i] = nullptr;
        logger << "HandleEvent - Player Entity Destroyed\n";
        OnPlayerDeath(event.entity, static_cast<int>(i));
        if (const auto& hook = GetSessionHooks().player_death) {
            hook(*this, event.entity, static_cast<int>(i));
        }
    }
    return false;
}

void DeathMatch::Init()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    zoru::IGraphics* graphics = platform->GetGraphics();
    SelkorAppConfig* config = GetUserConfig();
    if (graphics) {
        logger << graphics->GetGLInfo() << "\n";
    }
    InstallArchiveDevice();
    StartStore();
    zoru::DefaultApplication::Init();
    ListenToJoysticks(true);
    if (graphics) {
        const bool smooth =
            config && config->rendering_pixel_art_antialiasing && !config->rendering_low_resolution;
        graphics->SetDefaultTextureFilteringMode(smooth ? zoru::TEXTURE_FILTERING_MODE::LINEAR
                                                        : zoru::TEXTURE_FILTERING_MODE::NEAREST);
        graphics->SetClearBackground(true);
    }
    SetUpCursor();
    mCursorShown = false;
    mCursorRefresh = true;
    mCursorSprite = CreateCursorSprite(graphics);
    RestartDemoIdleCountdown();
    // The path-finding results' mailbox exists before any job that posts to it can run.
    ThreadMessageMailbox<PathFindingResultMessage>::Get();
    logger << "ThreadSafeMessageQueue initialized\n";
    CreateGameJobPools();
    GetTranslations().LoadTranslations();
    if (config) {
        GetTranslations().SelectLanguage(config->language);
    }
    InstallScripting();
    GetScriptServices().set_camera_free = [this](bool is_free) { SetCameraFree(is_free); };
    InitEntitySystem(false, GetSystemUpdatePool());
    InstallReactionEntityConverters();
    InstallEntityBinaryFileReader();
    mEntityManager = GetGlobalEntityManager();
    mSlots.SetEntityManager(mEntityManager);
    GetGameGlobals().InitGame();
    CreateDebugUI();
    ChooseSessionSeed();
    InitGameAudio();
    mUIRoot = new as::Sprite();
    InstallGameGui(mUIRoot);
    InstallMenus({[this] { return GetUIRoot(); }, [this] { RefreshCursorVisibility(); },
                  [this] { return GetDeathPosition().y; }});
    InstallSessionBanners(mSlots);
    const bool new_version = config && CheckVersionForReleaseNotes(*config);
    // A streamed world saved with another component schema: the player is asked whether to start anew.
    if (!IsSameBuildWorld()) {
        GetStartupScreens().old_savegame_prompt = true;
    }
    // The title movie greets the first start.
    if (config && (!config->has_been_started_before || DEBUG_INTRO_PLAY_ALWAYS)) {
        QueueIntroMovie();
    }
    // The user's file learns at once that this version has shown its notes: written only at the
    // program's end, a start that did not end cleanly showed them again at every later start. A first
    // start stays one, in the file too, until its first world has taken the display's size
    // (FinishFirstStartOfProgram writes it then): one that ends before is a first start again.
    if (new_version && IsUserConfigInUse()) {
        SaveUserConfig(*config);
    }
    // A session that did not end cleanly is continued from its autosave, after the notice.
    GetStartupScreens().autosave_prompt = IsAutosaveNoticeDue();
    if (!IsAnyStartupScreenPending() && !GetGameGlobals().load_test_save) {
        StartNewGameWithLoadingScreen();
    }
}

// [SECTION] Starting a game

void DeathMatch::StartNewGameWithLoadingScreen()
{
    const SessionHooks& hooks = GetSessionHooks();
    const bool loading_screen = hooks.show_loading_screen && hooks.show_loading_screen(*this);
    if (hooks.start_new_game) {
        hooks.start_new_game(*this);
    }
    if (!loading_screen) {
        StartQueuedIntroMovie(nullptr);
    }
}
