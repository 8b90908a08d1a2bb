#pragma once
// The software mixer: voices (one per started event instance), a tree of buses, the listener and the
// master volume, rendered into interleaved stereo floats at 48 kHz.
//
// Threads: the main thread only posts commands (Post) and collects notices (TakeNotices); Render runs
// on the audio device's callback thread, or on the caller's thread in pull mode. One mutex guards the
// two queues; everything else belongs to the rendering thread.

#include "audio/bank_manifest.h"
#include "audio/wav_file.h"

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

namespace audio_impl {

inline constexpr int32_t kMixRate = 48000; // frames per second
inline constexpr int32_t kMixChannels = 2;
inline constexpr int32_t kMasterBus = 0;

// What a voice takes from its event description; shared, never changed after the event is loaded.
struct VoiceSetup
{
    std::shared_ptr<const SoundData> sound;
    int32_t bus = kMasterBus;
    bool loop = false;
    bool spatial = true;
    float min_distance = 16.0f;
    float max_distance = 480.0f;
    float volume = 1.0f;
    std::vector<BankMarker> markers;
    float tempo_bpm = 0.0f;
    int32_t beats_per_bar = 4;
    std::vector<BankParameter> parameters;
};

// The part of a voice the game moves every frame.
struct VoiceState
{
    float x = 0.0f;
    float y = 0.0f;
    float z = 0.0f;
    float volume = 1.0f;
    bool paused = false;
};

enum class MixerCommandType {
    Create,       // handle, setup: a voice that waits for Start
    Start,        // handle
    SetState,     // handle, state
    SetParameter, // handle, name, value
    Stop,         // handle: fades out over one block, then reports Stopped
    SetListener,  // position (x, y, z)
    AddBus,       // bus, parent
    SetBusVolume, // bus, value
    SetBusPaused, // bus, flag
    SetMaster     // value
};

struct MixerCommand
{
    MixerCommandType type = MixerCommandType::Start;
    int32_t handle = -1;
    std::shared_ptr<const VoiceSetup> setup;
    VoiceState state;
    std::string name;
    float value = 0.0f;
    bool flag = false;
    int32_t bus = kMasterBus;
    int32_t parent = kMasterBus;
};

enum class MixerNoticeType { Stopped, Marker, Beat };

struct MixerNotice
{
    MixerNoticeType type = MixerNoticeType::Stopped;
    int32_t handle = -1;
    std::string marker;
    int32_t beat = 0; // 1 .. beats per bar
    int32_t bar = 0;  // from 1
};

struct MixerVoice;

// The mixer's own figures: rendering and command handling in percent of the audio time rendered
// (smoothed over blocks), and its command queue.
struct MixerUsage
{
    float render_percent = 0.0f;
    float command_percent = 0.0f;
    int32_t queued = 0;
    int32_t queued_peak = 0;
    int32_t stalls = 0; // posts that found the queue held by the renderer
};

class Mixer
{
public:
    Mixer();
    ~Mixer();
    Mixer(const Mixer&) = delete;
    Mixer& operator=(const Mixer&) = delete;

    // Main thread.
    void Post(MixerCommand command);
    std::vector<MixerNotice> TakeNotices();
    // The voice's position in its sound, in milliseconds, as of the last rendered block; 0 unknown.
    int32_t GetPositionMs(int32_t handle);
    MixerUsage GetUsage();

    // Rendering thread: applies the posted commands, then mixes `frames` stereo frames into `out`.
    void Render(float* out, int32_t frames);

    // Rendering thread, for tests and benchmarks.
    std::size_t VoiceCount() const { return mVoices.size(); }

private:
    struct Bus
    {
        int32_t parent = -1;
        float volume = 1.0f;
        bool paused = false;
    };

    void Apply(const MixerCommand& command);
    void ApplyToVoice(const MixerCommand& command);
    float BusGain(int32_t bus, bool& paused) const;
    // False when the voice has finished and is to be removed.
    bool MixVoice(MixerVoice& voice, float* out, int32_t frames);
    void Publish();
    void Measure(double render_seconds, double command_seconds, int32_t frames);

    std::mutex mMutex;
    std::vector<MixerCommand> mCommands;               // guarded
    std::vector<MixerNotice> mNotices;                 // guarded
    std::unordered_map<int32_t, int32_t> mPositionsMs; // guarded
    MixerUsage mUsage;                                 // guarded

    std::vector<MixerCommand> mWorkCommands;
    std::vector<MixerNotice> mWorkNotices;
    std::unordered_map<int32_t, std::unique_ptr<MixerVoice>> mVoices;
    std::vector<Bus> mBuses;
    float mListener[3] = {0.0f, 0.0f, 0.0f};
    float mMasterVolume = 1.0f;
};

} // namespace audio_impl
