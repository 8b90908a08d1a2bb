/*
 * Declares the data of a creature AI as one macro list of rows, which the class at the end hands
 * to ZEF_COMPONENT, so a field's type, name, default, metadata and help text live together in a
 * single row. Settings carry Range, Plain, FilePath, Object or Custom metadata, while most
 * run-time fields carry NoSerialize. The state stack and the current job are held by value, so
 * this header needs the full definitions from animal_ai_state.h, unlike a component that keeps a
 * bare pointer and can do with a forward declaration. The class body adds no logic beyond what the
 * macro supplies.
 */
#pragma once
// AnimalAIComponent: the settings and run-time state of a creature driven by the animal AI.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/creatures/animal_ai_state.h"
#include "grid/cells/config_explosion.h"
#include "grid/cells/serialize_material.h"
#include "utils/any/math_value_types.h"

// Each row passes X five arguments: type, name, default, metadata, help text. Commas inside
// parentheses stay within one argument, as in Range(0, 20), but braces and angle brackets give no
// such cover: a default of {1.0f, 2.0f} would split in two, so wrap it in parentheses as the
// mAggression row does. Every row but the last must end in a backslash. Don't put a // comment
// inside the list, because lines are joined before comments are removed and it would swallow the
// rows after it. Min and max fields carry separate ranges, so no row ties one to the other.
#define ANIMAL_AI_COMPONENT_MEMBERS(X)                                                                       \
    X(int, ai_state, 0, kuvo::meta::Range(0, 20), "Current state of ai, defines what the animal is doing")   \
    X(int, ai_state_timer, 0, kuvo::meta::Range(0, 1000),                                                    \
      "If not 0, then we wait till this frame to pop current state from our state stack")                    \
    X(std::string, preferred_job, "", kuvo::meta::Plain(),                                                   \
      "We always do this job, unless interrupted (i.e. by taking fire damage)")                              \
    X(int, escape_if_damaged_probability, 30, kuvo::meta::Plain(),                                           \
      "If 1, we try to escape if someone with a better food chain rank damages us")                          \
    X(int, eye_offset_x, 0, kuvo::meta::Range(-100, 100),                                                    \
      "We cast rays from our position + eye_offset to check if we can see something")                        \
    X(int, eye_offset_y, 0, kuvo::meta::Range(-100, 100),                                                    \
      "We cast rays from our position + eye_offset to check if we can see something")                        \
    X(bool, attack_only_if_attacked, false, kuvo::meta::Plain(),                                             \
      "If 1, we never attack anyone unless attacked before by someone")                                      \
    X(bool, dont_counter_attack_own_herd, false, kuvo::meta::Plain(),                                        \
      "If 1, we don't attack members of our herd even if they accidentally attack us")                       \
    X(float, creature_detection_range_x, 50.0f, kuvo::meta::Range(0.0f, 2000.0f),                            \
      "When looking for threats/prey this is the max distance from us on the X axis we scan")                \
    X(float, creature_detection_range_y, 20.0f, kuvo::meta::Range(0.0f, 2000.0f),                            \
      "When looking for threats/prey this is the max distance from us on the Y axis we scan")                \
    X(float, creature_detection_angular_range_deg, 90.0f, kuvo::meta::Range(0.0f, 90.0f),                    \
      "When looking for threats/prey this is our field of view around the X axis. 90 means we scan the "     \
      "whole 180 degrees around the X axis, to the left and right")                                          \
    X(int, creature_detection_check_every_x_frames, 120, kuvo::meta::Range(0, 5000),                         \
      "Checks for threats/prey take place at least this many frames apart from each other")                  \
    X(float, max_distance_to_cam_to_start_hunting, 300.0f, kuvo::meta::Range(0.0f, 2000.0f),                 \
      "JobDefault idles before we've been once at least this close to the camera")                           \
    X(int, pathfinding_max_depth_no_target, 50, kuvo::meta::Range(0, 5000),                                  \
      "The maximum depth (in nodes) path search use when we have not found prey yet")                        \
    X(int, pathfinding_max_depth_has_target, 120, kuvo::meta::Range(0, 5000),                                \
      "The maximum depth (in nodes) path search use when we have found prey")                                \
    X(float, aggressiveness_min, 80.0f, kuvo::meta::Range(0.0f, 100.0f),                                     \
      "what's the initial random aggressiveness of this creature")                                           \
    X(float, aggressiveness_max, 100.0f, kuvo::meta::Range(0.0f, 100.0f),                                    \
      "what's the initial random aggressiveness of this creature")                                           \
    X(bool, attack_melee_enabled, true, kuvo::meta::Plain(),                                                 \
      "If 1, and melee attack has been configured, we can perform melee attacks")                            \
    X(bool, attack_dash_enabled, false, kuvo::meta::Plain(),                                                 \
      "If 1, and dash attack has been configured, we can perform dash attacks (a long-distance melee "       \
      "attack where we dash towards the enemy)")                                                             \
    X(bool, attack_landing_ranged_enabled, false, kuvo::meta::Plain(),                                       \
      "If 1, and ranged attack has been configured, we can perform ranged attacks")                          \
    X(bool, attack_ranged_enabled, false, kuvo::meta::Plain(),                                               \
      "If 1, and ranged attack has been configured, we can perform ranged attacks")                          \
    X(float, attack_knockback_multiplier, 100.0f, kuvo::meta::Range(-100.0f, 100.0f),                        \
      "If not 0, melee and dash attacks cause knockback to target")                                          \
    X(bool, is_static_turret, false, kuvo::meta::Plain(), "If 1, we can only attack in one fixed direction") \
    X(int, attack_melee_max_distance, 20, kuvo::meta::Range(0, 400),                                         \
      "Maximum distance at which we can perform a melee attack")                                             \
    X(int, attack_melee_action_frame, 2, kuvo::meta::Range(0, 1000),                                         \
      "The animation frame during which the melee attack damage is inflicted and visual effects are "        \
      "created")                                                                                             \
    X(int, attack_melee_frames_between, 10, kuvo::meta::Range(0, 1000),                                      \
      "The minimum number of frames we wait between melee attacks")                                          \
    X(float, attack_melee_damage_min, 0.4f, kuvo::meta::Range(0.0f, 100.0f),                                 \
      "Melee attack damage inclusive minimum amount. The damage is randomized between melee "                \
      "attack_damage_min and attack_melee_damage_max")                                                       \
    X(float, attack_melee_damage_max, 0.6f, kuvo::meta::Range(0.0f, 100.0f),                                 \
      "Melee attack damage inclusive maximum amount. The damage is randomized between melee "                \
      "attack_damage_min and attack_melee_damage_max")                                                       \
    X(float, attack_melee_impulse_vector_x, 0.0f, kuvo::meta::Range(-100.0f, 100.0f),                        \
      "The x component of the impulse that is applied to damaged entities")                                  \
    X(float, attack_melee_impulse_vector_y, 0.0f, kuvo::meta::Range(-100.0f, 100.0f),                        \
      "The y component of the impulse that is applied to damaged entities")                                  \
    X(float, attack_melee_impulse_multiplier, 0.0f, kuvo::meta::Range(-100.0f, 100.0f),                      \
      "A multiplier applied to attack_melee_impulse")                                                        \
    X(float, attack_melee_offset_x, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                              \
      "Melee attack particle effects are created here")                                                      \
    X(float, attack_melee_offset_y, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                              \
      "Melee attack particle effects are created here")                                                      \
    X(bool, attack_melee_finish_enabled, false, kuvo::meta::Plain(),                                         \
      "If 1, we perform a finishing move when our attack would kill the target using the 'attack_finish' "   \
      "animation")                                                                                           \
    X(ConfigExplosion, attack_melee_finish_config_explosion, ConfigExplosion(), kuvo::meta::Object(),        \
      "If we have explosion, it's the setup for it")                                                         \
    X(int, attack_melee_finish_action_frame, 2, kuvo::meta::Range(0, 1000),                                  \
      "The animation frame during which the melee attack finishing move damage is inflicted and visual "     \
      "effects are created")                                                                                 \
    X(float, attack_dash_distance, 50.0f, kuvo::meta::Range(0.0f, 10000.0f),                                 \
      "The maximum distance from enemy at which we can perform a dash attack. If a normal melee attack is "  \
      "possible we always do that instead")                                                                  \
    X(int, attack_dash_frames_between, 120, kuvo::meta::Range(0, 1200),                                      \
      "The minimum number of frames we wait between dash attacks")                                           \
    X(float, attack_dash_damage, 0.25f, kuvo::meta::Range(0.0f, 20.0f),                                      \
      "The amount of damage inflicted by the dash attack")                                                   \
    X(float, attack_dash_speed, 200.0f, kuvo::meta::Range(0.0f, 5000.0f), "The speed at which we dash")      \
    X(float, attack_dash_lob, 0.9f, kuvo::meta::Range(0.0f, 6.0f),                                           \
      "The smaller this value is the more curved our dash attack trajectory is")                             \
    X(float, attack_ranged_min_distance, 10.0f, kuvo::meta::Range(0.0f, 10000.0f),                           \
      "The minimum distance from enemy at which we can perform a ranged attack.")                            \
    X(float, attack_ranged_max_distance, 160.0f, kuvo::meta::Range(0.0f, 10000.0f),                          \
      "The maximum distance from enemy at which we can perform a ranged attack.")                            \
    X(int, attack_ranged_action_frame, 2, kuvo::meta::Range(0, 1000),                                        \
      "The frame of the 'attack_ranged' animation during which the ranged attack actually occurs")           \
    X(int, attack_ranged_frames_between, 180, kuvo::meta::Range(0, 1000),                                    \
      "The minimum number of frames we wait between ranged attacks")                                         \
    X(float, attack_ranged_offset_x, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                             \
      "'attack_ranged_entity_file' is created here when performing a ranged attack")                         \
    X(float, attack_ranged_offset_y, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                             \
      "'attack_ranged_entity_file' is created here when performing a ranged attack")                         \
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
    X(bool, attack_ranged_aim_rotation_enabled, false, kuvo::meta::Plain(), "")                              \
    X(float, attack_ranged_aim_rotation_speed, 3.0f, kuvo::meta::Plain(), "")                                \
    X(float, attack_ranged_aim_rotation_shooting_ok_angle_deg, 10.0f, kuvo::meta::Plain(), "")               \
    X(int, attack_ranged_state_duration_frames, 45, kuvo::meta::Range(0, 1000),                              \
      "How long do we stay in the attack state, before other states are allowed?")                           \
    X(bool, hide_from_prey, false, kuvo::meta::Plain(),                                                      \
      "If 1, we attempt to hide from our target after a succesful attack")                                   \
    X(float, hide_from_prey_target_distance, 200.0f, kuvo::meta::Range(0.0f, 10000.0f),                      \
      "The minimum distance from our target where we should move when hiding")                               \
    X(int, hide_from_prey_time, 300, kuvo::meta::Plain(),                                                    \
      "The number of frames we spend hiding and staying hiding")                                             \
    X(int, food_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                                    \
      "The cell material we eat if encountering said material and 'needs_food' is 1")                        \
    X(int, food_particle_effect_material, 0, kuvo::meta::Custom(grid::SerializeMaterial),                    \
      "We create particles made of this material when eating if 'food_eating_create_particles' is 1")        \
    X(bool, food_eating_create_particles, true, kuvo::meta::Plain(),                                         \
      "If 1, we replace eaten cells with particles made of this material")                                   \
    X(int, eating_area_radius_x, 3, kuvo::meta::Range(-100, 100),                                            \
      "1/2 width of the area from which we eat food")                                                        \
    X(int, eating_area_radius_y, 8, kuvo::meta::Range(-100, 100),                                            \
      "1/2 height of the area from which we eat food")                                                       \
    X(int, mouth_offset_x, 0, kuvo::meta::Range(-100, 100), "The center of the area from which we eat food") \
    X(int, mouth_offset_y, 0, kuvo::meta::Range(-100, 100), "The center of the area from which we eat food") \
    X(bool, defecates_and_pees, false, kuvo::meta::Plain(), "If 1, we occasionally take a leak or a dump")   \
    X(int, butt_offset_x, 0, kuvo::meta::Range(-100, 100), "Bodily wastes are created here")                 \
    X(int, butt_offset_y, 0, kuvo::meta::Range(-100, 100), "Bodily wastes are created here")                 \
    X(float, pee_velocity_x, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                                     \
      "The velocity at which our piss gets shot")                                                            \
    X(float, pee_velocity_y, 0.0f, kuvo::meta::Range(-1000.0f, 1000.0f),                                     \
      "The velocity at which our piss gets shot")                                                            \
    X(bool, needs_food, true, kuvo::meta::Plain(),                                                           \
      "If 1, we stop to eat if we encounter 'food_material' cells")                                          \
    X(bool, sense_creatures, true, kuvo::meta::Plain(),                                                      \
      "If 1, we occasionally search our surroundings for prey and threats")                                  \
    X(bool, can_fly, true, kuvo::meta::Plain(),                                                              \
      "If 1, we can fly. Please set 'PathFindingComponent.can_fly' to 1 as well if this is 1")               \
    X(bool, can_walk, true, kuvo::meta::Plain(),                                                             \
      "If 1, we can walk. Please set 'PathFindingComponent.can_walk' to 1 as well if this is 1")             \
    X(int, path_distance_to_target_node_to_turn_around, 0, kuvo::meta::Range(0, 1000),                       \
      "If we're further than this from target path finding node on the X-axis we turn to face it")           \
    X(float, path_cleanup_explosion_radius, 6.0f, kuvo::meta::Range(0.0f, 1000.0f),                          \
      "If we get stuck on ground we create an explosion this big to clear our surroundings a bit")           \
    X(float, max_distance_to_move_from_home, 0.0f, kuvo::meta::Plain(), "")                                  \
    X(std::vector<AnimalAIState>, mAiStateStack, {}, kuvo::meta::NoSerialize(),                              \
      "a stack of actions and times they take, we can push new actions to the front and pop them from "      \
      "there")                                                                                               \
    X(int, mAiStateLastSwitchFrame, 0, kuvo::meta::NoSerialize(),                                            \
      "when was the last time we switched a state")                                                          \
    X(int, mAiStatePrev, 0, kuvo::meta::NoSerialize(), "previous AI state")                                  \
    X(int, mCreatureDetectionNextCheck, 0, kuvo::meta::NoSerialize(),                                        \
      "threat/prey check, next time we check for threat/prey")                                               \
    X(unsigned int, mGreatestThreat, 0, kuvo::meta::NoSerialize(),                                           \
      "the entity we consider to be our greatest threat")                                                    \
    X(unsigned int, mGreatestPrey, 0, kuvo::meta::NoSerialize(),                                             \
      "the entity we consider to be our most important prey")                                                \
    X(int, mSelectedMultiAttack, -1, kuvo::meta::NoSerialize(),                                              \
      "which AIAttackComponent attack are we using?")                                                        \
    X(bool, mHasFoundPrey, false, kuvo::meta::NoSerialize(), "1, if we have ever found prey")                \
    X(bool, mHasBeenAttackedByPlayer, false, kuvo::meta::NoSerialize(), "1, if we have been ever attacked")  \
    X(bool, mHasStartedAttacking, false, kuvo::meta::NoSerialize(),                                          \
      "1, if we have ever started attacking anyone")                                                         \
    X(int, mNearbyFoodCount, 0, kuvo::meta::NoSerialize(), "amount of 'food_material' near us")              \
    X(int, mEatNextFrame, 0, kuvo::meta::NoSerialize(), "next frame we can eat")                             \
    X(int, mEatTime, 0, kuvo::meta::NoSerialize(), "time we've been constantly eating")                      \
    X(int, mFrameNextGiveUp, 0, kuvo::meta::NoSerialize(), "next frame we consider ourselves to be stuck")   \
    X(kuvo::math::CVector2<float>, mLastFramesMovementAreaMin, (kuvo::math::CVector2<float>()),              \
      kuvo::meta::NoSerialize(), "AABB min of the area where we've been since the last time we got stuck")   \
    X(kuvo::math::CVector2<float>, mLastFramesMovementAreaMax, (kuvo::math::CVector2<float>()),              \
      kuvo::meta::NoSerialize(), "AABB max of the area where we've been since the last time we got stuck")   \
    X(int, mFoodMaterialId, -1, kuvo::meta::NoSerialize(), "cached id of 'food_material'")                   \
    X(int, mFoodParticleEffectMaterialId, -1, kuvo::meta::NoSerialize(),                                     \
      "cached id of 'food_particle_effect_material'")                                                        \
    X(LensValue<float>, mAggression, (LensValue<float>{100.0f}),                                             \
      kuvo::meta::Custom(XmlCustomLensValue<float>),                                                         \
      "the greater this value the more likely we're to attack creatures from other herds")                   \
    X(float, mNextJumpLob, 1.0f, kuvo::meta::NoSerialize(), "we use this for next jump")                     \
    X(kuvo::math::CVector2<float>, mNextJumpTarget, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::NoSerialize(), "we use this for next jump")                                                \
    X(bool, mNextJumpHasVelocity, false, kuvo::meta::NoSerialize(), "we use this for next jump")             \
    X(int, mLastFrameJumped, -1, kuvo::meta::NoSerialize(), "previous frame we launched into a jump")        \
    X(int, mFramesWithoutTarget, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mLastFrameCanDamageOwnHerd, -1, kuvo::meta::NoSerialize(), "")                                    \
    X(kuvo::math::CVector2<float>, mHomePosition, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "where our home is located")                                                \
    X(int, mLastFrameAttackWasDone, 0, kuvo::meta::NoSerialize(),                                            \
      "when was the last time we did an attack (not necessarily did damage to anyone though)")               \
    X(int, mNextFrameCanCallFriend, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mNextFrameRespondFriend, -1, kuvo::meta::NoSerialize(), "")                                       \
    X(bool, mHasNoticedPlayer, false, kuvo::meta::NoSerialize(),                                             \
      "if 1, we have noticed player or player projectile")                                                   \
    X(float, mRangedAttackCurrentAimAngle, 0.0f, kuvo::meta::NoSerialize(),                                  \
      "which direction does our gun currently point at, physically saying?")                                 \
    X(int, mRangedAttackNextFrame, 0, kuvo::meta::NoSerialize(),                                             \
      "next frame we can perform a ranged attack")                                                           \
    X(int, mMeleeAttackNextFrame, 0, kuvo::meta::NoSerialize(), "next frame we can perform a melee attack")  \
    X(float, mNextMeleeAttackDamage, 0.0f, kuvo::meta::NoSerialize(),                                        \
      "the amount of damage our next melee attack will cause. used by finishing move logic")                 \
    X(bool, mMeleeAttacking, false, kuvo::meta::NoSerialize(), "1, if we're doing a melee attack")           \
    X(int, mMeleeAttackDashNextFrame, 0, kuvo::meta::NoSerialize(),                                          \
      "the next frame we can perform a melee attack")                                                        \
    X(RtsUnitGoal, mCurrentJob, RtsUnitGoal(), kuvo::meta::NoSerialize(),                                    \
      "info about our current job. sorta legacy and could be simplified because the RTS logic is not used "  \
      "anywhere but doesn't have much overhead either.")

// ai_state and ai_state_timer carry Range metadata, while mAiStateStack, mAiStatePrev and
// mAiStateLastSwitchFrame are NoSerialize, so the current state is treated differently from its
// history. mAggression is the one m-prefixed field with its own serializer. The stack is a vector
// of whole entries: inserting at its front shifts the others, so don't hold a reference or index
// across a push. mGreatestThreat and mGreatestPrey are integer ids, which keep no entity alive.
// mFoodMaterialId starts at -1 while food_material starts at 0; they are separate ints, so writing
// the setting doesn't change the cached id. A fresh mCurrentJob has state -1, while ai_state
// starts at 0.
class AnimalAIComponent : public ZEF::Component
{
    // The first argument has to be this class's own name. The second is the name of the list
    // without an argument list, so the preprocessor passes it on unexpanded and ZEF_COMPONENT can
    // apply it to an X of its choosing. Writing ANIMAL_AI_COMPONENT_MEMBERS(X) here would expand
    // the rows too early, with an X that isn't defined at this point. Add a field by adding a row
    // to the list rather than a member beside this line, since a member declared by hand would
    // have no default, metadata or help text in the list.
    ZEF_COMPONENT(AnimalAIComponent, ANIMAL_AI_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(AnimalAIComponent);
