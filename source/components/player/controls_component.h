/*
 * Builds a data-only component from one member list, in which each entry gives a type, a name, a
 * starting value, serialization metadata and a description. The class adds no logic of its own, so
 * the input state changes only when other code writes to it, and a reader gets whatever was
 * written last. Code that reads it earlier in a frame than the writer runs therefore acts on the
 * previous frame's input. Device state, such as buttons, aim and mouse, is marked NoSerialize,
 * while the settings at the end of the list are Plain.
 */
#pragma once
// ControlsComponent: the input state of one controllable entity: per game action whether its button
// is held and when it was pressed, plus the aim and mouse vectors. Only the six settings are saved.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "utils/math/vector2.h"

// X is a macro supplied by whoever expands the list, and it is applied to the entries in the order
// written, so a member is added or removed here and nowhere else in this header. Each line but the
// last must end in a backslash. A // comment inside the list would swallow the entries after it,
// because lines are joined before comments are removed. A type with a comma between angle
// brackets, such as a map, would be split into two macro arguments and needs an alias first. The
// list is never undefined, so its name must stay unique among all headers included together.
#define CONTROLS_COMPONENT_MEMBERS(X)                                                                        \
    X(bool, mButtonDownFire, false, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mButtonFrameFire, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(int, mButtonLastFrameFire, -2, kuvo::meta::NoSerialize(), "")                                          \
    X(bool, mButtonDownFire2, false, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mButtonFrameFire2, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mButtonDownAction, false, kuvo::meta::NoSerialize(), "")                                         \
    X(int, mButtonFrameAction, 0, kuvo::meta::NoSerialize(), "")                                             \
    X(bool, mButtonDownInteract, false, kuvo::meta::NoSerialize(), "")                                       \
    X(int, mButtonFrameInteract, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(bool, mButtonDownLeft, false, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mButtonFrameLeft, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(bool, mButtonDownRight, false, kuvo::meta::NoSerialize(), "")                                          \
    X(int, mButtonFrameRight, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, mButtonDownUp, false, kuvo::meta::NoSerialize(), "")                                             \
    X(int, mButtonFrameUp, 0, kuvo::meta::NoSerialize(), "")                                                 \
    X(bool, mButtonDownDown, false, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mButtonFrameDown, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(bool, mButtonDownJump, false, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mButtonFrameJump, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(bool, mButtonDownRun, false, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mButtonFrameRun, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(bool, mButtonDownFly, false, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mButtonFrameFly, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(bool, mButtonDownDig, false, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mButtonFrameDig, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(bool, mButtonDownChangeItemR, false, kuvo::meta::NoSerialize(), "")                                    \
    X(int, mButtonFrameChangeItemR, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mButtonCountChangeItemR, 0, kuvo::meta::NoSerialize(), "note these have special count property")  \
    X(bool, mButtonDownChangeItemL, false, kuvo::meta::NoSerialize(), "")                                    \
    X(int, mButtonFrameChangeItemL, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mButtonCountChangeItemL, 0, kuvo::meta::NoSerialize(), "note these have special count property")  \
    X(bool, mButtonDownInventory, false, kuvo::meta::NoSerialize(), "")                                      \
    X(int, mButtonFrameInventory, 0, kuvo::meta::NoSerialize(), "")                                          \
    X(bool, mButtonDownHolsterItem, false, kuvo::meta::NoSerialize(), "")                                    \
    X(int, mButtonFrameHolsterItem, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(bool, mButtonDownDropItem, false, kuvo::meta::NoSerialize(), "")                                       \
    X(int, mButtonFrameDropItem, 0, kuvo::meta::NoSerialize(), "")                                           \
    X(bool, mButtonDownKick, false, kuvo::meta::NoSerialize(), "")                                           \
    X(int, mButtonFrameKick, 0, kuvo::meta::NoSerialize(), "")                                               \
    X(bool, mButtonDownEat, false, kuvo::meta::NoSerialize(), "")                                            \
    X(int, mButtonFrameEat, 0, kuvo::meta::NoSerialize(), "")                                                \
    X(bool, mButtonDownTransformLeft, false, kuvo::meta::NoSerialize(), "")                                  \
    X(int, mButtonFrameTransformLeft, 0, kuvo::meta::NoSerialize(), "")                                      \
    X(bool, mButtonDownTransformRight, false, kuvo::meta::NoSerialize(), "")                                 \
    X(int, mButtonFrameTransformRight, 0, kuvo::meta::NoSerialize(), "")                                     \
    X(bool, mButtonDownTransformUp, false, kuvo::meta::NoSerialize(), "")                                    \
    X(int, mButtonFrameTransformUp, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(int, mButtonCountTransformUp, 0, kuvo::meta::NoSerialize(), "")                                        \
    X(bool, mButtonDownTransformDown, false, kuvo::meta::NoSerialize(), "")                                  \
    X(int, mButtonFrameTransformDown, 0, kuvo::meta::NoSerialize(), "")                                      \
    X(int, mButtonCountTransformDown, 0, kuvo::meta::NoSerialize(), "")                                      \
    X(float, mFlyingTargetY, 0.0f, kuvo::meta::NoSerialize(), "")                                            \
    X(kuvo::math::CVector2<float>, mAimingVector, (kuvo::math::CVector2<float>(100.0f, 0.0f)),               \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mAimingVectorNormalized, (kuvo::math::CVector2<float>(1.0f, 0.0f)),       \
      kuvo::meta::NoSerialize(), "Aiming vector normalized to unit sphere.")                                 \
    X(kuvo::math::CVector2<float>, mAimingVectorNonZeroLatest, (kuvo::math::CVector2<float>(100.0f, 0.0f)),  \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mGamepadAimingVectorRaw, (kuvo::math::CVector2<float>(1.0f, 0.0f)),       \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mJumpVelocity, (kuvo::math::CVector2<float>(0.0f, 0.0f)),                 \
      kuvo::meta::NoSerialize(), "used mostly by AI only?")                                                  \
    X(kuvo::math::CVector2<float>, mMousePosition, (kuvo::math::CVector2<float>(0.0f, 0.0f)),                \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mMousePositionRaw, (kuvo::math::CVector2<float>(0.0f, 0.0f)),             \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mMousePositionRawPrev, (kuvo::math::CVector2<float>(0.0f, 0.0f)),         \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mMouseDelta, (kuvo::math::CVector2<float>(0.0f, 0.0f)),                   \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(kuvo::math::CVector2<float>, mGamepadIndirectAiming, (kuvo::math::CVector2<float>(0.0f, 0.0f)),        \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(bool, polymorph_hax, false, kuvo::meta::Plain(), "")                                                   \
    X(int, polymorph_next_attack_frame, 0, kuvo::meta::Plain(), "")                                          \
    X(bool, enabled, true, kuvo::meta::Plain(), "")                                                          \
    X(bool, gamepad_indirect_aiming_enabled, false, kuvo::meta::Plain(), "")                                 \
    X(bool, gamepad_fire_on_thumbstick_extend, false, kuvo::meta::Plain(), "")                               \
    X(float, gamepad_fire_on_thumbstick_extend_threshold, 0.7f, kuvo::meta::Plain(), "")

// Button state comes in pairs of a held flag and a frame number, such as mButtonDownJump with
// mButtonFrameJump; mButtonDownDown is the held flag of the action Down. Most frame fields start
// at 0, so a 0 alone cannot tell an untouched button from one pressed in frame 0, and the held
// flag has to be read with it. mButtonLastFrameFire starts at -2 instead, which no frame number
// counted up from 0 can equal. The two change-item actions and transform up and down also carry an
// integer count, which must be kept in step with their flag and frame.
class ControlsComponent : public ZEF::Component
{
    // The starting aim values agree with each other: (100, 0) divided by its length of 100 gives
    // (1, 0), the start of mAimingVectorNormalized. A fresh component thus aims along positive x,
    // and dividing by the aim length does not meet zero before the first write. The vectors are
    // separate fields and nothing here derives one from another, so a writer that changes
    // mAimingVector must update the normalized one too. The mouse fields start at zero: a first
    // raw position of (640, 360) differs from the starting mMousePositionRawPrev by (640, 360),
    // which is no real movement.
    ZEF_COMPONENT(ControlsComponent, CONTROLS_COMPONENT_MEMBERS)
};
ZEF_REGISTER_COMPONENT(ControlsComponent);
