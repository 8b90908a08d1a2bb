/*
 * Fills the shared electricity context with functions for bolt sounds, tagged audio loops and
 * screen shake, plus two gold-sound limits. The functions look up the audio engine, entity manager
 * and world on each call, so they keep no pointer to any of them.
 */
#include "game/application/room_wiring/electricity_context_install.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/audio/audio_loop_component.h"
#include "game/application/world/game_world.h"
#include "gameplay_utils/contexts/electricity_context.h"
#include "persistence/magic_numbers.h"

void InstallElectricityContext()
{
    ElectricityContext& context = GetElectricityContext();
    // The spark of a bolt is a material's sound and lives in the materials bank.
    context.play_event_at = [](const std::string& name, float x, float y) {
        if (AudioEngine* audio = GetAudioEngine()) {
            audio->PlayEvent("data/audio/Desktop/materials.snd", name, AudioPlayParams(x, y));
        }
    };
    context.play_tagged_loop = [](ZEF::Entity* entity, const std::string& tag, float intensity) {
        if (auto* loop =
                GetGlobalEntityManager()->GetFirstComponentWithTag<AudioLoopComponent>(entity, tag)) {
            PlayAudioLoop(entity, loop, intensity);
        }
    };
    context.screen_shake = [](float strength, const kuvo::math::CVector2<float>& position) {
        // A strength of zero or less adds no shake, nor does a call while no world exists.
        if (GameWorld* world = GetGameWorld(); world && strength > 0.0f) {
            world->AddScreenShake(strength, position);
        }
    };
    // Both limits are copied, so a later change of the tunables needs another install.
    context.gold_sound_min_amount = AUDIO_PICK_GOLD_SAND_MIN_AMOUNT_FOR_SOUND;
    context.gold_sound_accumulation_frames = AUDIO_PICK_GOLD_SAND_AMOUNT_ACCUMULATION_FRAMES;
}

void ClearElectricityContext()
{
    GetElectricityContext() = ElectricityContext();
}
