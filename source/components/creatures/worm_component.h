/*
 * Declares the motion, bite and camera-shake settings of a worm together with its current motion,
 * in one X-macro list. The class adds nothing to the list, so whatever steers the worm and
 * whatever moves it meet in these fields. The target rows say where to go and how fast, and the
 * remaining NoSerialize rows carry speed, fall and contact from one update to the next.
 */
#pragma once
// WormComponent: a worm whose body parts are its sprites, moving through ground and air and biting what it
// meets.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

#include <string>

// speed is the setting and mSpeed the present value, which starts at 0, so the two must not be
// swapped when tuning. tail_gravity defaults to ten times gravity, 30 against 3, so a change to
// one does not carry over to the other. bite_damage has a range of only 0 to 10, far narrower than
// its neighbours. FilePath marks ragdoll_filename as a path under data/ and not free text.
#define WORM_COMPONENT_MEMBERS(X)                                                                            \
    X(float, speed, 1.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                             \
    X(float, acceleration, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                      \
    X(float, ground_decceleration, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                              \
    X(float, gravity, 3.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                           \
    X(float, tail_gravity, 30.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                     \
    X(float, part_distance, 10.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                    \
    X(int, ground_check_offset, 0, kuvo::meta::Range(0, 10000), "")                                          \
    X(float, hitbox_radius, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                                   \
    X(float, bite_damage, 1.0f, kuvo::meta::Range(0.0f, 10.0f),                                              \
      "how much damage does this do when it hits an entity")                                                 \
    X(float, target_kill_radius, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                              \
    X(float, target_kill_ragdoll_force, 1.0f, kuvo::meta::Range(0.0f, 1000000.0f), "")                       \
    X(float, jump_cam_shake, 4.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                    \
    X(float, jump_cam_shake_distance, 256.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                         \
    X(float, eat_anim_wait_mult, 0.05f, kuvo::meta::Range(0.0f, 10000.0f), "")                               \
    X(std::string, ragdoll_filename, "", kuvo::meta::FilePath("data/"), "")                                  \
    X(bool, is_water_worm, false, kuvo::meta::Plain(), "if true, tries to stay in liquids")                  \
    X(kuvo::math::CVector2<float>, mTargetVec, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(float, mGravVelocity, 0.0f, kuvo::meta::NoSerialize(), "")                                             \
    X(float, mSpeed, 0.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(kuvo::math::CVector2<float>, mTargetPosition, (kuvo::math::CVector2<float>()),                         \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(float, mTargetSpeed, 0.0f, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mOnGroundPrev, false, kuvo::meta::NoSerialize(), "")                                             \
    X(int, mMaterialIdPrev, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(int, mFrameNextDamage, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(float, mDirectionAdjustSpeed, 1.0f, kuvo::meta::NoSerialize(), "")

// mOnGroundPrev and mMaterialIdPrev hold the last contact so that a change can be noticed. They
// start at false and 0, so a worm created or loaded inside the ground already differs from them at
// the first comparison, which can look like entering the ground.
class WormComponent : public ZEF::Component
{
    // mDirectionAdjustSpeed defaults to 1.0, the same as both turning speeds in WormAIComponent,
    // so a worm that nobody steers has the ordinary value. mTargetSpeed starts at 0 and has to be
    // set again after a load, since it is not saved.
    ZEF_COMPONENT(WormComponent, WORM_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(WormComponent);
