#pragma once
// audio_impl::AudioEngineImpl: the sound engine. Loads banks on demand, turns event names into event
// descriptions, keeps one record per started event under an integer handle, applies each record's
// position, volume and pause state to the mixer once per frame when they changed, drives every event's
// "lowpass" parameter, relays the mixer's reports (a voice ended, the "end_fast" marker, beats) into
// per-event counters, sets the buses' pause states and volumes, and runs the audio device.
//
// Handles are handed out from 0 upwards and never reused; -1 means no event. Everything runs on the main
// thread; the mixer renders on the device's thread (in pull mode on the caller's, see RenderFrames;
// while the mix is captured to a file, in Update).
// The mixer's reports reach the records only in Update, as do starts.
//
// With the developer switch DEBUG_AUDIO_DEV_MODE every bank the game asks for is watched: a bank file
// rewritten while the game runs (by tools/make_audio_banks, say) is read again within a tenth of a
// second of frame time, sounds and all, so that a sound designer hears the change without a restart.
// Voices already playing finish with the sounds they started with.

#include "audio/audio_device.h"
#include "audio/audio_play_params.h"
#include "audio/bank_manifest.h"
#include "audio/mix_capture.h"
#include "audio/mixer.h"
#include "zoru/fileio/hot_reloader.h"

#include <array>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <unordered_map>
#include <vector>

struct AudioEngineDef
{
    // Prefix of every file read ("" the working folder); the names the game uses stay as they are.
    std::string root;
    // False renders only in pull mode (RenderFrames), without a device.
    bool open_device = true;
    int32_t block_frames = 256;
    // Not empty: the mix is captured into this WAVE file (a full path) in place of the device; every
    // update renders the frames its frame time covers. When the file cannot be written the engine
    // runs as without it.
    std::string capture_file;
};

// The facade's state that the update applies to the buses and the master volume.
struct AudioMixState
{
    bool sfx_paused = false;
    bool music_paused = false;
    bool ambient_paused = false;
    float master_volume = 1.0f;
    float music_volume = 1.0f;
    float effects_volume = 1.0f;
    float master_fade = 1.0f;
};

// What the engine costs, in the order the facade hands it on: the mixer's rendering, streaming and
// geometry (neither of which the engine does), the per-frame step and the mixer's command handling,
// each in percent of the time it covers; then the commands waiting for the mixer now, the most that
// ever waited, and the posts that had to wait for the mixer to let go of its queue.
struct AudioUsage
{
    float dsp = 0.0f;
    float stream = 0.0f;
    float geometry = 0.0f;
    float update = 0.0f;
    float studio = 0.0f;
    int32_t buffer_current = 0;
    int32_t buffer_peak = 0;
    int32_t buffer_stalls = 0;
};

namespace audio_impl {

struct BeatRecord
{
    int32_t handle = -1;
    int32_t beat = 0;
    int32_t bar = 0;
};

class AudioEngineImpl : public kuvo::IHotloaderListener
{
public:
    explicit AudioEngineImpl(const AudioEngineDef& def = AudioEngineDef());
    // Stops the device before anything it renders goes.
    ~AudioEngineImpl() override;
    AudioEngineImpl(const AudioEngineImpl&) = delete;
    AudioEngineImpl& operator=(const AudioEngineImpl&) = delete;

    // False when start-up failed: every call is then refused by the facade.
    bool IsRunning() const { return mRunning; }

    // True when the bank (by its game name) loaded; loads it the first time.
    bool LoadBank(const std::string& bank);
    // The cached description of the event, loading `bank` on the first lookup; null for an unknown one.
    const AudioEventInfo* GetEventInfo(const std::string& bank, const std::string& event);
    int32_t PlayEvent(const std::string& bank, const std::string& event, const AudioPlayParams& params);
    PlayingEvent* FindPlayingEvent(int32_t handle);
    void MarkDirty(int32_t handle, PlayingEvent* event);
    bool UpdatePlayingEvent(int32_t handle, PlayingEvent* event, bool force);
    void QueueRelease(int32_t handle);
    void ReleaseQueuedEvents();
    void SetParameter(int32_t handle, const std::string& name, float value);
    // Refreshes the timeline position; null without a live voice.
    const AudioTimeline* GetTimeline(int32_t handle);
    void SetListener(int32_t index, const float position[4]);
    const float* GetListener(int32_t index) const;
    bool GetUserPropertyFloat(const std::string& bank, const std::string& event, const std::string& property,
                              float& value);
    bool GetUserPropertyInt(const std::string& bank, const std::string& event, const std::string& property,
                            int32_t& value);
    void GetBankEventNames(const std::string& bank, std::vector<std::string>& names);
    AudioUsage GetUsage() const;
    // A watched bank file changed: it is read again (a bank that no longer reads stays as it was).
    void OnFileChanged(const std::string& name) override;

    // The per-frame step; `volumes_dirty` is cleared once the buses are set.
    void Update(float dt, const AudioMixState& mix, bool& volumes_dirty);

    // Pull mode: renders stereo frames into `out` (2 floats a frame) on the caller's thread.
    void RenderFrames(float* out, int32_t frames);
    // How many times an event description was looked for in the loaded banks.
    int32_t GetDescriptionLookups() const { return mDescriptionLookups; }

private:
    void PostParameter(int32_t handle, const std::string& name, float value);

    struct EventDef
    {
        std::string bank_file; // the bank that defined it first
        BankEventDef def;
        std::shared_ptr<const VoiceSetup> setup;
        int32_t length_ms = 0;
    };
    struct BankSlot
    {
        bool loaded = false;
        std::vector<std::string> events; // in the bank's order
    };

    void LoadMasterBanks();
    BankSlot* LoadBankSlot(const std::string& bank);
    bool ReadBank(const std::string& file, BankSlot& slot);
    bool ReadManifest(const std::string& file, BankManifest& manifest);
    void ApplyManifest(const std::string& file, const BankManifest& manifest, BankSlot& slot);
    void ReloadBank(const std::string& file, BankSlot& slot);
    void RefreshEventInfos(const std::string& file, const std::vector<std::string>& old_events);
    std::string FileStamp(const std::string& name) const;
    std::shared_ptr<const SoundData> LoadSound(const std::string& path);
    int32_t RegisterBus(const std::string& path, const std::string& parent);
    void AddEvent(const std::string& file, const BankEventDef& def, BankSlot& slot);
    bool CreateVoice(int32_t handle, PlayingEvent& event);
    void ApplyLowpass();
    float EffectiveLowpass(AudioPlayParams& p) const;
    void StartCreatedEvents();
    void CountTimelines();
    void TakeMixerNotices();
    void ApplyMixState(const AudioMixState& mix);
    std::string ReadFile(const std::string& path) const;

    AudioEngineDef mDef;
    std::string mEventPathPrefix = "event:/";
    std::vector<int32_t> mDirtyEvents;
    std::vector<int32_t> mReleaseQueue;
    std::vector<int32_t> mEventsToStart;
    std::map<int32_t, std::unique_ptr<PlayingEvent>> mPlayingEvents;
    int32_t mNextHandle = 0;
    std::vector<int32_t> mEndFastEvents;
    std::vector<BeatRecord> mBeatEvents;
    std::mutex mMutex;
    std::vector<std::array<float, 4>> mListeners;
    std::map<std::string, std::unique_ptr<BankSlot>> mBanks;
    std::map<std::string, std::unique_ptr<AudioEventInfo>> mEventInfos;
    std::unordered_map<std::string, EventDef> mEventDefs;
    std::unordered_map<std::string, std::shared_ptr<const SoundData>> mSounds;
    std::unordered_map<std::string, int32_t> mBuses;
    int32_t mDescriptionLookups = 0;
    // Descriptions of events a reload took away: events started from them keep a valid pointer.
    std::vector<std::unique_ptr<AudioEventInfo>> mRetiredInfos;
    std::unique_ptr<FileHotReloader> mHotReloader; // made once start-up succeeded
    float mUpdateUsage = 0.0f;                     // percent of the last frame time, smoothed
    bool mRunning = false;
    // Declared last: destroyed first, so the callback has stopped before the mixer goes.
    std::unique_ptr<Mixer> mMixer;
    std::unique_ptr<MixCapture> mCapture;
    AudioDevice mDevice;
};

} // namespace audio_impl
