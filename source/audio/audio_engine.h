#pragma once
// AudioEngine: the game's single entry point to sound. It owns the engine, holds the pause flags and
// volumes the engine applies to the buses, and forwards the play, parameter, listener and query calls.
// Without a running engine every call does nothing and returns its neutral value (-1, null, false), so
// a game without sound runs the same code paths. Main thread only.

#include "audio/audio_engine_impl.h"
#include "audio/audio_play_params.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

class AudioEngine
{
public:
    // Creates the engine when `enabled` (the user setting audio_fmod) and applies the bus states at once.
    explicit AudioEngine(bool enabled = true, const AudioEngineDef& def = AudioEngineDef());
    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    // Plays an event of a bank ("data/audio/Desktop/ui.snd", "ui/button_click"); its handle, or -1.
    int32_t PlayEvent(const std::string& bank, const std::string& event, const AudioPlayParams& params);
    // The live parameters of a playing event, marked to be applied in the next update; null once the
    // event has ended (the caller then forgets the handle).
    AudioPlayParams* GetEventInstance(int32_t handle);
    // Sets a parameter of an event that has a voice, at once.
    void SetAudioEventParameter(int32_t handle, const std::string& name, float value);
    const AudioTimeline* GetEventTimeline(int32_t handle);
    void SetListener(int32_t index, const float position[4]);
    const float* GetListener(int32_t index) const;
    bool GetEventUserPropertyFloat(const std::string& bank, const std::string& event,
                                   const std::string& property, float& value);
    bool GetEventUserPropertyInt(const std::string& bank, const std::string& event,
                                 const std::string& property, int32_t& value);
    void GetBankEventNames(const std::string& bank, std::vector<std::string>& names);
    // What the engine costs; all zeros without an engine.
    AudioUsage GetUsage() const;
    // Marks the bus states for the next update; write the flags and volumes through the result. Null
    // without an engine.
    AudioEngine* RequestVolumeUpdate();
    // The per-frame step: the user's volumes, then the engine's update.
    void Update(float dt);

    // The engine, for pull-mode rendering in tests and tools; null when sound is off.
    audio_impl::AudioEngineImpl* GetImpl() { return engine.get(); }
    bool IsAvailable() const { return engine && engine->IsRunning(); }

    bool sfx_paused = false;
    bool music_paused = false;
    bool ambient_paused = false;
    float master_volume = 1.0f;
    float music_volume = 1.0f;   // from the user settings every frame
    float effects_volume = 1.0f; // from the user settings every frame
    float master_fade = 1.0f;
    float effects_fade = 1.0f;
    bool volumes_dirty = false;
    std::unique_ptr<audio_impl::AudioEngineImpl> engine;
};

// What the facade reads of the game every frame: the intro flag and the user's two volumes. The game
// installs them; by default there is no intro and both volumes are 1.
struct AudioFacadeHooks
{
    std::function<bool()> intro_running;
    std::function<float()> music_volume;
    std::function<float()> effects_volume;
};
void SetAudioFacadeHooks(AudioFacadeHooks hooks);

// The game's facade; null until the game installs one (and after it removes it). Main thread.
AudioEngine* GetAudioEngine();
void SetAudioEngine(AudioEngine* engine);

// The interface's fixed cues, from "data/audio/Desktop/ui.snd"; their handles are dropped.
void PlayUIButtonClick();
void PlayUIButtonDenied();
void PlayUIButtonSelect();
// The inventory's cues for dragged items.
void PlayUiItemMoveDenied();
void PlayUiItemMoveOverNewSlot();
void PlayUiItemMoveSuccess();
void PlayUiItemRemove();
void PlayUiItemSwitchPlaces();
