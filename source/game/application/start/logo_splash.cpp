/*
 * Runs the loading splash in three phases, maker logo, title and finished, over one shared state
 * with a single timer. InitLogoSplash picks the first phase, starts a tune and loads the pictures;
 * each update then moves the timer by a fixed step, and each draw turns the timer into an opacity.
 * The title phase can hold the timer at its brightest point during a load, then lets title and
 * tune fade out together and releases both.
 */
#include "game/application/start/logo_splash.h"

#include "audio/audio_engine.h"
#include "game/application/game_state/game_globals.h"
#include "game/application/game_state/load_status.h"
#include "game_utils/actionscript/sprite.h"
#include "game_utils/actionscript/sprite_loader.h"
#include "persistence/magic_numbers.h"
#include "zoru/igraphics.h"
#include "zoru/iplatform.h"
#include "zoru/itexture.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace {

constexpr const char* kMakerLogo = "data/ui_gfx/loading_splash/varringames_logo.png";
constexpr const char* kAnimatedTitle = "data/ui_gfx/loading_splash/tolvek_logo_v3_anim_01.xml";
constexpr const char* kMusicBank = "data/audio/Desktop/music.snd";
constexpr float kPi = 3.14159265f;

struct LogoSplash
{
    LogoSplashPhase phase = LogoSplashPhase::MakerLogo;
    float timer = 0.0f;
    zoru::IGraphics* graphics = nullptr;
    // Both drawn in the internal resolution, as the interface is.
    as::Sprite* maker_logo = nullptr;
    as::Sprite* animated_title = nullptr;
    int32_t music = -1;
};

LogoSplash& Splash()
{
    static LogoSplash splash;
    return splash;
}

// A splash picture centred on the screen at the scale, its texture filtered as asked; null when it does
// not load.
as::Sprite* LoadCentredSprite(const LogoSplash& splash, const std::string& path, float scale,
                              zoru::TEXTURE_FILTERING_MODE filtering)
{
    // Without graphics (tools, tests) nothing is drawn, so nothing is loaded.
    if (!splash.graphics) {
        return nullptr;
    }
    as::Sprite* sprite = as::LoadSprite(path);
    if (!sprite || !sprite->texture) {
        delete sprite;
        return nullptr;
    }
    if (splash.graphics) {
        splash.graphics->SetTextureFilteringMode(sprite->texture, filtering);
    }
    // A bare picture gets half its texture size as the centre here; the XML title keeps the offset
    // it was loaded with.
    if (path.size() > 4 && path.compare(path.size() - 4, 4, ".png") == 0) {
        sprite->centre_offset = sprite->GetTextureSize() * 0.5f;
    }
    const zoru::IPlatform* platform = zoru::IPlatform::Instance();
    sprite->SetScale(scale, scale);
    sprite->SetPosition(platform->GetInternalWidth() * 0.5f, platform->GetInternalHeight() * 0.5f);
    return sprite;
}

void LoadLogos(LogoSplash& splash)
{
    const zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const zoru::GraphicsVec2 window =
        splash.graphics ? splash.graphics->GetWindowSize() : zoru::GraphicsVec2();
    // A small window blends the half-size logo; a large one keeps its pixels.
    const bool small = window.x <= 1920.0f || window.y <= 1080.0f;
    delete splash.maker_logo;
    splash.maker_logo = LoadCentredSprite(splash, kMakerLogo, 0.5f,
                                          small ? zoru::TEXTURE_FILTERING_MODE::LINEAR
                                                : zoru::TEXTURE_FILTERING_MODE::NEAREST);
    // Whole steps only, so the pixels stay square; a screen under 320 wide draws nothing.
    const float scale = std::floor(platform->GetInternalWidth() / 320.0f);
    delete splash.animated_title;
    splash.animated_title =
        LoadCentredSprite(splash, kAnimatedTitle, scale, zoru::TEXTURE_FILTERING_MODE::NEAREST);
}

void PlayLoadingTune(LogoSplash& splash, unsigned int seed)
{
    AudioEngine* audio = GetAudioEngine();
    splash.music = audio ? audio->PlayEvent(kMusicBank, LoadingTuneForSeed(seed), AudioPlayParams()) : -1;
}

// The title fades with the timer; the tune fades with it once the load is done, louder than its own
// level while the title is still fading in.
void FadeLoadingTune(const LogoSplash& splash)
{
    AudioEngine* audio = GetAudioEngine();
    AudioPlayParams* tune = audio && splash.music >= 0 ? audio->GetEventInstance(splash.music) : nullptr;
    if (tune) {
        // Full volume at 0.5, half at 0.75 and silence at 1; at 0 the formula gives 2.
        tune->volume = 1.0f - (splash.timer - 0.5f) * 2.0f;
    }
}

void ReleaseSplash(LogoSplash& splash)
{
    if (splash.graphics) {
        splash.graphics->SetClearBackground(true);
    }
    AudioEngine* audio = GetAudioEngine();
    if (AudioPlayParams* tune =
            audio && splash.music >= 0 ? audio->GetEventInstance(splash.music) : nullptr) {
        tune->is_alive = false;
    }
    splash.music = -1;
    delete splash.maker_logo;
    splash.maker_logo = nullptr;
    delete splash.animated_title;
    splash.animated_title = nullptr;
}

// The title phase: held while the game loads, faded out (with the tune) once it is done.
void UpdateTitle(LogoSplash& splash, bool has_game, int load_status)
{
    const bool reached = AdvanceSplashTimer(1.0f, 1.0f, LogoSplashPhase::Finished, 1.0f);
    if (has_game && load_status == 2) {
        // The opacity peaks at 0.5, so capping the timer there lets the title fade in and then
        // stay fully visible for as long as the status is 2.
        splash.timer = std::min(splash.timer, 0.5f);
        return;
    }
    if (has_game && load_status != 0) {
        // The timer call above may have just set Finished; putting the phase back keeps the splash
        // going while this status lasts.
        splash.phase = LogoSplashPhase::TitleLogo;
        return;
    }
    if (DEBUG_NO_LOGO_SPLASHES) {
        // Jumps to the end of the fade: the tune goes silent now, and the next call that is not
        // held finds the limit reached and releases the splash.
        splash.timer = 1.0f;
    }
    FadeLoadingTune(splash);
    if (reached) {
        ReleaseSplash(splash);
    }
}

} // namespace

bool AdvanceSplashTimer(float limit, float reset, LogoSplashPhase next, float rate)
{
    LogoSplash& splash = Splash();
    // A fixed sixtieth of a second per call, whatever time really passed. Rate 0.6 makes that
    // 0.01, so the maker logo lasts about 100 calls; the title at rate 1 takes about 60, plus the
    // time it is held.
    splash.timer += rate * (1.0f / 60.0f);
    if (splash.timer < limit) {
        return false;
    }
    splash.phase = next;
    // The title phase passes 1 here, which keeps both opacity and tune volume at zero as it
    // finishes.
    splash.timer = reset;
    return true;
}

std::string LoadingTuneForSeed(unsigned int seed)
{
    // One step of a linear congruential generator, in unsigned arithmetic that wraps. Seed 0 gives
    // 12 * 214013 + 2531011 = 5099167; shifted right by 16 that is 77, and 77 % 7 = 0 picks
    // "music/menu/loading00". The same seed names the same tune, and the last digit stays within 0
    // to 6.
    const uint32_t mixed = (seed ^ 12u) * 214013u + 2531011u;
    const uint32_t n = ((mixed >> 16) & 0x7fffu) % 7u;
    return "music/menu/loading0" + std::to_string(n);
}

void InitLogoSplash()
{
    LogoSplash& splash = Splash();
    splash.phase =
        GetGameGlobals().no_logo_splashes ? LogoSplashPhase::TitleLogo : LogoSplashPhase::MakerLogo;
    if (DEBUG_NO_LOGO_SPLASHES) {
        splash.phase = LogoSplashPhase::TitleLogo;
        splash.timer = 0.5f;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    // Has to be set before LoadLogos, since LoadCentredSprite loads nothing without graphics.
    splash.graphics = platform->GetGraphics();
    if (splash.graphics) {
        splash.graphics->SetClearBackground(true);
    }
    PlayLoadingTune(splash, platform->GetRandomSeed());
    LoadLogos(splash);
}

bool UpdateLogoSplash(DeathMatch* game)
{
    return UpdateLogoSplashForLoad(game != nullptr, GetLoadStatus());
}

bool UpdateLogoSplashForLoad(bool has_game, int load_status)
{
    LogoSplash& splash = Splash();
    if (splash.phase == LogoSplashPhase::Finished) {
        return false;
    }
    // The game's sounds stay silent under the loading tune; the game's frame fades them back in.
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->RequestVolumeUpdate();
        audio->effects_fade = 0.0f;
    }
    if (splash.phase == LogoSplashPhase::MakerLogo) {
        AdvanceSplashTimer(1.0f, 0.0f, LogoSplashPhase::TitleLogo, 0.6f);
    } else {
        UpdateTitle(splash, has_game, load_status);
    }
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->Update(1.0f / 60.0f);
    }
    // Still true on the call that finishes the splash; false comes from the next one on.
    return true;
}

void DrawLogoSplash()
{
    LogoSplash& splash = Splash();
    if (splash.phase == LogoSplashPhase::Finished || !splash.graphics) {
        return;
    }
    // Sine squared rises and falls smoothly: 0 at timer 0, 0.5 at 0.25, 1 at 0.5 and back to 0 at
    // 1.
    const float alpha = std::clamp(std::pow(std::sin(splash.timer * kPi), 2.0f), 0.0f, 1.0f);
    as::Sprite* logo = splash.phase == LogoSplashPhase::TitleLogo ? splash.animated_title : splash.maker_logo;
    if (!logo) {
        return;
    }
    logo->SetAlpha(alpha);
    if (logo == splash.animated_title) {
        // The title's animation advances on drawing, by a fixed step, so its speed follows the
        // number of draws.
        logo->Update(1.0f / 60.0f);
    }
    as::DrawSprite(logo, splash.graphics, 0);
}

bool IsLogoSplashRunning()
{
    // Also true before InitLogoSplash, since a fresh state starts in the maker logo phase.
    return Splash().phase != LogoSplashPhase::Finished;
}

LogoSplashPhase GetLogoSplashPhase()
{
    return Splash().phase;
}

float GetLogoSplashTimer()
{
    return Splash().timer;
}
