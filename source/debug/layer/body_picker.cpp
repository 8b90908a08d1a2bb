/*
 * Finds a rigid body under a point and drags it with a weld joint between it and the ground body.
 * Press, Move and Release set flags and points; Step then handles them in the order grab, move,
 * drop. Grab and Drop share mJoint and mBodyId, which HeldBody checks against the live world
 * before the joint is used, because the world can destroy both without telling the picker.
 */
#include "debug/layer/body_picker.h"

#include "gameplay_utils/contexts/physics_context.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"

#include <box2d/box2d.h>
#include <vector>

namespace {

constexpr float kPickHalfSize = 0.001f; // rigid-body units

b2Vec2 PickToBox2D(const kuvo::math::CVector2<float>& world_point)
{
    return WorldToBox2D(b2Vec2(world_point.x, world_point.y));
}

// Keeps the first hit that is not the ground: returning true lets Box2D go on with the query,
// false ends it. Only bounding boxes are compared, so a point just outside a round shape can still
// pick it.
class FirstBodyQuery : public b2QueryCallback
{
public:
    explicit FirstBodyQuery(const b2Body* ground) : mGround(ground) {}
    bool ReportFixture(b2Fixture* fixture) override
    {
        if (fixture->GetBody() == mGround) {
            return true;
        }
        found = fixture->GetBody();
        return false;
    }
    b2Body* found = nullptr;

private:
    const b2Body* mGround;
};

// The broad phase holds no switched-off body, so those are tested shape by shape.
b2Body* FindDisabledBody(b2World* world, const b2AABB& box)
{
    for (b2Body* body = world->GetBodyList(); body; body = body->GetNext()) {
        if (body->IsEnabled()) {
            continue;
        }
        for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
            for (int32 child = 0; child < fixture->GetShape()->GetChildCount(); ++child) {
                b2AABB shape_box;
                fixture->GetShape()->ComputeAABB(&shape_box, body->GetTransform(), child);
                if (b2TestOverlap(shape_box, box)) {
                    return body;
                }
            }
        }
    }
    return nullptr;
}

} // namespace

b2Body* PickBodyAt(PhysicsWorld& world, const kuvo::math::CVector2<float>& world_point, const b2Body* ground)
{
    const b2Vec2 p = PickToBox2D(world_point);
    b2AABB box;
    box.lowerBound = b2Vec2(p.x - kPickHalfSize, p.y - kPickHalfSize);
    box.upperBound = b2Vec2(p.x + kPickHalfSize, p.y + kPickHalfSize);
    FirstBodyQuery query(ground);
    world.GetWorld()->QueryAABB(&query, box);
    return query.found ? query.found : FindDisabledBody(world.GetWorld(), box);
}

// Clears an earlier release, which Step would otherwise carry out after the new grab and so end
// the hold at once.
void DebugBodyPicker::Press(const Vec2& world_point, bool toggle_active)
{
    mPressPending = true;
    mToggleActive = toggle_active;
    mPressPoint = world_point;
    mTarget = world_point;
    mReleasePending = false;
}

void DebugBodyPicker::Move(const Vec2& world_point)
{
    mTarget = world_point;
    mMovePending = true;
}

void DebugBodyPicker::Release()
{
    mReleasePending = true;
}

void DebugBodyPicker::Step()
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    if (!bodies) {
        mPressPending = mMovePending = mReleasePending = false;
        mJoint = nullptr;
        mBodyId = 0;
        return;
    }
    PhysicsWorld& world = bodies->GetPhysicsWorld();
    // The flags stay set here, so the requests wait for a later call.
    if (world.IsLocked()) {
        return;
    }
    if (mPressPending) {
        mPressPending = false;
        Grab(world, bodies->GetGroundBody());
    }
    b2Body* held = HeldBody(world);
    if (held && mMovePending) {
        // A null result leaves the old joint and mMovePending as they are, so the move is tried
        // again.
        b2WeldJoint* moved = SetWeldTarget(&world, mJoint, PickToBox2D(mTarget));
        if (moved) {
            mJoint = moved;
            mMovePending = false;
        }
    }
    // Comes after the grab, so a press and release between two steps grabs and drops in one call;
    // an Alt switch has already taken effect by then.
    if (mReleasePending) {
        mReleasePending = false;
        mMovePending = false;
        Drop(world);
    }
}

void DebugBodyPicker::Grab(PhysicsWorld& world, b2Body* ground)
{
    Drop(world);
    b2Body* body = ground ? PickBodyAt(world, mPressPoint, ground) : nullptr;
    if (!body) {
        return;
    }
    if (mToggleActive) {
        body->SetEnabled(!body->IsEnabled());
        return;
    }
    const b2Vec2 anchor = PickToBox2D(mPressPoint);
    b2WeldJointDef def;
    def.bodyA = ground;
    def.bodyB = body;
    def.localAnchorA = ground->GetLocalPoint(anchor);
    def.localAnchorB = body->GetLocalPoint(anchor);
    // Keeps the body's present rotation: a body at 0.5 rad over ground at 0 gives 0.5, so the weld
    // doesn't turn it.
    def.referenceAngle = body->GetAngle() - ground->GetAngle();
    mJoint = static_cast<b2WeldJoint*>(world.CreateJoint(def));
    mBodyId = mJoint ? GetBodyId(body) : 0;
    body->SetAwake(true);
}

void DebugBodyPicker::Drop(PhysicsWorld& world)
{
    if (HeldBody(world)) {
        world.DestroyJoint(mJoint);
    }
    mJoint = nullptr;
    mBodyId = 0;
}

b2Body* DebugBodyPicker::HeldBody(PhysicsWorld& world)
{
    if (!mJoint) {
        return nullptr;
    }
    // mJoint may point to a destroyed joint, so it is only compared with the joints of live
    // bodies, never followed.
    for (b2Body* body = world.GetWorld()->GetBodyList(); body; body = body->GetNext()) {
        if (GetBodyId(body) != mBodyId) {
            continue;
        }
        for (b2JointEdge* edge = body->GetJointList(); edge; edge = edge->next) {
            if (edge->joint == mJoint) {
                return body;
            }
        }
        break;
    }
    mJoint = nullptr;
    mBodyId = 0;
    return nullptr;
}
