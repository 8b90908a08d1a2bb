#pragma once
// One voice of the mixer: a started event instance reading its sound, with its gains, its low-pass
// filter and its timeline (markers and beats). Rendering thread only.

#include "audio/mixer.h"

#include <cstdint>
#include <string>
#include <vector>

namespace audio_impl {

struct MixerVoice
{
    int32_t handle = -1;
    std::shared_ptr<const VoiceSetup> setup;
    VoiceState state;
    std::vector<float> parameter_values; // by the setup's parameter order
    float lowpass = 0.0f;                // 0 open .. 1 closed
    bool started = false;
    bool stopping = false;
    double position = 0.0; // source frames
    double played_ms = 0.0;
    float gain_left = 0.0f; // as reached at the end of the last block
    float gain_right = 0.0f;
    bool gains_set = false;
    float filter[2] = {0.0f, 0.0f};

    explicit MixerVoice(int32_t voice_handle, std::shared_ptr<const VoiceSetup> voice_setup);
    void SetParameter(const std::string& name, float value);
    // The product of the volume parameters' values (each clamped to 0..1) and of the pitch ones.
    float ParameterGain() const;
    float ParameterPitch() const;
};

// Gains of the left and right channel for a voice heard at `listener` with `gain` before distance.
void SpatialGains(const MixerVoice& voice, const float listener[3], float gain, float& left, float& right);

// The one-pole low-pass coefficient for a "lowpass" value: 0 leaves 20 kHz, 1 closes to 200 Hz.
float LowpassCoefficient(float lowpass);

// Adds the markers passed and the beats reached between `from_ms` and `to_ms` (sound position for
// markers, `wrapped` when a loop went round; played time for beats) to `notices`.
void CollectTimeline(const MixerVoice& voice, double from_ms, double to_ms, bool wrapped, double played_from,
                     double played_to, std::vector<MixerNotice>& notices);

} // namespace audio_impl
