#include "game/application/session/loading_screen.h"

#include "game/application/room_wiring/game_gui.h"
#include "game/application/session/death_match.h"
#include "game/application/session/session_hooks.h"
#include "game/application/session/world_loading.h"
#include "game/application/start/intro_movie.h"
#include "game/application/start/logo_splash.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "persistence/magic_numbers.h"
#include "persistence/selkor_app_config.h"
#include "zoru/fileio/file_system.h"
#include "zoru/iplatform.h"

#include <cstdlib>
#include <memory>

namespace {

constexpr const char* kHangHint = "data/ui_gfx/loading_splash/game_hangs.png";

void MoveInput(zoru::DefaultApplication* from, zoru::DefaultApplication* to)
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    if (zoru::Mouse* mouse = platform->GetMouse()) {
        if (from) {
            mouse->RemoveMouseListener(from);
        }
        if (to) {
            mouse->AddMouseListener(to);
        }
    }
    if (zoru::Keyboard* keyboard = platform->GetKeyboard()) {
        if (from) {
            keyboard->RemoveKeyboardListener(from);
        }
        if (to) {
            keyboard->AddKeyboardListener(to);
        }
    }
    if (auto* game = dynamic_cast<DeathMatch*>(from ? from : to)) {
        game->ListenToJoysticks(to != nullptr);
    }
}

} // namespace

LoadingScreen::~LoadingScreen()
{
    delete mHangHint;
}

void LoadingScreen::Init()
{
    zoru::DefaultApplication::Init();
    // The input goes to the loading screen alone until the hand-over.
    MoveInput(mGame, nullptr);
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    delete mHangHint;
    mHangHint = platform->GetGraphics() ? as::LoadSprite(kHangHint) : nullptr;
    if (mHangHint) {
        const as::Vec2 size = mHangHint->GetTextureSize();
        mHangHint->centre_offset = as::Vec2(size.x * 0.5f, size.y * 0.5f);
        mHangHint->SetPosition(platform->GetInternalWidth() * 0.5f, platform->GetInternalHeight() * 0.5f);
    }
    InitLogoSplash();
    mStartTime = platform->GetTime();
    mHangHintShown = false;
}

void LoadingScreen::Update(float dt)
{
    // On its own (the "-t" test application) the screen has nothing to hand over to and stays up once the
    // logos have played, until the window is closed.
    const bool running = UpdateLogoSplash(mGame);
    // The logos play out even when the load is done, unless a developer skips them.
    if (running && !DEBUG_NO_LOGO_SPLASHES) {
        return;
    }
    if (!mGame || mHandedOver || GetLoadStatus() != 0) {
        return;
    }
    HandOver(dt);
}

void LoadingScreen::HandOver(float dt)
{
    mHandedOver = true;
    FinishLoadingIfDone(*mGame);
    MoveInput(nullptr, mGame);
    zoru::IPlatform::Instance()->SetApplication(mGame);
    StartQueuedIntroMovie(zoru::IPlatform::Instance()->GetGraphics());
    mGame->Update(dt);
    zoru::DefaultApplication::Exit();
}

void LoadingScreen::Draw(zoru::IGraphics* graphics)
{
    DrawLogoSplash();
    if (IsLoadHung() && mHangHint) {
        as::DrawSprite(mHangHint, graphics, 0);
        mHangHintShown = true;
    }
}

bool LoadingScreen::IsLoadHung() const
{
    return zoru::IPlatform::Instance()->GetTime() - mStartTime > kLoadHangSeconds;
}

void LoadingScreen::Exit()
{
    zoru::DefaultApplication::Exit();
    if (mGame && !mHandedOver) {
        // A quit before the hand-over (a signal or a closed window while loading): the game gets back
        // the input it gave up at Init, so that its own exit finds its listeners where it left them.
        MoveInput(nullptr, mGame);
        mGame->Exit();
    }
}

void LoadingScreen::OnKeyDown(int key, int /*keycode*/)
{
    if (!mHangHintShown || key != kLoadHangKey || !mGame) {
        return;
    }
    PrepareForSingleThreadedLoading();
    std::_Exit(0);
}

bool ShowLoadingScreen(DeathMatch& game)
{
    // The loading screen of the last load has handed over and is not running now.
    static std::unique_ptr<LoadingScreen> loading_screen;
    if (zoru::IPlatform* platform = zoru::IPlatform::Instance(); platform && platform->GetGraphics()) {
        loading_screen = std::make_unique<LoadingScreen>(&game);
        loading_screen->Init();
        platform->SetApplication(loading_screen.get());
        // The loading screen draws this frame: what the closing screen queued (the release notes' box)
        // would otherwise wait and show over the world in the game's first frame.
        DrawGameGui(nullptr, false);
    }
    return loading_screen != nullptr;
}

void InstallLoadingScreen()
{
    SetLoadingScreenHook(ShowLoadingScreen);
}

void PrepareForSingleThreadedLoading()
{
    if (SelkorAppConfig* config = GetUserConfig()) {
        config->single_threaded_loading = true;
        SaveUserConfig(*config);
    }
    if (zoru::FileSystem* files = zoru::GetPlatformFileSystem()) {
        files->DeleteFile("??SAV/world_state.vadiriruv", zoru::LOCATION_WORKING_DIR);
        files->DeleteFile("??SAV/world/.stream_info", zoru::LOCATION_WORKING_DIR);
    }
}
