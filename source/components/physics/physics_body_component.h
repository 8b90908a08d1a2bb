/*
 * Ties an entity to one Box2D body. The authored rows cover the body's Box2D settings, the
 * workarounds for sinking into ground or sand, and what happens to the body or the entity when the
 * other one goes away. The remaining rows track the live body: its pointer and id, its pixel count
 * and its local position. Shapes and joints find their body through uid, which
 * PhysicsImageShapeComponent names in body_id and PhysicsJointComponent in body1_id and body2_id.
 * An entity can thus carry several of these components side by side.
 */
#pragma once
// PhysicsBodyComponent: one rigid body of the entity: its Box2D settings, the game's rules for it and the
// bookkeeping that ties the component to the body.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/common/physics_value_types.h"
#include "reflection/xml_member.h"

// mBody alone cannot prove that the body is still the same one, because Box2D reuses freed memory.
// If body 7 is destroyed and body 8 is created at its address, the pointer still matches and
// mBodyId alone shows the difference. The world owns the body, so it must be destroyed through the
// world and not deleted here. uid is unrelated to mBodyId: it is the number chosen in the entity's
// data. b2Vec2's default constructor may leave its values unset, which is why mLocalPosition is
// given explicit zeros.
#define PHYSICS_BODY_COMPONENT_MEMBERS(X)                                                                    \
    X(b2Body*, mBody, nullptr, kuvo::meta::NoSerialize(), "")                                                \
    X(unsigned int, mBodyId, 0, kuvo::meta::NoSerialize(),                                                   \
      "this is mBody->GetBodyId() - not to be confused with uid shit, has to be tracked separately, since "  \
      "the mBody pointer is not unique")                                                                     \
    X(bool, is_external, false, kuvo::meta::Plain(),                                                         \
      "if mBody is set from outside, will ignore all the things")                                            \
    X(bool, hax_fix_going_through_ground, false, kuvo::meta::Plain(),                                        \
      "if set will lift the body upwards if it is inside ground")                                            \
    X(bool, hax_fix_going_through_sand, false, kuvo::meta::Plain(),                                          \
      "hax_fix_going_through_ground has to be set, if set will lift the body upwards if it is inside sand")  \
    X(bool, hax_wait_till_pixel_scenes_loaded, false, kuvo::meta::Plain(), "")                               \
    X(int, uid, 0, kuvo::meta::Range(0, 1000),                                                               \
      "if the entity has multiple physics bodies and has specific shapes for those and possible joints, "    \
      "you should use this. 0 is default for shapes")                                                        \
    X(bool, is_enabled, true, kuvo::meta::Plain(),                                                           \
      "Use this to kill the physics body of. if is_enabled is set to false, will destroy the physics body")  \
    X(float, linear_damping, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                        \
    X(float, angular_damping, 0.0f, kuvo::meta::Range(0.0f, 1.0f), "")                                       \
    X(bool, allow_sleep, true, kuvo::meta::Plain(), "")                                                      \
    X(bool, fixed_rotation, false, kuvo::meta::Plain(), "")                                                  \
    X(float, buoyancy, 0.7f, kuvo::meta::Plain(), "")                                                        \
    X(bool, is_bullet, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, is_static, false, kuvo::meta::Plain(), "")                                                       \
    X(bool, is_kinematic, false, kuvo::meta::Plain(), "")                                                    \
    X(bool, is_character, false, kuvo::meta::Plain(),                                                        \
      "if it is a character, then we need to few interesting things from time to time")                      \
    X(bool, go_through_sand, false, kuvo::meta::Plain(),                                                     \
      "if set, will go through sand PhysicsBridge::mGoThroughSand = 1")                                      \
    X(bool, gridworld_box2d, true, kuvo::meta::Plain(),                                                      \
      "default is 1. You should only change this if you know the body isn't going to touch gridworld")       \
    X(bool, auto_clean, true, kuvo::meta::Plain(),                                                           \
      "if set, the simulation might destroy this body if it's hidden under sand. Problematic if you have a " \
      "small piece with joint attached to something like the wheels of minecart. Set to 0 in cases like "    \
      "that")                                                                                                \
    X(bool, on_death_leave_physics_body, false, kuvo::meta::Plain(),                                         \
      "if set, will leave the b2body into the world, even if the entity is killed")                          \
    X(bool, on_death_really_leave_body, false, kuvo::meta::Plain(),                                          \
      "camera bound... god damn... we need something special when we want to leave the body")                \
    X(bool, update_entity_transform, true, kuvo::meta::Plain(),                                              \
      "WARNING! Don't touch this unless you know what you're doing. If false, doesn't update the entitys "   \
      "transform to match the physics body. This is used with multi body entities, to use the correct body " \
      "to update the entity, e.g. minecart")                                                                 \
    X(bool, force_add_update_areas, false, kuvo::meta::Plain(),                                              \
      "if 1, we will mark our predicted aabb as a box2d update area.")                                       \
    X(bool, kills_entity, true, kuvo::meta::Plain(),                                                         \
      "if set, will kill the entity when physics body is destroyed")                                         \
    X(kuvo::math::CVector2<float>, initial_velocity, (kuvo::math::CVector2<float>()),                        \
      kuvo::meta::Custom(XmlCustomVector2<float>), "if you want a velocity at the start, set it here")       \
    X(bool, randomize_init_velocity, false, kuvo::meta::Plain(), "randomizes the init velocity")             \
    X(bool, mActiveState, false, kuvo::meta::Plain(),                                                        \
      "private variable, please don't mess around with this")                                                \
    X(int, mPixelCount, 0, kuvo::meta::NoSerialize(),                                                        \
      "if set, tracks the number of csolidcells the body has")                                               \
    X(b2Vec2, mLocalPosition, (b2Vec2(0.0f, 0.0f)), kuvo::meta::NoSerialize(), "")                           \
    X(bool, mRefreshed, false, kuvo::meta::NoSerialize(), "this is sure the bodies are only parsed once")

// Destruction works in both directions. Clearing is_enabled destroys the body, and so may the
// simulation while auto_clean is set; kills_entity, on by default, then extends that loss to the
// entity. Clear kills_entity where the entity has to outlive its body. The on_death rows cover the
// opposite case, in which the entity dies first and the body may stay.
class PhysicsBodyComponent : public ZEF::Component
{
    // Box2D copies its body definition when it creates a body, so a later change to damping, sleep
    // or rotation settings reaches a live body only if code passes it on. A Box2D body has a
    // single type, so is_static and is_kinematic should not both be set.
    ZEF_COMPONENT(PhysicsBodyComponent, PHYSICS_BODY_COMPONENT_MEMBERS)
};
// The m prefix does not tell whether a member is stored: mActiveState is marked Plain, while
// mBody, mBodyId, mPixelCount, mLocalPosition and mRefreshed are NoSerialize and start from their
// defaults.
ZEF_REGISTER_COMPONENT(PhysicsBodyComponent);
