/*
 * Gathers the data for a character's body and its contact with the ground: collision box, mass,
 * gravity, flying energy and the effect of landing. The settings are serialized, while the
 * m-prefixed fields at the end of the list are NoSerialize and start from their defaults after a
 * load. The ground flags are an exception to watch: is_on_ground, is_on_slippery_ground and
 * ground_stickyness describe a momentary state but are Plain. CharacterPlatformingComponent holds
 * the speeds for walking, jumping and flying, so a change to movement often concerns both
 * components.
 */
#pragma once
// CharacterDataComponent: a character's collision box, mass, gravity, flying energy and ground-hit effect,
// and its run-time velocity and ground state.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "reflection/lens_value.h"
#include "reflection/xml_member.h"

// A row has one metadata slot, so the collision bounds join their XML converter and their range
// through IMetaCustom::MakeFrom. The parentheses around a LensValue default are required: braces
// do not group for the preprocessor, and the commas inside would split the default into extra
// arguments. The four bounds default to 0, a box without width or height until data sets it. Keep
// each min at or below its max: -2 and 2 in x give a width of 4, but the ranges alone would also
// admit min 5 with max -5.
#define CHARACTER_DATA_COMPONENT_MEMBERS(X)                                                                  \
    X(int, platforming_type, 0, kuvo::meta::Range(0, 3), "0 = oldest, 1 = newer, 2 = safest")                \
    X(LensValue<float>, collision_aabb_min_x, (LensValue<float>{0.0f, 0.0f, -1}),                            \
      IMetaCustom::MakeFrom(kuvo::meta::Custom(XmlCustomLensValue<float>),                                   \
                            kuvo::meta::Range(-15.0f, 15.0f)),                                               \
      "")                                                                                                    \
    X(LensValue<float>, collision_aabb_max_x, (LensValue<float>{0.0f, 0.0f, -1}),                            \
      IMetaCustom::MakeFrom(kuvo::meta::Custom(XmlCustomLensValue<float>),                                   \
                            kuvo::meta::Range(-15.0f, 15.0f)),                                               \
      "")                                                                                                    \
    X(LensValue<float>, collision_aabb_min_y, (LensValue<float>{0.0f, 0.0f, -1}),                            \
      IMetaCustom::MakeFrom(kuvo::meta::Custom(XmlCustomLensValue<float>),                                   \
                            kuvo::meta::Range(-15.0f, 15.0f)),                                               \
      "")                                                                                                    \
    X(LensValue<float>, collision_aabb_max_y, (LensValue<float>{0.0f, 0.0f, -1}),                            \
      IMetaCustom::MakeFrom(kuvo::meta::Custom(XmlCustomLensValue<float>),                                   \
                            kuvo::meta::Range(-15.0f, 15.0f)),                                               \
      "")                                                                                                    \
    X(float, mass, 1.0f, kuvo::meta::Range(0.0f, 10.0f), "1.0 = approx. mass of player")                     \
    X(int, buoyancy_check_offset_y, -6, kuvo::meta::Range(-1000, 1000), "")                                  \
    X(float, gravity, 100.0f, kuvo::meta::Range(0.0f, 250.0f), "")                                           \
    X(LensValue<float>, fly_time_max, (LensValue<float>{0.0f, 0.0f, -1}),                                    \
      kuvo::meta::Custom(XmlCustomLensValue<float>), "how much flying energy + ")                            \
    X(float, fly_recharge_spd, 0.0f, kuvo::meta::Range(0.0f, 250.0f), "")                                    \
    X(float, fly_recharge_spd_ground, 0.0f, kuvo::meta::Range(0.0f, 250.0f), "")                             \
    X(bool, flying_needs_recharge, false, kuvo::meta::Plain(), "const variable... player has this as true")  \
    X(int, flying_in_air_wait_frames, 44, kuvo::meta::Range(0, 200),                                         \
      "to fix the tap tap tap flying cheese, we wait this many frames before recharging in air")             \
    X(int, flying_recharge_removal_frames, 8, kuvo::meta::Range(0, 20),                                      \
      "another fix to the tap tap - this is how many frames from pressing down up we'll remove fly charge")  \
    X(int, climb_over_y, 3, kuvo::meta::Range(0, 10), "")                                                    \
    X(int, check_collision_max_size_x, 5, kuvo::meta::Range(0, 50), "")                                      \
    X(int, check_collision_max_size_y, 5, kuvo::meta::Range(0, 50), "")                                      \
    X(bool, is_on_ground, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, is_on_slippery_ground, false, kuvo::meta::Plain(), "")                                           \
    X(float, ground_stickyness, 0.0f, kuvo::meta::Plain(), "")                                               \
    X(bool, effect_hit_ground, false, kuvo::meta::Plain(), "")                                               \
    X(int, eff_hg_damage_min, 0, kuvo::meta::Plain(),                                                        \
      "if we want to damage ground when hitting it... this is the place")                                    \
    X(int, eff_hg_damage_max, 0, kuvo::meta::Plain(),                                                        \
      "if we want to damage ground when hitting it... this is the place")                                    \
    X(float, eff_hg_position_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                  \
    X(float, eff_hg_position_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                  \
    X(float, eff_hg_size_x, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                      \
    X(float, eff_hg_size_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                      \
    X(float, eff_hg_velocity_min_x, 0.0f, kuvo::meta::Range(-65.0f, 65.0f), "")                              \
    X(float, eff_hg_velocity_max_x, 0.0f, kuvo::meta::Range(-65.0f, 65.0f), "")                              \
    X(float, eff_hg_velocity_min_y, 0.0f, kuvo::meta::Range(-65.0f, 65.0f), "")                              \
    X(float, eff_hg_velocity_max_y, 0.0f, kuvo::meta::Range(-65.0f, 65.0f), "")                              \
    X(float, eff_hg_offset_y, 0.0f, kuvo::meta::Range(-15.0f, 15.0f), "")                                    \
    X(bool, eff_hg_update_box2d, false, kuvo::meta::Plain(),                                                 \
      "if true, will move physics bodies that it hits")                                                      \
    X(float, eff_hg_b2force_multiplier, 0.0035f, kuvo::meta::Plain(),                                        \
      "multiplies the velocity with this...")                                                                \
    X(float, destroy_ground, 0.0f, kuvo::meta::Plain(),                                                      \
      "how much damage do we do the ground when land on it")                                                 \
    X(int, mFramesOnGround, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mLastFrameOnGround, 0, kuvo::meta::NoSerialize(), "")                                             \
    X(kuvo::math::CVector2<float>, mVelocity, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),    \
      "")                                                                                                    \
    X(float, mFlyingTimeLeft, 1000.0f, kuvo::meta::NoSerialize(), "how much flying energy do we have left?") \
    X(bool, mCollidedHorizontally, false, kuvo::meta::NoSerialize(),                                         \
      "moved this here from CharacterCollisionComponent - since that is multithreaded and we needed a non "  \
      "multithreaded version")

// Flying energy is held in mFlyingTimeLeft, with fly_time_max as its maximum and separate recharge
// speeds for the ground and otherwise. Both speeds default to 0, so they add nothing until data
// sets them. Recharging in the air also waits for flying_in_air_wait_frames; at 60 frames a second
// the default 44 is about 0.73 seconds. Without that wait, a player tapping the key would regain
// energy between taps. The wait is counted in frames, so it lasts longer when the frame rate
// drops.
class CharacterDataComponent : public ZEF::Component
{
    // Ground damage on landing has two sources: the eff_hg_damage pair of the hit-ground effect,
    // and destroy_ground, which is a number of its own. Both are 0 by default, and
    // effect_hit_ground is off. Physics bodies are moved only with eff_hg_update_box2d set, and
    // the effect's velocity is then scaled by eff_hg_b2force_multiplier: 65 * 0.0035 is about
    // 0.23. A change to the velocity range therefore changes the push on bodies as well.
    ZEF_COMPONENT(CharacterDataComponent, CHARACTER_DATA_COMPONENT_MEMBERS)
};
// mCollidedHorizontally shares its name with a field of CharacterCollisionComponent but has its
// own storage, so writing one leaves the other unchanged.
ZEF_REGISTER_COMPONENT(CharacterDataComponent);
