#include "audio/impact_audio_output.h"

#include "audio/audio_context.h"
#include "audio/audio_engine.h"

int32_t FacadeImpactAudioOutput::PlayEvent(const std::string& bank, const std::string& event, float x,
                                           float y)
{
    AudioEngine* audio = GetAudioEngine();
    return audio ? audio->PlayEvent(bank, event, AudioPlayParams(x, y)) : -1;
}

void FacadeImpactAudioOutput::SetEventParameter(int32_t handle, const std::string& name, float value)
{
    if (AudioEngine* audio = GetAudioEngine()) {
        audio->SetAudioEventParameter(handle, name, value);
    }
}

double FacadeImpactAudioOutput::GetGameTime()
{
    return GetAudioContext().GetGameTime();
}

void FacadeImpactAudioOutput::AddDebugMarker(float x, float y, float extent, const std::string& text,
                                             int32_t frames)
{
    if (marker_sink) {
        marker_sink(x, y, extent, text, frames);
    }
}
