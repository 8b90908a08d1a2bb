#pragma once
// Small services on bodies and fixtures: point velocities, box queries, the collision filter a body's
// material gives, and moving a weld joint's target.

#include "utils/math/vector2.h"

#include <box2d/b2_body.h>
#include <box2d/b2_collision.h>
#include <box2d/b2_fixture.h>
#include <box2d/b2_weld_joint.h>
#include <box2d/b2_world_callbacks.h>
#include <vector>

class PhysicsWorld;

namespace grid {
class CellData;
class PhysicsBridge;
} // namespace grid

// The world velocity of a point given in the body's local coordinates.
kuvo::math::CVector2<float> GetPointVelocity(const b2Body* body, const b2Vec2& local_point);

namespace impl {

// Collects the distinct bodies whose fixtures' broad-phase boxes overlap the query box.
class Box2d_QueryCallBack : public b2QueryCallback
{
public:
    Box2d_QueryCallBack(bool include_static, std::vector<b2Body*>* result)
        : mIncludeStatic(include_static), mResult(result)
    {
    }
    bool ReportFixture(b2Fixture* fixture) override;

    bool mIncludeStatic = false;
    std::vector<b2Body*>* mResult = nullptr;
};

} // namespace impl

// Appends to `result` the bodies overlapping the box that are not in it yet; static bodies only with
// include_static. Never while the world steps.
void QueryPhysicsAABB(const b2AABB& box, b2World* world, bool include_static, std::vector<b2Body*>& result);

// The union of the first proxy box of each fixture with a proxy; an inverted empty box without one.
b2AABB GetBodyFixturesAABB(const b2Body* body);

// The category and mask a body's material asks for, each later rule overriding the earlier: no
// material; not colliding with itself; colliding with itself (static or not); a body of shape
// components; a pass-through bridge. True when the filter changed (the group stays).
bool UpdateBodyFilterFromMaterial(b2Filter& filter, const grid::CellData* material, bool shape_body,
                                  const grid::PhysicsBridge* bridge);

// Every fixture of the body gets category 0x0030 and mask 0x0005, keeping its group.
void SetBodyFixtureFilter(b2Body* body);

// Moves the weld's anchor on body A to the world point by making the joint anew with that anchor
// (the installed library has no setter) and wakes body B. Returns the new joint; the old one is
// destroyed through the world, so observers hear of it. Null, old joint kept, while locked.
b2WeldJoint* SetWeldTarget(PhysicsWorld* world, b2WeldJoint* joint, const b2Vec2& target);
