/*
 * Plays electricity's sound events through the audio engine at the position they name, dropping
 * them while no engine exists; clearing puts back a default-constructed context.
 */
#include "game/application/electricity_context_install.h"

#include "audio/audio_engine.h"
#include "component_updators/electricity/electric_cells.h"

void InstallElectricityContext()
{
    GetElectricityContext().play_event_at = [](const std::string& name, float x, float y) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent("data/audio/Desktop/fx.snd", name, AudioPlayParams(x, y));
        }
    };
}

void ClearElectricityContext()
{
    GetElectricityContext() = ElectricityContext();
}
