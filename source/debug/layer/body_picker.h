#pragma once
// DebugBodyPicker: with mBox2DMousePick on, the left button grabs the rigid body under the mouse and
// drags it with a weld joint to the world's ground body; with Alt it switches the body between active and
// inactive instead. The installed rigid-body library's weld has no target setter, so every move makes the
// joint anew at the mouse point.
//
// The mouse only records what it asks; Step does it once the rigid-body world is not stepping, so a
// press, move or release that arrives during a step is carried out at the next frame, never dropped.
// The held body is kept by its number: a body destroyed while held (its joint goes with it) just ends
// the hold. Main thread only.

#include "utils/math/vector2.h"

#include <cstdint>

class b2Body;
class b2WeldJoint;
class PhysicsWorld;

class DebugBodyPicker
{
public:
    using Vec2 = kuvo::math::CVector2<float>;

    // World pixels.
    void Press(const Vec2& world_point, bool toggle_active);
    void Move(const Vec2& world_point);
    void Release();
    // Carries out the pending requests against the game's rigid-body world; nothing while it steps.
    void Step();

    bool IsHolding() const { return mJoint != nullptr; }
    uint32_t GetHeldBodyId() const { return mBodyId; }

private:
    void Grab(PhysicsWorld& world, b2Body* ground);
    void Drop(PhysicsWorld& world);
    // The held body while it lives with the joint on it; forgets both otherwise.
    b2Body* HeldBody(PhysicsWorld& world);

    bool mPressPending = false;
    bool mToggleActive = false;
    bool mReleasePending = false;
    bool mMovePending = false;
    Vec2 mPressPoint;
    Vec2 mTarget;
    b2WeldJoint* mJoint = nullptr;
    uint32_t mBodyId = 0;
};

// The first non-ground body whose fixture boxes overlap the square of half-size 0.001 (rigid-body
// units) around the world point, else the first switched-off body whose shapes' boxes do (so that Alt can
// switch it on again), or null.
b2Body* PickBodyAt(PhysicsWorld& world, const kuvo::math::CVector2<float>& world_point, const b2Body* ground);
