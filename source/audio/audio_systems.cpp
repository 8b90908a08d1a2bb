/*
 * Starts, moves and stops entity sounds as components are added, switched, messaged, updated and
 * removed. Components keep an event handle; LiveParams turns it into the engine's live record,
 * where position, volume and stop requests are written. An event can end by itself, so the handle
 * is looked up again on each update and dropped once the engine returns null. Sounds are started
 * through the functions of entity_audio, which also store the new handle in the component.
 */
#include "audio/audio_systems.h"

#include "audio/audio_engine.h"
#include "audio/entity_audio.h"
#include "audio/material_relations.h"
#include "component_framework/entity_manager_templates.h"
#include "component_framework/event_manager.h"
#include "component_framework/system_auto_creator.h"

#include <cmath>

ZEF_REGISTER_SYSTEM(AudioListenerSystem);
ZEF_REGISTER_SYSTEM(AudioLoopSystem);
ZEF_REGISTER_SYSTEM(AudioSystem);
ZEF_REGISTER_SYSTEM(MusicEnergyAffectorSystem);

void RegisterAudioSystems() {}

namespace {

// Null covers three cases alike: no engine, handle -1, and an event the engine no longer has, so
// callers need a single test.
AudioPlayParams* LiveParams(int32_t handle)
{
    AudioEngine* audio = GetAudioEngine();
    return audio && handle != -1 ? audio->GetEventInstance(handle) : nullptr;
}

} // namespace

// [SECTION] AudioSystem

AudioSystem::AudioSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager)
    : ComponentUpdator(event_manager, entity_manager)
{
    if (event_manager) {
        event_manager->AddListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

AudioSystem::~AudioSystem()
{
    if (mEventManager) {
        mEventManager->RemoveListener(this, ZEF::kEventEntityAboutToBeDestroyed);
    }
}

void AudioSystem::OnComponentAddedToEntity(ZEF::Entity* entity, AudioComponent* component)
{
    component->m_audio_physics_material = GetPhysicsAudioMaterialGroup(component->audio_physics_material);
    PlayAudioComponentEvent(entity, component, AudioEventRequest("create", false, false));
}

void AudioSystem::OnEnabledChanged(ZEF::Entity* entity, AudioComponent* component)
{
    PlayAudioComponentEvent(entity, component,
                            AudioEventRequest(component->IsEnabled() ? "enable" : "disable", false, false));
}

void AudioSystem::OnEntityDestroying(ZEF::Entity* entity)
{
    // The notification is not tied to one component type, so an entity without an AudioComponent
    // is skipped here.
    AudioComponent* component =
        mEntityManager ? mEntityManager->GetFirstComponent<AudioComponent>(entity) : nullptr;
    if (component) {
        PlayAudioComponentEvent(entity, component, AudioEventRequest("destroy", false, false));
    }
}

void AudioSystem::OnMessage(ZEF::Entity* entity, AudioComponent* component, Message_NamedEvent* message)
{
    PlayAudioComponentEvent(entity, component,
                            AudioEventRequest(message->name, message->check_physics_material, false));
}

void AudioSystem::UpdateComponent(ZEF::Entity* entity, AudioComponent* component)
{
    if (!component->set_latest_event_position || component->m_latest_source == -1) {
        return;
    }
    // Only the latest event follows the entity; earlier ones stay where they were last placed.
    // Forgetting a dead handle makes later updates return at the first test.
    AudioPlayParams* params = LiveParams(component->m_latest_source);
    if (!params) {
        component->m_latest_source = -1;
        return;
    }
    params->x = entity->GetPosition().x;
    params->y = entity->GetPosition().y;
}

// [SECTION] AudioLoopSystem

void AudioLoopSystem::OnComponentAddedToEntity(ZEF::Entity* entity, AudioLoopComponent* loop)
{
    // auto_play starts the loop even on a disabled component; auto_play_if_enabled needs it
    // enabled.
    if (loop->auto_play || (loop->auto_play_if_enabled && loop->IsEnabled())) {
        PlayAudioLoop(entity, loop, 1.0f);
    }
}

void AudioLoopSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, AudioLoopComponent* loop)
{
    // Once the component is gone no update would move or fade the loop, so it is stopped here.
    if (AudioPlayParams* params = LiveParams(loop->m_source)) {
        params->is_alive = false;
    }
}

void AudioLoopSystem::OnEnabledChanged(ZEF::Entity* entity, AudioLoopComponent* loop)
{
    if (loop->IsEnabled()) {
        if (loop->play_on_component_enable) {
            PlayAudioLoop(entity, loop, 1.0f);
        }
        return;
    }
    if (loop->m_source == -1) {
        return;
    }
    if (AudioPlayParams* params = LiveParams(loop->m_source)) {
        params->is_alive = false;
    }
    // Clearing the handle makes the next PlayAudioLoop start a new event instead of adjusting the
    // one that is fading out.
    loop->m_intensity = 0.0f;
    loop->m_source = -1;
}

void AudioLoopSystem::UpdateComponent(ZEF::Entity* entity, AudioLoopComponent* loop)
{
    if (loop->m_source == -1) {
        return;
    }
    // The fade is per update, not per second, and PlayAudioLoop puts m_volume back to 1, so
    // repeated calls keep a loop alive. With a speed of 0.25 the volume goes 0.75, 0.5, 0.25, 0
    // and the loop stops on the fourth update.
    loop->m_volume -= loop->volume_autofade_speed;
    AudioPlayParams* params = LiveParams(loop->m_source);
    if (!params) {
        loop->m_source = -1;
        return;
    }
    params->volume = loop->m_volume;
    // The record still holds the position of the previous update, so it must be read before the
    // new one is written. The speed is therefore in pixels per update: 3 across and 4 down gives
    // 5.
    const float old_x = params->x;
    const float old_y = params->y;
    params->x = entity->GetPosition().x;
    params->y = entity->GetPosition().y;
    if (loop->set_speed_parameter) {
        const float dx = loop->set_speed_parameter_only_based_on_y_movement ? 0.0f : params->x - old_x;
        const float dy = loop->set_speed_parameter_only_based_on_x_movement ? 0.0f : params->y - old_y;
        GetAudioEngine()->SetAudioEventParameter(loop->m_source, "speed", std::sqrt(dx * dx + dy * dy));
    }
    if (loop->m_volume <= 0.0f) {
        params->is_alive = false;
        loop->m_source = -1;
    }
}

// [SECTION] AudioListenerSystem

void AudioListenerSystem::UpdateComponent(ZEF::Entity* entity, AudioListenerComponent* listener)
{
    if (AudioEngine* audio = GetAudioEngine()) {
        // Each update overwrites listener 0, so with several listener components the last one
        // updated decides the position.
        const float position[4] = {entity->GetPosition().x, entity->GetPosition().y, listener->z, 0.0f};
        audio->SetListener(0, position);
    }
}
