// The engine's per-frame step and the muffling of sources ("lowpass").

#include "audio/audio_context.h"
#include "audio/audio_engine_impl.h"
#include "audio/audio_result.h"

#include <algorithm>
#include <chrono>
#include <cmath>

namespace audio_impl {

namespace {

// The buses the facade's state sets, in the order they are set.
enum class BusSetting { SfxPaused, MusicPaused, AmbientPaused, EffectsVolume, MusicVolume };

// One setting for one bus; a bus that takes several settings has a row for each.
struct BusRow
{
    const char* path;
    BusSetting setting;
};

// "bus:/music" stands here twice, once for its pause state and once for its volume, since a row
// posts a single command.
constexpr BusRow kBusRows[] = {
    {"bus:/game_sfx", BusSetting::SfxPaused},    {"bus:/lowpass", BusSetting::SfxPaused},
    {"bus:/ambient", BusSetting::AmbientPaused}, {"bus:/ambience+reverb", BusSetting::EffectsVolume},
    {"bus:/ui", BusSetting::EffectsVolume},      {"bus:/music", BusSetting::MusicPaused},
    {"bus:/music", BusSetting::MusicVolume},     {"bus:/music_intro_etc", BusSetting::MusicVolume},
};

} // namespace

// Runs one frame in a fixed order: changed records, lowpass, starts, timeline counts, releases,
// then new mixer notices. As notices come after counting and releasing, a marker or beat is
// counted in the next update, and a voice that stopped keeps its record until then.
void AudioEngineImpl::Update(float dt, const AudioMixState& mix, bool& volumes_dirty)
{
    if (!mRunning) {
        mEventsToStart.clear();
        mDirtyEvents.clear();
        return;
    }
    const auto start = std::chrono::steady_clock::now();
    // Taken out of the member first, so that a handle marked during the loop waits for the next
    // frame and can't disturb the iteration.
    const std::vector<int32_t> dirty = std::move(mDirtyEvents);
    mDirtyEvents.clear();
    for (int32_t handle : dirty) {
        UpdatePlayingEvent(handle, FindPlayingEvent(handle), false);
    }
    // EffectiveLowpass reads the first listener without checking, so there must be one.
    if (!mListeners.empty()) {
        ApplyLowpass();
    }
    StartCreatedEvents();
    CountTimelines();
    ReleaseQueuedEvents();
    TakeMixerNotices();
    if (mHotReloader) {
        mHotReloader->Update(dt);
    }
    if (volumes_dirty) {
        ApplyMixState(mix);
        volumes_dirty = false;
    }
    if (dt > 0.0f) {
        // Before the capture renders: the step's own cost, not the mixing it stands in for.
        const float seconds = std::chrono::duration<float>(std::chrono::steady_clock::now() - start).count();
        // Moves a tenth of the way to the new reading: 2 ms of a 16 ms frame is 12.5 percent,
        // which lifts the figure from 0 to 1.25 and then to 2.375.
        mUpdateUsage += (seconds / dt * 100.0f - mUpdateUsage) * 0.1f;
    }
    // Comes last so that the commands posted in this step are already queued when the frame's
    // sound is rendered.
    if (mCapture) {
        mCapture->Advance(*mMixer, dt);
    }
}

void AudioEngineImpl::ApplyLowpass()
{
    for (auto& [handle, event] : mPlayingEvents) {
        if (!event->has_voice || !event->params.use_lowpass || !event->applied_playing) {
            continue;
        }
        const float value = EffectiveLowpass(event->params);
        // Squaring keeps slight muffling faint: 0.5 is sent as 0.25, while 0 and 1 stay as they
        // are.
        SetParameter(handle, "lowpass", value * value);
    }
}

// Works out how muffled a source is, from 0 for clear upwards. A static source uses the obstacles
// around it, measured once; others use their distance beyond the view, limited by the fog at their
// position.
float AudioEngineImpl::EffectiveLowpass(AudioPlayParams& p) const
{
    const IAudioContext& context = GetAudioContext();
    const int32_t sx = static_cast<int32_t>(p.x);
    const int32_t sy = static_cast<int32_t>(p.y);
    float s = 0.0f;
    float d = 0.0f;
    if (p.lowpass_static) {
        if (!p.lowpass_measured) {
            constexpr int32_t kDirections[4][2] = {{0, 1}, {0, -1}, {1, 0}, {-1, 0}};
            int32_t blocked = 0;
            for (const auto& dir : kDirections) {
                blocked += context.CountBlockedNodes(sx, sy, sx + 40 * dir[0], sy + 40 * dir[1]);
            }
            // Averages the four directions and scales by a tenth: 20 blocked nodes in total with a
            // divisor of 1 give 0.5. The result is stored in the parameters, so moving the source
            // later does not measure it again.
            p.lowpass_static_value = std::min(blocked * 0.25f / 10.0f / p.lowpass_divisor, 1.0f);
            p.lowpass_measured = true;
        }
        s = p.lowpass_static_value;
    } else {
        float camera[4] = {0.0f, 0.0f, 0.0f, 0.0f};
        if (context.GetCameraRect(camera)) {
            const float dx = p.x - (camera[0] + camera[2] * 0.5f);
            const float dy = p.y - (camera[1] + camera[3] * 0.5f);
            const float distance = std::sqrt(dx * dx + dy * dy);
            const float half = camera[2] * 0.5f;
            // Nothing within half the camera's width of its centre, then a rise to 1 over 64
            // units: with a width of 640, a distance of 352 gives 0.5. Without a camera rectangle
            // it stays 0.
            d = distance > half ? std::clamp((distance - half) / 64.0f, 0.0f, 1.0f) : 0.0f;
        }
        const float* listener = mListeners.front().data();
        // A free line to the first listener cancels the distance part, however far outside the
        // view the source lies.
        if (context.IsLineClear(sx, sy, static_cast<int32_t>(listener[0]),
                                static_cast<int32_t>(listener[1]))) {
            d = 0.0f;
        }
    }
    const float fog = context.SampleFog(p.x, p.y) / 255.0f;
    // The smaller of fog and distance counts, so a moving source is muffled only where both are
    // above zero. For a static source d is 0 and its measured value decides.
    return std::max(std::min(fog, d), s);
}

void AudioEngineImpl::StartCreatedEvents()
{
    for (int32_t handle : mEventsToStart) {
        PlayingEvent* event = FindPlayingEvent(handle);
        if (!event) {
            continue;
        }
        if (event->has_voice && !event->voice_ended) {
            MixerCommand start;
            start.type = MixerCommandType::Start;
            start.handle = handle;
            mMixer->Post(std::move(start));
        } else {
            // The voice was stopped or ended between its creation and this step, so the record is
            // marked dead and released instead of started.
            event->params.is_alive = false;
            QueueRelease(handle);
        }
    }
    mEventsToStart.clear();
}

void AudioEngineImpl::CountTimelines()
{
    const int32_t frame = GetAudioContext().GetFrameNumber();
    // Held for the whole count, which works because FindPlayingEvent takes no lock; a call to
    // QueueRelease in here would deadlock.
    std::lock_guard<std::mutex> lock(mMutex);
    for (int32_t handle : mEndFastEvents) {
        if (PlayingEvent* event = FindPlayingEvent(handle)) {
            event->timeline.end_fast_frame = frame;
        }
    }
    mEndFastEvents.clear();
    for (const BeatRecord& beat : mBeatEvents) {
        PlayingEvent* event = FindPlayingEvent(beat.handle);
        if (!event) {
            continue;
        }
        AudioTimeline& timeline = event->timeline;
        ++timeline.beat_count;
        timeline.last_beat_frame = frame;
        timeline.last_bar = beat.bar;
        timeline.last_beat = beat.beat;
        // A bar is counted on its first beat: beats 1, 2, 3, 4, 1 add 5 to beat_count and 2 to
        // bar_count.
        timeline.bar_count += beat.beat == 1 ? 1 : 0;
    }
    mBeatEvents.clear();
}

void AudioEngineImpl::TakeMixerNotices()
{
    for (const MixerNotice& notice : mMixer->TakeNotices()) {
        if (notice.type == MixerNoticeType::Stopped) {
            if (PlayingEvent* event = FindPlayingEvent(notice.handle)) {
                event->voice_ended = true;
            }
            // Called before the lock below is taken, since QueueRelease locks the same mutex
            // itself.
            QueueRelease(notice.handle);
            continue;
        }
        std::lock_guard<std::mutex> lock(mMutex);
        if (notice.type == MixerNoticeType::Marker && notice.marker == "end_fast") {
            mEndFastEvents.push_back(notice.handle);
        } else if (notice.type == MixerNoticeType::Beat) {
            mBeatEvents.push_back({notice.handle, notice.beat, notice.bar});
        }
    }
}

void AudioEngineImpl::ApplyMixState(const AudioMixState& mix)
{
    for (const BusRow& row : kBusRows) {
        const auto found = mBuses.find(row.path);
        if (found == mBuses.end()) {
            // A bus that no loaded bank has registered is reported and skipped; the remaining rows
            // are still applied.
            AUDIO_CHECK(AudioResult::NotFound);
            continue;
        }
        MixerCommand command;
        command.bus = found->second;
        // Preset for the pause rows; the volume cases replace the type and fill value instead of
        // flag.
        command.type = MixerCommandType::SetBusPaused;
        switch (row.setting) {
        case BusSetting::SfxPaused:
            command.flag = mix.sfx_paused;
            break;
        case BusSetting::MusicPaused:
            command.flag = mix.music_paused;
            break;
        case BusSetting::AmbientPaused:
            command.flag = mix.ambient_paused;
            break;
        case BusSetting::EffectsVolume:
            command.type = MixerCommandType::SetBusVolume;
            command.value = mix.effects_volume;
            break;
        case BusSetting::MusicVolume:
            command.type = MixerCommandType::SetBusVolume;
            command.value = mix.music_volume;
            break;
        }
        mMixer->Post(std::move(command));
    }
    MixerCommand master;
    master.type = MixerCommandType::SetMaster;
    // Fade and volume multiply, so a fade of 0.5 at volume 0.8 gives 0.4, and either one at 0
    // silences the whole mix.
    master.value = mix.master_fade * mix.master_volume;
    mMixer->Post(std::move(master));
}

} // namespace audio_impl
