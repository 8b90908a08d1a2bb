/*
 * Turns posted commands into mixed stereo blocks and hands notices, positions and load figures
 * back. Commands wait in a queue until the next Render, which swaps the queue out under the mutex,
 * applies the commands in order, sums the voices and publishes the results under the mutex again.
 * Voices, buses and listener are used without the lock, so they must stay with the thread that
 * renders.
 */
#include "audio/mixer.h"

#include "audio/mixer_voice.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstring>

namespace audio_impl {

Mixer::Mixer()
{
    // Index 0 must exist before the first command, since voices and buses fall back to kMasterBus.
    mBuses.push_back(Bus());
}

// Defined here because mixer.h only forward-declares MixerVoice, and destroying mVoices needs the
// complete type.
Mixer::~Mixer() = default;

namespace {

using Clock = std::chrono::steady_clock;

double SecondsSince(Clock::time_point start)
{
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// Each block moves the figures this far towards its own.
constexpr float kUsageSmoothing = 0.1f;

} // namespace

void Mixer::Post(MixerCommand command)
{
    // Trying first tells a free mutex from a held one; the stall is counted once the lock is owned
    // because mUsage is guarded too.
    std::unique_lock<std::mutex> lock(mMutex, std::try_to_lock);
    if (!lock.owns_lock()) {
        lock.lock();
        ++mUsage.stalls;
    }
    mCommands.push_back(std::move(command));
    mUsage.queued = static_cast<int32_t>(mCommands.size());
    mUsage.queued_peak = std::max(mUsage.queued_peak, mUsage.queued);
}

MixerUsage Mixer::GetUsage()
{
    std::lock_guard<std::mutex> lock(mMutex);
    return mUsage;
}

// Load is time spent over audio time produced: 480 frames cover 10 ms, so 2 ms of work is 20
// percent, and a smoothed figure at 0 moves a tenth of the way, to 2. Render time includes command
// time.
void Mixer::Measure(double render_seconds, double command_seconds, int32_t frames)
{
    if (frames <= 0) {
        return;
    }
    const double covered = static_cast<double>(frames) / kMixRate;
    const float render = static_cast<float>(render_seconds / covered * 100.0);
    const float commands = static_cast<float>(command_seconds / covered * 100.0);
    std::lock_guard<std::mutex> lock(mMutex);
    mUsage.render_percent += (render - mUsage.render_percent) * kUsageSmoothing;
    mUsage.command_percent += (commands - mUsage.command_percent) * kUsageSmoothing;
}

std::vector<MixerNotice> Mixer::TakeNotices()
{
    std::vector<MixerNotice> notices;
    std::lock_guard<std::mutex> lock(mMutex);
    notices.swap(mNotices);
    return notices;
}

void Mixer::Render(float* out, int32_t frames)
{
    const Clock::time_point start = Clock::now();
    {
        std::lock_guard<std::mutex> lock(mMutex);
        // mWorkCommands is empty here, so the swap is short and posting goes on into an empty
        // queue while the batch is applied unlocked.
        mWorkCommands.swap(mCommands);
        mUsage.queued = 0;
    }
    for (const MixerCommand& command : mWorkCommands) {
        Apply(command);
    }
    mWorkCommands.clear();
    const double command_seconds = SecondsSince(start);
    std::memset(out, 0, sizeof(float) * static_cast<std::size_t>(frames) * kMixChannels);
    for (auto it = mVoices.begin(); it != mVoices.end();) {
        if (MixVoice(*it->second, out, frames)) {
            ++it;
            continue;
        }
        // Added after MixVoice has queued the voice's last markers and beats, so Stopped comes
        // last for the handle, and before the erase that invalidates `it`.
        mWorkNotices.push_back({MixerNoticeType::Stopped, it->first, std::string(), 0, 0});
        it = mVoices.erase(it);
    }
    Publish();
    Measure(SecondsSince(start), command_seconds, frames);
}

void Mixer::Publish()
{
    std::lock_guard<std::mutex> lock(mMutex);
    mNotices.insert(mNotices.end(), mWorkNotices.begin(), mWorkNotices.end());
    mWorkNotices.clear();
    // Rebuilt from the live voices, so a removed handle drops out.
    mPositionsMs.clear();
    for (const auto& [handle, voice] : mVoices) {
        const SoundData* sound = voice->setup->sound.get();
        if (sound && sound->sample_rate > 0) {
            mPositionsMs[handle] = static_cast<int32_t>(voice->position * 1000.0 / sound->sample_rate);
        }
    }
}

int32_t Mixer::GetPositionMs(int32_t handle)
{
    std::lock_guard<std::mutex> lock(mMutex);
    const auto found = mPositionsMs.find(handle);
    return found == mPositionsMs.end() ? 0 : found->second;
}

void Mixer::Apply(const MixerCommand& command)
{
    switch (command.type) {
    case MixerCommandType::SetListener:
        mListener[0] = command.state.x;
        mListener[1] = command.state.y;
        mListener[2] = command.state.z;
        return;
    case MixerCommandType::AddBus:
        if (command.bus >= static_cast<int32_t>(mBuses.size())) {
            mBuses.resize(static_cast<std::size_t>(command.bus) + 1);
        }
        // A parent not lower than the bus is replaced by the master, which rules out cycles: bus 3
        // with parent 5 hangs under 0.
        mBuses[command.bus].parent = command.parent < command.bus ? command.parent : kMasterBus;
        return;
    case MixerCommandType::SetBusVolume:
        if (command.bus >= 0 && command.bus < static_cast<int32_t>(mBuses.size())) {
            mBuses[command.bus].volume = command.value;
        }
        return;
    case MixerCommandType::SetBusPaused:
        if (command.bus >= 0 && command.bus < static_cast<int32_t>(mBuses.size())) {
            mBuses[command.bus].paused = command.flag;
        }
        return;
    case MixerCommandType::SetMaster:
        mMasterVolume = command.value;
        return;
    default:
        ApplyToVoice(command);
    }
}

void Mixer::ApplyToVoice(const MixerCommand& command)
{
    if (command.type == MixerCommandType::Create) {
        if (command.setup) {
            auto voice = std::make_unique<MixerVoice>(command.handle, command.setup);
            voice->state = command.state;
            mVoices[command.handle] = std::move(voice);
        }
        return;
    }
    const auto found = mVoices.find(command.handle);
    if (found == mVoices.end()) {
        return;
    }
    MixerVoice& voice = *found->second;
    switch (command.type) {
    case MixerCommandType::Start:
        voice.started = true;
        return;
    case MixerCommandType::SetState:
        voice.state = command.state;
        return;
    case MixerCommandType::SetParameter:
        voice.SetParameter(command.name, command.value);
        return;
    case MixerCommandType::Stop:
        voice.stopping = true;
        // MixVoice skips voices that have not started, so without this a voice stopped before
        // Start would stay and never report Stopped.
        voice.started = true;
        return;
    default:
        return;
    }
}

// Multiplies the volumes from the bus up to the master; one paused bus on the way pauses the
// result. An index out of range gives gain 1 and no pause.
float Mixer::BusGain(int32_t bus, bool& paused) const
{
    float gain = 1.0f;
    paused = false;
    // Parents always have lower indices, so the walk ends at the master.
    for (int32_t at = bus; at >= 0 && at < static_cast<int32_t>(mBuses.size()); at = mBuses[at].parent) {
        gain *= mBuses[at].volume;
        paused = paused || mBuses[at].paused;
        if (at == kMasterBus) {
            break;
        }
    }
    return gain;
}

namespace {

struct SourceFrame
{
    float left = 0.0f;
    float right = 0.0f;
};

// Interpolates linearly between neighbouring frames: position 2.25 takes three quarters of frame 2
// and one quarter of frame 3. The caller must keep position from 0 to below the frame count.
SourceFrame ReadFrame(const SoundData& sound, double position, bool loop, bool downmix)
{
    const int64_t frames = sound.Frames();
    const int64_t i0 = static_cast<int64_t>(position);
    int64_t i1 = i0 + 1;
    if (i1 >= frames) {
        // Past the last frame a loop blends into its first one; otherwise the last frame is held.
        i1 = loop ? 0 : frames - 1;
    }
    const float t = static_cast<float>(position - static_cast<double>(i0));
    const int32_t c = sound.channels;
    const float* a = sound.samples.data() + i0 * c;
    const float* b = sound.samples.data() + i1 * c;
    SourceFrame frame;
    frame.left = a[0] + (b[0] - a[0]) * t;
    frame.right = c == 2 ? a[1] + (b[1] - a[1]) * t : frame.left;
    // One signal for both sides leaves the placing to the spatial gains.
    if (downmix && c == 2) {
        frame.left = frame.right = (frame.left + frame.right) * 0.5f;
    }
    return frame;
}

} // namespace

bool Mixer::MixVoice(MixerVoice& voice, float* out, int32_t frames)
{
    if (!voice.started) {
        return true;
    }
    bool bus_paused = false;
    const VoiceSetup& setup = *voice.setup;
    const float bus_gain = BusGain(setup.bus, bus_paused);
    // A stop wins over a pause, otherwise a paused voice could not fade out and be removed.
    if ((voice.state.paused || bus_paused) && !voice.stopping) {
        return true;
    }
    const float gain =
        voice.stopping ? 0.0f
                       : setup.volume * voice.state.volume * voice.ParameterGain() * bus_gain * mMasterVolume;
    float left = 0.0f;
    float right = 0.0f;
    SpatialGains(voice, mListener, gain, left, right);
    // The first block starts at its target gains instead of ramping up from 0.
    if (!voice.gains_set) {
        voice.gain_left = left;
        voice.gain_right = right;
        voice.gains_set = true;
    }
    const SoundData* sound = setup.sound.get();
    const int64_t length = sound ? sound->Frames() : 0;
    // A loop without samples lives on silently, and its played time still drives beats.
    if (length == 0 && !setup.loop) {
        return false;
    }
    const double rate = sound ? sound->sample_rate : kMixRate;
    // Source frames per output frame: a 44100 Hz sound at pitch 1 advances by 0.91875.
    const double step = rate / kMixRate * voice.ParameterPitch();
    const float a = LowpassCoefficient(voice.lowpass);
    const double from_ms = voice.position / rate * 1000.0;
    const double played_from = voice.played_ms;
    bool wrapped = false;
    bool finished = false;
    int32_t i = 0;
    for (; i < frames && length > 0; ++i) {
        if (voice.position >= static_cast<double>(length)) {
            if (!setup.loop) {
                finished = true;
                break;
            }
            // Keeping the fraction keeps the loop in time: 1000.25 in a sound of 1000 frames
            // becomes 0.25.
            voice.position = std::fmod(voice.position, static_cast<double>(length));
            wrapped = true;
        }
        const SourceFrame frame = ReadFrame(*sound, voice.position, setup.loop, setup.spatial);
        voice.filter[0] += a * (frame.left - voice.filter[0]);
        voice.filter[1] += a * (frame.right - voice.filter[1]);
        // Gains slide from the last block's values to the new ones, which avoids clicks; after a
        // stop the target is 0, and that is the fade-out.
        const float t = static_cast<float>(i) / static_cast<float>(frames);
        out[2 * i] += voice.filter[0] * (voice.gain_left + (left - voice.gain_left) * t);
        out[2 * i + 1] += voice.filter[1] * (voice.gain_right + (right - voice.gain_right) * t);
        voice.position += step;
    }
    // Catches a sound that ends exactly with the block, so it is removed now and not one block
    // later.
    finished = finished || (!setup.loop && voice.position >= static_cast<double>(length));
    voice.gain_left = left;
    voice.gain_right = right;
    voice.played_ms += (length > 0 ? i : frames) * 1000.0 / kMixRate;
    CollectTimeline(voice, from_ms, voice.position / rate * 1000.0, wrapped, played_from, voice.played_ms,
                    mWorkNotices);
    return !finished && !voice.stopping;
}

} // namespace audio_impl
