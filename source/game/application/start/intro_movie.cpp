#include "game/application/start/intro_movie.h"

#include "audio/audio_engine.h"
#include "game/application/start/intro_sequence.h"
#include "render/video/mpeg_player.h"
#include "utils/logger/logger.h"

#include <algorithm>

namespace {

constexpr char kIntroMovie[] = "data/video/intro.mpg";
constexpr char kIntroBank[] = "data/audio/Desktop/music.snd";
constexpr char kIntroMusic[] = "music/intro/00";
constexpr float kFrameSeconds = 1.0f / 60.0f;

struct MovieState
{
    render::MpegPlayer* player = nullptr;
    int music = -1;
    // Whether the movie started the music itself (not the intro sequence's, which that sequence ends).
    bool own_music = false;
    float music_seconds = 0.0f;
};

MovieState gIntro;
bool gIntroQueued = false;

// The music's clock when it plays; the frame time once it has gone (or never started), so the movie
// runs on to its end instead of standing still.
float IntroTimeStep()
{
    AudioEngine* audio = GetAudioEngine();
    const AudioTimeline* timeline =
        audio && gIntro.music >= 0 ? audio->GetEventTimeline(gIntro.music) : nullptr;
    if (!timeline) {
        gIntro.music = -1;
        return kFrameSeconds;
    }
    const float now = static_cast<float>(timeline->timeline_position_ms) / 1000.0f;
    const float step = std::clamp(now - gIntro.music_seconds, 0.001f, 1.0f);
    gIntro.music_seconds = now;
    return step;
}

} // namespace

void StartIntroMovie(zoru::IGraphics* graphics)
{
    StopIntroMovie();
    gIntro.player = render::MpegPlayer_Create(graphics, kIntroMovie);
    if (!gIntro.player) {
        return;
    }
    logger << "Playing the intro movie " << kIntroMovie << "\n";
    // Over the intro of a new world the movie follows the intro's music, which plays already.
    if (IsIntroSequenceRunning()) {
        gIntro.music = GetIntroState().music;
    } else if (AudioEngine* audio = GetAudioEngine()) {
        gIntro.music = audio->PlayEvent(kIntroBank, kIntroMusic, AudioPlayParams());
        gIntro.own_music = gIntro.music >= 0;
    }
    gIntro.music_seconds = 0.0f;
}

void QueueIntroMovie()
{
    gIntroQueued = true;
}

void StartQueuedIntroMovie(zoru::IGraphics* graphics)
{
    if (!gIntroQueued) {
        return;
    }
    gIntroQueued = false;
    StartIntroMovie(graphics);
}

void StepIntroMovie()
{
    if (!gIntro.player) {
        return;
    }
    render::MpegPlayer_Update(gIntro.player, IntroTimeStep());
    if (render::MpegPlayer_IsDone(gIntro.player)) {
        logger << "The intro movie ended\n";
        StopIntroMovie();
    }
}

void StopIntroMovie()
{
    render::MpegPlayer_Destroy(gIntro.player);
    // The movie's own music ends with it (fading out), rather than playing on over the game.
    AudioEngine* audio = GetAudioEngine();
    if (AudioPlayParams* music =
            audio && gIntro.own_music && gIntro.music >= 0 ? audio->GetEventInstance(gIntro.music) : nullptr) {
        music->is_alive = false;
    }
    gIntro = MovieState{};
}

int IntroMovieMusic()
{
    return gIntro.music;
}

bool IsIntroMoviePlaying()
{
    return gIntro.player != nullptr;
}
