#pragma once
// The records of a played event: the parameters of a play call (which are also the live state the game
// edits through AudioEngine::GetEventInstance), the event's timeline counters, and the engine's record
// of one started event.

#include "audio/config_sound.h"

#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

namespace audio_impl {
struct VoiceSetup;
}

struct AudioPlayParams
{
    AudioPlayParams() = default;
    AudioPlayParams(float at_x, float at_y) : x(at_x), y(at_y) {}

    float x = 0.0f; // world pixels
    float y = 0.0f;
    float volume = 1.0f; // replaced by the event's drawn volume at start
    float pitch = 1.0f;  // replaced like the volume; not applied
    float z = 0.0f;
    bool is_playing = true;  // false pauses; an event started paused gets its voice when set
    bool is_alive = true;    // false stops with a fade-out and releases the event
    bool use_lowpass = true; // the engine drives "lowpass" from the surroundings every frame
    bool lowpass_static = false;
    float lowpass_divisor = 1.0f;
    float last_x = 0.0f; // as last applied
    float last_y = 0.0f;
    bool lowpass_measured = false;
    float lowpass_static_value = 0.0f;

    // The nine fields whose change makes the engine apply the record again.
    bool SameApplied(const AudioPlayParams& other) const
    {
        return x == other.x && y == other.y && volume == other.volume && pitch == other.pitch &&
               z == other.z && is_playing == other.is_playing && is_alive == other.is_alive &&
               use_lowpass == other.use_lowpass && lowpass_divisor == other.lowpass_divisor;
    }
};

// Eight counters in this order; frames are game frame numbers.
struct AudioTimeline
{
    int32_t end_fast_frame = -1;
    int32_t beat_count = 0;
    int32_t last_beat_frame = -1;
    int32_t timeline_position_ms = 0;
    int32_t length_ms = 0;
    int32_t bar_count = 0;
    int32_t last_bar = 0;
    int32_t last_beat = 0;
};

namespace audio_impl {

// One per event name the banks define; owned by the engine's cache.
struct AudioEventInfo
{
    std::shared_ptr<const VoiceSetup> setup;
    ConfigSound sound;
    std::string name;
    int32_t length_ms = 0;
};

struct PlayingEvent
{
    int32_t handle = -1;
    AudioPlayParams params;
    AudioPlayParams applied;
    AudioTimeline timeline;
    bool queued = false;
    bool applied_playing = false;
    bool has_voice = false;   // the mixer holds a voice for it
    bool voice_ended = false; // the mixer reported the voice gone
    const AudioEventInfo* info = nullptr;
    // Parameters set between the play call and the update that gives the event its voice; they reach
    // the voice as it is made.
    std::vector<std::pair<std::string, float>> early_parameters;
};

} // namespace audio_impl
