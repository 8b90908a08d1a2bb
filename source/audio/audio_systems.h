#pragma once
// The systems that make entities audible: AudioSystem plays the one-shot events of AudioComponents
// ("create", "enable", "disable", "destroy", named events) and moves the latest one with the entity;
// AudioLoopSystem keeps, fades and stops each AudioLoopComponent's loop; AudioListenerSystem places
// listener 0 at the entity. All run in the serial update, order 100. MusicEnergyAffectorSystem lists the
// music energy's affectors.

#include "component_framework/component_updator.h"
#include "component_framework/message_listener.h"
#include "component_framework/message_types_world.h"
#include "components/audio/audio_component.h"
#include "components/audio/audio_listener_component.h"
#include "components/audio/audio_loop_component.h"
#include "components/audio/music_energy_affector_component.h"

class AudioSystem : public ZEF::ComponentUpdator<AudioComponent, AudioSystem, 0>,
                    public MessageListener<AudioComponent, Message_NamedEvent>
{
public:
    AudioSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager);
    ~AudioSystem() override;
    void OnComponentAddedToEntity(ZEF::Entity* entity, AudioComponent* component) override;
    void OnEnabledChanged(ZEF::Entity* entity, AudioComponent* component) override;
    void OnEntityDestroying(ZEF::Entity* entity) override;
    void OnMessage(ZEF::Entity* entity, AudioComponent* component, Message_NamedEvent* message) override;
    void UpdateComponent(ZEF::Entity* entity, AudioComponent* component);
};

class AudioLoopSystem : public ZEF::ComponentUpdator<AudioLoopComponent, AudioLoopSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void OnComponentAddedToEntity(ZEF::Entity* entity, AudioLoopComponent* loop) override;
    void OnComponentRemovingFromEntity(ZEF::Entity* entity, AudioLoopComponent* loop) override;
    void OnEnabledChanged(ZEF::Entity* entity, AudioLoopComponent* loop) override;
    void UpdateComponent(ZEF::Entity* entity, AudioLoopComponent* loop);
};

class AudioListenerSystem : public ZEF::ComponentUpdator<AudioListenerComponent, AudioListenerSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
    void UpdateComponent(ZEF::Entity* entity, AudioListenerComponent* listener);
};

// The music energy's affectors: the music director asks it for the affectors in a box round the camera
// (GetEntitiesInBox); it updates nothing itself.
class MusicEnergyAffectorSystem
    : public ZEF::ComponentUpdator<MusicEnergyAffectorComponent, MusicEnergyAffectorSystem, 0>
{
public:
    using ComponentUpdator::ComponentUpdator;
};

// Links the audio systems into the program (their registrations live beside them).
void RegisterAudioSystems();
