/*
 * Stores the settings of one attack, together with the little state that attack needs between
 * frames. The rows cover when the attack may be chosen, how long it blocks others, and what it
 * spawns and where. The component macro makes the members from them, and the last line registers
 * the type. Nothing here decides or fires; the fields are input for the code that does.
 */
#pragma once
// AIAttackComponent: one extra attack a creature of the animal AI may choose: reach, odds, timing,
// animation and projectile.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"

#include <string>

// min_distance and max_distance form a window: with 10 and 160, an enemy at 120 is in reach and
// one at 5 is too close, so keep the minimum below the maximum. angular_range_deg counts to each
// side, so 45 gives a view of 90 degrees. frames_between (180) holds back this attack, while
// frames_between_global (30) holds back other ranged attacks after it. Counts of 2 and 4 give two
// to four projectiles, and the defaults of 1 and 1 give exactly one. With a shooting angle of 10,
// an aim 8 degrees off fires and one 15 degrees off does not.
#define AI_ATTACK_COMPONENT_MEMBERS(X)                                                                       \
    X(int, use_probability, 100, kuvo::meta::Range(0, 100),                                                  \
      "The probability for using this attack if it's otherwise possible")                                    \
    X(float, min_distance, 10.0f, kuvo::meta::Range(0.0f, 10000.0f),                                         \
      "The minimum distance from enemy at which we can perform this attack.")                                \
    X(float, max_distance, 160.0f, kuvo::meta::Range(0.0f, 10000.0f),                                        \
      "The maximum distance from enemy at which we can perform this attack.")                                \
    X(float, angular_range_deg, 90.0f, kuvo::meta::Range(0.0f, 90.0f),                                       \
      "When looking for threats/prey this is our field of view around the X axis. 90 means we scan the "     \
      "whole 180 degrees around the X axis, to the left and right.")                                         \
    X(int, state_duration_frames, 45, kuvo::meta::Range(0, 1000),                                            \
      "How long do we stay in the attack state, before other states are allowed?")                           \
    X(int, frames_between, 180, kuvo::meta::Range(0, 1000),                                                  \
      "The minimum number of frames we wait between these attacks")                                          \
    X(int, frames_between_global, 30, kuvo::meta::Range(0, 1000),                                            \
      "The minimum number of frames we wait after this attack before doing any other ranged attack")         \
    X(std::string, animation_name, "attack_ranged", kuvo::meta::Plain(),                                     \
      "The animation to play when performing this attack")                                                   \
    X(bool, attack_landing_ranged_enabled, false, kuvo::meta::Plain(),                                       \
      "If 1, we try to land before doing the attack, if there's ground near nearby under us")                \
    X(int, attack_ranged_action_frame, 2, kuvo::meta::Range(0, 1000),                                        \
      "The frame of the 'attack_ranged' animation during which the ranged attack actually occurs")           \
    X(float, attack_ranged_offset_x, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                             \
      "'attack_ranged_entity_file' is created here when performing a ranged attack")                         \
    X(float, attack_ranged_offset_y, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                             \
      "'attack_ranged_entity_file' is created here when performing a ranged attack")                         \
    X(float, attack_ranged_root_offset_x, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f), "")                    \
    X(float, attack_ranged_root_offset_y, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f), "")                    \
    X(bool, attack_ranged_use_message, false, kuvo::meta::Plain(),                                           \
      "If 1, we do ranged attacks by sending a Message_UseItem")                                             \
    X(bool, attack_ranged_predict, false, kuvo::meta::Plain(),                                               \
      "If 1, we attempt to predict target movement and shoot accordingly")                                   \
    X(std::string, attack_ranged_entity_file, "data/entities/projectiles/spear.xml",                         \
      kuvo::meta::FilePath("data/"),                                                                         \
      "File to projectile entity that is created when performing a ranged attack")                           \
    X(int, attack_ranged_entity_count_min, 1, kuvo::meta::Range(0, 1000),                                    \
      "Minimum number of projectiles shot when performing a ranged attack")                                  \
    X(int, attack_ranged_entity_count_max, 1, kuvo::meta::Range(0, 1000),                                    \
      "Maximum number of projectiles shot when performing a ranged attack")                                  \
    X(bool, attack_ranged_use_laser_sight, false, kuvo::meta::Plain(),                                       \
      "If 1, we draw a laser sight to our target. Requires entity to have a sprite with tag 'laser_sight'")  \
    X(bool, attack_ranged_aim_rotation_enabled, false, kuvo::meta::Plain(), "If 1, we use a laser sight")    \
    X(float, attack_ranged_aim_rotation_speed, 3.0f, kuvo::meta::Plain(),                                    \
      "How fast can we rotate our aim to track targets")                                                     \
    X(float, attack_ranged_aim_rotation_shooting_ok_angle_deg, 10.0f, kuvo::meta::Plain(),                   \
      "If our aim is closer than this to the target we shoot")                                               \
    X(float, mRangedAttackCurrentAimAngle, 0.0f, kuvo::meta::NoSerialize(),                                  \
      "which direction does our gun currently point at, physically saying?")                                 \
    X(int, mNextFrameUsable, 0, kuvo::meta::NoSerialize(), "")

// The two fields with the m prefix are run-time state marked NoSerialize, unlike the settings
// above them. mNextFrameUsable holds a frame number, not a remaining time, so it is compared with
// the current frame and not counted down. Both start at 0.
class AIAttackComponent : public ZEF::Component
{
    // The name given here must be the class's own, and the list is the one place to add a field.
    // Give a new row a default that keeps present creatures as they are, since entity files
    // written before it do not mention the field.
    ZEF_COMPONENT(AIAttackComponent, AI_ATTACK_COMPONENT_MEMBERS)
};
// Must follow the complete class, since registration needs the finished type. A new component
// needs such a line of its own to be known to the game.
ZEF_REGISTER_COMPONENT(AIAttackComponent);
