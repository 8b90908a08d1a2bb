#pragma once
// Entity sounds: one-shot events played for every enabled AudioComponent of an entity (named
// "<event_root>/<name>", with a suffix chosen by the physics audio material under or around the entity),
// and the looping event of an AudioLoopComponent. Main thread, through the game's audio facade.

#include <cstdint>
#include <string>
#include <utility>

class AudioComponent;
class AudioLoopComponent;
namespace ZEF {
class Entity;
}

struct AudioEventRequest
{
    AudioEventRequest() = default;
    AudioEventRequest(std::string event_name, bool check_material, bool check_directions)
        : name(std::move(event_name)), check_physics_material(check_material),
          check_all_directions(check_directions)
    {
    }

    std::string name;
    float intensity = 0.0f;
    bool set_intensity = false;
    bool check_physics_material = false;
    bool check_all_directions = false;
};

// Plays the request on every enabled AudioComponent of the entity.
void PlayEntityAudioEvent(ZEF::Entity* entity, const AudioEventRequest& request);
// The same, for callers that hold it as a function.
void PlayEntityAudioEventForwarder(ZEF::Entity* entity, const AudioEventRequest& request);
// The component's visibility gate, then PlayEntityAudioEvent.
void PlayAudioComponentEvent(ZEF::Entity* entity, const AudioComponent* component,
                             const AudioEventRequest& request);
// Starts the loop if it is not playing, updates its "intensity" and refills its volume.
void PlayAudioLoop(ZEF::Entity* entity, AudioLoopComponent* loop, float intensity);

// The material suffix of an entity sound: the relation text of the component's group meeting the ground
// the probes find ("liquid" when they cross two liquid cells or more); false without one.
bool FindMaterialSuffix(ZEF::Entity* entity, int32_t own_group, bool check_all_directions,
                        std::string& suffix);

// Attaches an event to the entity's audio record (its first AudioComponent): the event follows the entity
// as its latest one. A handle of -1 detaches the current one, stopping it when `stop_detached` is set.
void EntityAudioAttach(ZEF::Entity* entity, int32_t handle, bool follow_position, bool stop_detached);
