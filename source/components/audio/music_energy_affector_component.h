/*
 * Carries the settings by which an entity sways the music, as data only; the member list supplies
 * every field of the class.
 */
#pragma once
// MusicEnergyAffectorComponent: pulls the music energy towards a target while its entity is near, and may
// call for danger music.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

// Danger music and is_enemy are on by default, so an entity meant only to colour the music must
// switch them off. The fog test is a strict "greater than": at the default of 200, fog of 200
// still lets the component work and 201 silences it. A fade_range of 0, the default, means no
// fading by distance. The last multiplier is the one number here without a range.
#define MUSIC_ENERGY_AFFECTOR_COMPONENT_MEMBERS(X)                                                           \
    X(float, energy_target, 0.5f, kuvo::meta::Range(0.0f, 1.0f), "the energy this makes music go towards")   \
    X(float, fade_range, 0.0f, kuvo::meta::Range(0.0f, 256.0f),                                              \
      "if > 0, fade between 0 and energy_target based on distance to this entity")                           \
    X(bool, trigger_danger_music, true, kuvo::meta::Plain(),                                                 \
      "if 1, attempts to trigger danger music no matter what energy level is reached")                       \
    X(int, fog_of_war_threshold, 200, kuvo::meta::Range(0, 255),                                             \
      "if fog of war at position of this entity is greater than 'fog_of_war_threshold', this has  no "       \
      "effect")                                                                                              \
    X(bool, is_enemy, true, kuvo::meta::Plain(), "")                                                         \
    X(float, energy_lerp_up_speed_multiplier, 0.0f, kuvo::meta::Plain(), "")

class MusicEnergyAffectorComponent : public ZEF::Component
{
    ZEF_COMPONENT(MusicEnergyAffectorComponent, MUSIC_ENERGY_AFFECTOR_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(MusicEnergyAffectorComponent);
