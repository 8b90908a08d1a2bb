/*
 * Plays events and loops for entities and keeps the resulting handles in their audio components. A
 * one-shot event gets its name from the component's root, the request and, if asked for, a suffix
 * found by probing the world cells near the entity. PlayAudioLoop is meant to be called
 * repeatedly: it starts the loop once, then only updates intensity and renews the volume that
 * AudioLoopSystem fades. EntityAudioAttach replaces or clears the handle that AudioSystem moves
 * with the entity.
 */
#include "audio/entity_audio.h"

#include "audio/audio_context.h"
#include "audio/audio_engine.h"
#include "audio/material_relations.h"
#include "component_framework/entity.h"
#include "component_framework/entity_manager.h"
#include "component_framework/entity_manager_templates.h"
#include "components/audio/audio_component.h"
#include "components/audio/audio_loop_component.h"
#include "components/player/character_data_component.h"

#include <cmath>

namespace {

struct ProbeResult
{
    bool found = false;
    int32_t group = 0;
    int32_t liquid_count = 0;
};

int32_t RoundHalfAway(float value)
{
    return static_cast<int32_t>(std::floor(value >= 0.0f ? value + 0.5f : value - 0.5f));
}

// Walks up to eight cells from the entity in steps of (dx, dy) and stops at the first cell that is
// neither empty, gas nor liquid and has a group of 0 or more. Liquid is counted and passed
// through, so two liquid cells above a floor give both a count of 2 and the floor's group.
ProbeResult ProbeGround(ZEF::Entity* entity, int32_t dx, int32_t dy, float offset, int32_t frame)
{
    const kuvo::math::CVector2<float>& at = entity->GetPosition();
    // Scaling the offset by scale.x mirrors the probe along with a flipped entity.
    int32_t x = RoundHalfAway(at.x + offset * entity->GetTransform().scale.x);
    int32_t y = RoundHalfAway(at.y);
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    if (const CharacterDataComponent* character =
            entities ? entities->GetFirstComponent<CharacterDataComponent>(entity) : nullptr) {
        // For a character the walk begins 2 above the bottom of its collision box: with a value of
        // 6 it starts at y + 4 and, going down, ends at y + 11.
        y += static_cast<int32_t>(character->collision_aabb_max_y.Get(frame)) - 2;
    }
    ProbeResult result;
    const IAudioContext& context = GetAudioContext();
    for (int32_t step = 0; step < 8; ++step, x += dx, y += dy) {
        const AudioGroundCell cell = context.GetGroundCell(x, y);
        if (cell.empty || cell.gas) {
            continue;
        }
        if (cell.liquid) {
            ++result.liquid_count;
            continue;
        }
        if (cell.group < 0) {
            continue;
        }
        result.found = true;
        result.group = cell.group;
        return result;
    }
    return result;
}

bool IsVisible(const ZEF::Entity* entity)
{
    const IAudioContext& context = GetAudioContext();
    float window[4];
    // Without a simulated window nothing counts as visible. The window is x, y, width, height with
    // its edges included, and fog of 240 or more hides the entity.
    if (!context.GetSimulatedWindow(window)) {
        return false;
    }
    const float x = entity->GetPosition().x;
    const float y = entity->GetPosition().y;
    return x >= window[0] && x <= window[0] + window[2] && y >= window[1] && y <= window[1] + window[3] &&
           context.SampleFog(x, y) < 240.0f;
}

} // namespace

// Probes around the entity, or below it at three offsets, and looks up the relation between
// own_group and what was hit. Returns false and leaves suffix untouched when nothing was hit or
// the two groups have no relation.
bool FindMaterialSuffix(ZEF::Entity* entity, int32_t own_group, bool check_all_directions,
                        std::string& suffix)
{
    const int32_t liquid = GetPhysicsAudioMaterialGroup("liquid");
    const int32_t frame = GetAudioContext().GetFrameNumber();
    ProbeResult probes[4];
    int32_t count = 0;
    if (check_all_directions) {
        // The order is a priority: the first probe that finds a group decides, so +y wins over -y,
        // and both win over the sides.
        const int32_t steps[4][2] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};
        for (const auto& step : steps) {
            probes[count++] = ProbeGround(entity, step[0], step[1], 0.0f, frame);
        }
    } else {
        for (float offset : {0.0f, 2.0f, 3.0f}) {
            probes[count++] = ProbeGround(entity, 0, 1, offset, frame);
        }
    }
    int32_t liquid_cells = 0;
    int32_t ground = -1;
    for (int32_t i = 0; i < count; ++i) {
        liquid_cells += probes[i].liquid_count;
        if (ground < 0 && probes[i].found) {
            ground = probes[i].group;
        }
    }
    // Liquid is summed over all probes and overrides solid ground: counts of 1, 1 and 0 are
    // enough, while a single liquid cell is ignored.
    if (liquid_cells >= 2) {
        ground = liquid;
    }
    const std::string* relation = ground >= 0 ? GetPhysicsAudioMaterialRelation(own_group, ground) : nullptr;
    if (!relation) {
        return false;
    }
    suffix = "_" + *relation;
    return true;
}

void PlayEntityAudioEvent(ZEF::Entity* entity, const AudioEventRequest& request)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    AudioEngine* audio = GetAudioEngine();
    if (!entity || !entities) {
        return;
    }
    GetPhysicsAudioMaterialGroup("liquid");
    // Each enabled AudioComponent of the entity plays the event from its own file and root. Root
    // "player", request "land" and relation "rock" give "player/land_rock"; without a relation the
    // plain "player/land" is played.
    for (auto it = entities->GetComponentIterator<AudioComponent>(entity);
         AudioComponent* component = it.NextEnabled();) {
        std::string name = component->event_root + "/" + request.name;
        std::string suffix;
        if (request.check_physics_material && FindMaterialSuffix(entity, component->m_audio_physics_material,
                                                                 request.check_all_directions, suffix)) {
            name += suffix;
        }
        const int32_t handle =
            audio ? audio->PlayEvent(component->file, name,
                                     AudioPlayParams(entity->GetPosition().x, entity->GetPosition().y))
                  : -1;
        // A failed start keeps the earlier m_latest_source. Past this test audio is not null,
        // because a missing engine also yields -1.
        if (handle == -1) {
            continue;
        }
        component->m_latest_source = handle;
        if (request.set_intensity) {
            audio->SetAudioEventParameter(handle, "intensity", request.intensity);
        }
    }
}

void PlayEntityAudioEventForwarder(ZEF::Entity* entity, const AudioEventRequest& request)
{
    PlayEntityAudioEvent(entity, request);
}

// The component serves only for the visibility test, and a null one skips it; the playing itself
// goes through the entity's enabled AudioComponents.
void PlayAudioComponentEvent(ZEF::Entity* entity, const AudioComponent* component,
                             const AudioEventRequest& request)
{
    if (component && component->play_only_if_visible && !IsVisible(entity)) {
        return;
    }
    PlayEntityAudioEvent(entity, request);
}

void PlayAudioLoop(ZEF::Entity* entity, AudioLoopComponent* loop, float intensity)
{
    AudioEngine* audio = GetAudioEngine();
    if (!audio || !loop) {
        return;
    }
    if (loop->m_source == -1) {
        AudioPlayParams params(entity->GetPosition().x, entity->GetPosition().y);
        params.use_lowpass = loop->calculate_material_lowpass;
        loop->m_source = audio->PlayEvent(loop->file, loop->event_name, params);
        // Sent on each start because m_intensity may still hold the same value from an earlier
        // event, in which case the comparison below would send nothing to the new one.
        audio->SetAudioEventParameter(loop->m_source, "intensity", intensity);
    }
    if (loop->m_intensity != intensity) {
        audio->SetAudioEventParameter(loop->m_source, "intensity", intensity);
        loop->m_intensity = intensity;
    }
    // Cancels the fade so far; AudioLoopSystem writes the value to the event on its next update.
    loop->m_volume = 1.0f;
}

void EntityAudioAttach(ZEF::Entity* entity, int32_t handle, bool follow_position, bool stop_detached)
{
    ZEF::EntityManager* entities = GetGlobalEntityManager();
    AudioComponent* component =
        entity && entities ? entities->GetFirstComponent<AudioComponent>(entity) : nullptr;
    if (!component) {
        return;
    }
    // Handle -1 means detach. The old event is stopped only with stop_detached; otherwise it plays
    // on without following the entity.
    if (handle == -1) {
        AudioEngine* audio = GetAudioEngine();
        AudioPlayParams* params =
            audio && stop_detached ? audio->GetEventInstance(component->m_latest_source) : nullptr;
        if (params) {
            params->is_alive = false;
        }
        component->m_latest_source = -1;
        return;
    }
    // The event held before is not stopped here, and stop_detached has no effect on this path. The
    // follow flag belongs to the component, so it also applies to events it plays later.
    component->m_latest_source = handle;
    component->set_latest_event_position = follow_position;
}
