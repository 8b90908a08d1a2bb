/*
 * Does the per-voice arithmetic of the mixer: parameter values become gain and pitch factors,
 * positions become left and right gains, and the stretch covered by a block becomes marker and
 * beat notices. Parameter and low-pass values persist in the voice between blocks, while the free
 * functions work from what they are given and leave the voice unchanged.
 */
#include "audio/mixer_voice.h"

#include <algorithm>
#include <cmath>

namespace audio_impl {

MixerVoice::MixerVoice(int32_t voice_handle, std::shared_ptr<const VoiceSetup> voice_setup)
    : handle(voice_handle), setup(std::move(voice_setup))
{
    for (const BankParameter& parameter : setup->parameters) {
        // One value per setup parameter, in the same order, because the methods below index both
        // lists with one i.
        parameter_values.push_back(parameter.value);
    }
}

void MixerVoice::SetParameter(const std::string& name, float value)
{
    if (name == "lowpass") {
        // Muffling is where a sound is heard from: a cue without a place (the interface's, the music)
        // is authored without it and stays clear.
        if (setup->spatial) {
            lowpass = std::clamp(value, 0.0f, 1.0f);
        }
        return;
    }
    for (std::size_t i = 0; i < setup->parameters.size(); ++i) {
        if (setup->parameters[i].name == name) {
            // Stored as given; ParameterGain and ParameterPitch clamp on reading. A name that
            // matches nothing is ignored.
            parameter_values[i] = value;
        }
    }
}

float MixerVoice::ParameterGain() const
{
    float gain = 1.0f;
    for (std::size_t i = 0; i < setup->parameters.size(); ++i) {
        if (setup->parameters[i].effect == ParameterEffect::Volume) {
            gain *= std::clamp(parameter_values[i], 0.0f, 1.0f);
        }
    }
    return gain;
}

float MixerVoice::ParameterPitch() const
{
    float pitch = 1.0f;
    for (std::size_t i = 0; i < setup->parameters.size(); ++i) {
        if (setup->parameters[i].effect == ParameterEffect::Pitch) {
            // The lower bound keeps the factor above 0, so a pitch of 0 cannot stop a voice from
            // advancing.
            pitch *= std::clamp(parameter_values[i], 0.125f, 8.0f);
        }
    }
    return pitch;
}

void SpatialGains(const MixerVoice& voice, const float listener[3], float gain, float& left, float& right)
{
    const VoiceSetup& setup = *voice.setup;
    if (!setup.spatial) {
        left = right = gain;
        return;
    }
    const float dx = voice.state.x - listener[0];
    const float dy = voice.state.y - listener[1];
    const float dz = voice.state.z - listener[2];
    const float d = std::sqrt(dx * dx + dy * dy + dz * dz);
    // With distances 16 and 480, a source at 32 gets 16/32 * 448/464, about 0.48. The middle
    // branch implies max_distance > min_distance, so its divisor is positive.
    float attenuation = 1.0f;
    if (d >= setup.max_distance) {
        attenuation = 0.0f;
    } else if (d > setup.min_distance) {
        // Inverse fall-off, bent down to reach silence at the maximum distance.
        attenuation = std::max(setup.min_distance, 1.0f) / d * (setup.max_distance - d) /
                      (setup.max_distance - setup.min_distance);
        // A min_distance below 1 is raised to 1 in the numerator, which can lift the result above
        // full gain close by.
        attenuation = std::min(attenuation, 1.0f);
    }
    // Constant power, scaled so a source straight ahead plays at full gain on both sides.
    const float pan = std::clamp(dx / std::max(setup.max_distance * 0.5f, 1.0f), -1.0f, 1.0f);
    // Maps pan -1..1 to 0..90 degrees. At dx 0 both sides get 1; at dx of half max_distance the
    // left gets 0 and the right about 1.41.
    const float angle = (pan + 1.0f) * 0.78539816f;
    left = gain * attenuation * std::cos(angle) * 1.41421356f;
    right = gain * attenuation * std::sin(angle) * 1.41421356f;
}

float LowpassCoefficient(float lowpass)
{
    // The scale is exponential, so equal steps sound alike: 0.5 gives 2000 Hz and a coefficient of
    // about 0.23.
    const float cutoff = 20000.0f * std::pow(0.01f, std::clamp(lowpass, 0.0f, 1.0f));
    return 1.0f - std::exp(-6.2831853f * cutoff / static_cast<float>(kMixRate));
}

namespace {

void CollectMarkers(const MixerVoice& voice, double from_ms, double to_ms, std::vector<MixerNotice>& notices)
{
    for (const BankMarker& marker : voice.setup->markers) {
        // The end is exclusive, so a marker on the border of two blocks is reported by the second
        // one alone.
        if (marker.ms >= from_ms && marker.ms < to_ms) {
            notices.push_back({MixerNoticeType::Marker, voice.handle, marker.name, 0, 0});
        }
    }
}

} // namespace

void CollectTimeline(const MixerVoice& voice, double from_ms, double to_ms, bool wrapped, double played_from,
                     double played_to, std::vector<MixerNotice>& notices)
{
    if (wrapped) {
        // After a wrap the stretch has two parts, the rest of the sound (1e300 stands for no upper
        // limit) and its beginning up to to_ms.
        CollectMarkers(voice, from_ms, 1e300, notices);
        CollectMarkers(voice, 0.0, to_ms, notices);
    } else {
        CollectMarkers(voice, from_ms, to_ms, notices);
    }
    const VoiceSetup& setup = *voice.setup;
    if (setup.tempo_bpm <= 0.0f) {
        return;
    }
    const double beat_ms = 60000.0 / setup.tempo_bpm;
    // Beats follow played time, so bars count on across loops. At 120 bpm a beat is 500 ms: a
    // block from 2495 to 2505 starts at k = 5, which in 4/4 is beat 2 of bar 2. beats_per_bar must
    // not be 0.
    for (int64_t k = static_cast<int64_t>(std::ceil(played_from / beat_ms)); k * beat_ms < played_to; ++k) {
        const int32_t beat = static_cast<int32_t>(k % setup.beats_per_bar) + 1;
        const int32_t bar = static_cast<int32_t>(k / setup.beats_per_bar) + 1;
        notices.push_back({MixerNoticeType::Beat, voice.handle, std::string(), beat, bar});
    }
}

} // namespace audio_impl
