/*
 * Declares the data of a worm-like boss as one macro list, which the class passes to
 * ZEF_COMPONENT. The first rows are tuning values with Range, Plain or FilePath metadata; the
 * m-prefixed rows after them are run-time state, all marked NoSerialize. Several settings come in
 * pairs, one plain and one for hunting, and the run-time rows keep targets, check frames and the
 * current phase apart from them.
 */
#pragma once
// BossDragonComponent: a worm-like boss that steers through ground and air by a table of attack phases.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

#include <string>

// Names that differ little are separate fields: part_distance is a setting of 10.0 and
// mPartDistance a run-time value that starts at 2.0, just as speed starts at 1.0 and mSpeed at
// 0.0. Changing a setting's default therefore leaves its run-time partner's start value alone. The
// two check intervals differ by a factor of four, 30 against 120, while both search boxes default
// to 512. mIsInitialized starts false and isn't serialized.
#define BOSS_DRAGON_COMPONENT_MEMBERS(X)                                                                     \
    X(float, speed, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                             \
    X(float, speed_hunt, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                        \
    X(float, acceleration, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                      \
    X(float, direction_adjust_speed, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                            \
    X(float, direction_adjust_speed_hunt, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                       \
    X(float, gravity, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                           \
    X(float, tail_gravity, 30.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                     \
    X(float, part_distance, 10.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                    \
    X(int, ground_check_offset, 0, kuvo::meta::Range(0, 10000), "")                                          \
    X(float, eat_ground_radius, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                               \
    X(bool, eat_ground, true, kuvo::meta::Plain(),                                                           \
      "does the worm destroy the ground it moves through or not?")                                           \
    X(float, hitbox_radius, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                                   \
    X(float, bite_damage, 2.0f, kuvo::meta::Range(0.0f, 10.0f),                                              \
      "how much damage does this do when it hits an entity")                                                 \
    X(float, target_kill_radius, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                              \
    X(float, target_kill_ragdoll_force, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                       \
    X(float, hunt_box_radius, 512.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                 \
    X(float, random_target_box_radius, 512.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                        \
    X(int, new_hunt_target_check_every, 30, kuvo::meta::Range(0, 10000), "")                                 \
    X(int, new_random_target_check_every, 120, kuvo::meta::Range(0, 10000), "")                              \
    X(float, jump_cam_shake, 20.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                   \
    X(float, jump_cam_shake_distance, 256.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                         \
    X(float, eat_anim_wait_mult, 0.05f, kuvo::meta::Range(0.0f, 10000.0f), "")                               \
    X(std::string, ragdoll_filename, "", kuvo::meta::FilePath("data/"), "")                                  \
    X(int, mTargetEntityId, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(kuvo::math::CVector2<float>, mTargetVec, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(float, mGravVelocity, 0.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(float, mSpeed, 0.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(kuvo::math::CVector2<float>, mRandomTarget, (kuvo::math::CVector2<float>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mLastLivingTargetPos, (kuvo::math::CVector2<float>()),                    \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(int, mNextTargetCheckFrame, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mNextHuntTargetCheckFrame, 0, kuvo::meta::NoSerialize(), "")                                      \
    X(bool, mOnGroundPrev, false, kuvo::meta::NoSerialize(), "")                                             \
    X(int, mMaterialIdPrev, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mPhase, 0, kuvo::meta::NoSerialize(), "")                                                         \
    X(int, mNextPhaseSwitchTime, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(float, mPartDistance, 2.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(bool, mIsInitialized, false, kuvo::meta::NoSerialize(), "")

// The target is kept as an integer id in mTargetEntityId, which keeps no entity alive, next to
// positions stored as plain vectors. Those vectors are copies, so they don't follow an entity that
// moves. mPhase is a bare int starting at 0, with no Range to bound it.
class BossDragonComponent : public ZEF::Component
{
    // Passes the list by name, without (X), so that the macro receiving it decides what each row
    // turns into. A new field belongs in the list, not in this body.
    ZEF_COMPONENT(BossDragonComponent, BOSS_DRAGON_COMPONENT_MEMBERS)
};
// Comes after the class is complete and must name the same class as the line above.
ZEF_REGISTER_COMPONENT(BossDragonComponent);
