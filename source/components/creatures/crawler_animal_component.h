/*
 * Declares the settings and the run-time state of a surface crawler in one X-macro list, which the
 * class expands into its fields. The first rows are tuning values with ranges; the rows marked
 * NoSerialize are working state that starts from its default each time the component is created.
 * Position is tracked both as a float point and as whole cells, so that slow movement can be kept
 * between cell steps. The behaviour itself lives outside the class and shares all its state
 * through these fields.
 */
#pragma once
// CrawlerAnimalComponent: a creature that crawls cell by cell along ground surfaces, drops on prey and
// falls when hurt.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// Do not put a line comment between the rows: the trailing backslash joins the lines before
// comments are removed, so it would swallow the rest of the list. Several settings pair with a
// state field further down, such as collision_damage_frames_between with mFrameNextDamage and
// give_up_time with mFrameNextGiveUp; change the two together. The mFrameNext fields start at 0,
// so a new creature begins with no later frame to wait for. The ranges allow 0 for ray_count and
// for the frame intervals, so code that divides by them has to handle that value.
#define CRAWLER_ANIMAL_COMPONENT_MEMBERS(X)                                                                  \
    X(float, ray_length, 5.0f, kuvo::meta::Range(0.0f, 100.0f), "")                                          \
    X(int, ray_count, 16, kuvo::meta::Range(0, 64), "")                                                      \
    X(float, gravity, 600.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                                         \
    X(float, terminal_velocity, 600.0f, kuvo::meta::Range(0.0f, 10000.0f), "")                               \
    X(float, speed, 0.2f, kuvo::meta::Range(0.0f, 10000.0f), "")                                             \
    X(int, give_up_area_radius, 20, kuvo::meta::Range(0, 1000), "")                                          \
    X(int, give_up_time, 45, kuvo::meta::Range(0, 1000), "")                                                 \
    X(float, attack_from_ceiling_check_ray_length, 128.0f, kuvo::meta::Range(0.0f, 1000.0f), "")             \
    X(int, attack_from_ceiling_check_every_n_frames, 15, kuvo::meta::Range(0, 1000), "")                     \
    X(float, collision_damage, 0.25f, kuvo::meta::Range(0.0f, 1000.0f), "")                                  \
    X(float, collision_damage_radius, 10.0f, kuvo::meta::Range(0.0f, 1000.0f), "")                           \
    X(int, collision_damage_frames_between, 10, kuvo::meta::Range(0, 1000), "")                              \
    X(bool, animate, true, kuvo::meta::Plain(), "")                                                          \
    X(bool, mDir, true, kuvo::meta::NoSerialize(), "")                                                       \
    X(int, mFrameNextGiveUp, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(int, mFrameNextDamage, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(int, mFrameNextAttackFromCeilingCheck, 0, kuvo::meta::NoSerialize(), "")                               \
    X(kuvo::math::CVector2<float>, mMin, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), "")     \
    X(kuvo::math::CVector2<float>, mMax, (kuvo::math::CVector2<float>()), kuvo::meta::NoSerialize(), "")     \
    X(kuvo::math::CVector2<float>, mPrevNonSnappedPosition, (kuvo::math::CVector2<float>()),                 \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition, (kuvo::math::CVector2<int>()),                           \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition2, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition3, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition4, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition5, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition6, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition7, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mPrevCellPosition8, (kuvo::math::CVector2<int>()),                          \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<int>, mLatestPosition, (kuvo::math::CVector2<int>()), kuvo::meta::NoSerialize(),  \
      "")                                                                                                    \
    X(bool, mPrevFalling, false, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mIsInitialized, false, kuvo::meta::NoSerialize(), "")                                            \
    X(float, mVelocityY, 0.0f, kuvo::meta::NoSerialize(), "")                                                \
    X(float, mAngle, 0.0f, kuvo::meta::NoSerialize(), "")                                                    \
    X(float, mMovementStepAccumulator, 0.0f, kuvo::meta::NoSerialize(), "")

// The eight mPrevCellPosition fields are separate members and not an array, so a longer or shorter
// history means changing the list and the code that shifts the cells along. When shifting, the
// oldest must be overwritten first: copying 7 into 8, then 6 into 7, keeps every cell, while the
// other direction would spread the newest one over all of them.
class CrawlerAnimalComponent : public ZEF::Component
{
    // mIsInitialized is itself NoSerialize, so it is false again after a load, together with the
    // cell history, the bounds and the fall velocity. Anything prepared under that flag therefore
    // has to be rebuilt from the creature's position and cannot be expected from a save.
    ZEF_COMPONENT(CrawlerAnimalComponent, CRAWLER_ANIMAL_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(CrawlerAnimalComponent);
