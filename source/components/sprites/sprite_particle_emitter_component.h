/*
 * Holds the recipe for image particles: how they look, how they start and move, how their start is
 * randomised, and when and how many are emitted. A particle begins from the base values, has the
 * random parts applied, and then changes over its lifetime by the per-second rates. Emission is
 * timed in frames, while delay, lifetime and the rates use seconds, so the two kinds of number
 * must not be mixed. Apart from mNextEmitFrame, the members are settings.
 */
#pragma once
// SpriteParticleEmitterComponent: scatters short-lived image sprites around its entity, optionally loading
// an entity at each emission.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/colour_and_material_list_forms.h"
#include "utils/math/aabb.h"
#include "utils/math/value_range.h"
#include "utils/math/vector2.h"

#include <string>

#define SPRITE_PARTICLE_EMITTER_COMPONENT_MEMBERS(X)                                                         \
    X(std::string, sprite_file, "", kuvo::meta::FilePath("data/"),                                           \
      "filepath to the sprite(s), supports the $[0-3] syntax")                                               \
    X(bool, sprite_centered, false, kuvo::meta::Plain(), "sets the offset to the center of the image")       \
    X(bool, sprite_random_rotation, false, kuvo::meta::Plain(),                                              \
      "rotates the sprite randomly in 90 degree angles")                                                     \
    X(bool, render_back, false, kuvo::meta::Plain(),                                                         \
      "if true, will set this particle to be behind entities (won't emit light)")                            \
    X(float, delay, 0.0f, kuvo::meta::Plain(), "delay in seconds...")                                        \
    X(float, lifetime, 0.0f, kuvo::meta::Plain(), "lifetime in seconds...")                                  \
    X(kuvo::CColorFloat, color, (kuvo::CColorFloat(1.0f, 1.0f, 1.0f, 1.0f)),                                 \
      kuvo::meta::Custom(XmlCustomColorFloat), "original color")                                             \
    X(kuvo::CColorFloat, color_change, (kuvo::CColorFloat(0.0f, 0.0f, 0.0f, 0.0f)),                          \
      kuvo::meta::Custom(XmlCustomColorFloat), "how much the color changes in a second")                     \
    X(bool, additive, false, kuvo::meta::Plain(),                                                            \
      "if 1, the sprites will be rendered using additive blending")                                          \
    X(bool, emissive, false, kuvo::meta::Plain(),                                                            \
      "if 1, the sprites will be rendered onto the emissive render target")                                  \
    X(kuvo::math::CVector2<float>, velocity, (kuvo::math::CVector2<float>()),                                \
      kuvo::meta::Custom(XmlCustomVector2<float>), "original velocity")                                      \
    X(kuvo::math::CVector2<float>, gravity, (kuvo::math::CVector2<float>()),                                 \
      kuvo::meta::Custom(XmlCustomVector2<float>), "gravity")                                                \
    X(float, velocity_slowdown, 0.0f, kuvo::meta::Plain(), "what percent of the velocity is slowed by *dt")  \
    X(float, rotation, 0.0f, kuvo::meta::Plain(), "original rotation in rads")                               \
    X(float, angular_velocity, 0.0f, kuvo::meta::Plain(), "how much rotation there is in a second")          \
    X(bool, use_velocity_as_rotation, false, kuvo::meta::Plain(),                                            \
      "do we rotate the sprite based on the velocity")                                                       \
    X(bool, use_rotation_from_velocity_component, false, kuvo::meta::Plain(),                                \
      "if set, will set the initial rotation based on the velocity component's velocity")                    \
    X(bool, use_rotation_from_entity, false, kuvo::meta::Plain(),                                            \
      "if set, will 'inherit' rotation from the entity")                                                     \
    X(float, entity_velocity_multiplier, 0.0f, kuvo::meta::Range(0.0f, 1.0f),                                \
      "0 = doesn't use the velocity from spawning entity at all, 1 = uses all")                              \
    X(kuvo::math::CVector2<float>, scale, (kuvo::math::CVector2<float>(1.0f, 1.0f)),                         \
      kuvo::meta::Custom(XmlCustomVector2<float>), "original scale")                                         \
    X(kuvo::math::CVector2<float>, scale_velocity, (kuvo::math::CVector2<float>()),                          \
      kuvo::meta::Custom(XmlCustomVector2<float>), "scale velocity per second")                              \
    X(ValueRange, randomize_lifetime, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),     \
      "this is added to the lifetime")                                                                       \
    X(types::aabb, randomize_position, types::aabb(), kuvo::meta::Custom(XmlCustomAabb),                     \
      "random offset for pos")                                                                               \
    X(bool, randomize_position_inside_hitbox, false, kuvo::meta::Plain(),                                    \
      "if set, will randomize position inside the hitbox aabb")                                              \
    X(types::aabb, randomize_velocity, types::aabb(), kuvo::meta::Custom(XmlCustomAabb),                     \
      "add this randomized velocity inside this o the velocity")                                             \
    X(types::aabb, randomize_scale, types::aabb(), kuvo::meta::Custom(XmlCustomAabb),                        \
      "add this randomized vector2 to scale")                                                                \
    X(ValueRange, randomize_rotation, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),     \
      "this is added to the rotation ")                                                                      \
    X(ValueRange, randomize_angular_velocity, (ValueRange{0.0f, 0.0f}),                                      \
      kuvo::meta::Custom(XmlCustomValueRange), "this is added to angular_velocity")                          \
    X(ValueRange, randomize_alpha, (ValueRange{0.0f, 0.0f}), kuvo::meta::Custom(XmlCustomValueRange),        \
      "this is added to the alpha")                                                                          \
    X(ValueRange, randomize_animation_speed_coeff, (ValueRange{0.0f, 0.0f}),                                 \
      kuvo::meta::Custom(XmlCustomValueRange),                                                               \
      "if set, animation speed is multiplied by a random value inside this range")                           \
    X(bool, velocity_always_away_from_center, false, kuvo::meta::Plain(),                                    \
      "if set, will make the velocity's rotation always away from center of randomized aabb")                \
    X(kuvo::math::CVector2<float>, expand_randomize_position, (kuvo::math::CVector2<float>()),               \
      kuvo::meta::Custom(XmlCustomVector2<float>),                                                           \
      "will add dt*this to randomize_position_aabb every frame")                                             \
    X(bool, camera_bound, true, kuvo::meta::Plain(), "if true, will be culled if not near the camera")       \
    X(float, camera_distance, 75.0f, kuvo::meta::Plain(),                                                    \
      "if the distance from camera (edges) is higher than this, this will be culled")                        \
    X(bool, is_emitting, true, kuvo::meta::Plain(), "disable this from emitting...")                         \
    X(int, count_min, 0, kuvo::meta::Plain(), "how many particles do we spawn at one time")                  \
    X(int, count_max, 1, kuvo::meta::Plain(), "how many particles do we spawn at one time")                  \
    X(int, emission_interval_min_frames, 5, kuvo::meta::Range(0, 200), "how often do we emit particles")     \
    X(int, emission_interval_max_frames, 10, kuvo::meta::Range(0, 200), "how often do we emit particles")    \
    X(std::string, entity_file, "", kuvo::meta::FilePath("data/"),                                           \
      "if set, this entity is loaded to the emission position by the emitter when it emits")                 \
    X(int, mNextEmitFrame, 0, kuvo::meta::NoSerialize(), "")

// Rates build on the starting values. An alpha of 1 with a color_change alpha of -0.5 reaches 0
// after 2 seconds, and a scale of 1 with a scale_velocity of 0.5 reaches 2 in the same time.
// entity_velocity_multiplier passes on a share of the spawning entity's velocity: 0.25 of a speed
// of 80 adds 20. expand_randomize_position alters the position box while the emitter runs, so
// randomize_position is not a fixed setting once it is non-zero. Lifetime and its random part both
// default to 0, so an entity file has to give one of them for particles to last.
class SpriteParticleEmitterComponent : public ZEF::Component
{
    // The count and interval pairs are spans, so keep the minimum no greater than the maximum. The
    // defaults allow 0 to 1 particles at an emission, so one may bring none, with 5 to 10 frames
    // between emissions. camera_distance matters while camera_bound is true and is measured from
    // the camera's edges: at the default 75, an emitter 80 away is culled and one 70 away is not.
    // mNextEmitFrame is NoSerialize and starts at 0, so the schedule is not part of the saved
    // data. additive and emissive are separate choices, one for blending and one for the render
    // target.
    ZEF_COMPONENT(SpriteParticleEmitterComponent, SPRITE_PARTICLE_EMITTER_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(SpriteParticleEmitterComponent);
