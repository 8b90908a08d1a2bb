/*
 * Answers point velocity, box and collision filter questions about Box2D bodies, and rebuilds a
 * weld joint around a new anchor. The functions keep no state between calls; results go to the
 * caller's list, filter or return value. The box query hands the world a callback that gathers
 * bodies from the fixtures reported to it. Computing a filter from a material only fills the
 * caller's struct, while the fixed filter is written straight to the fixtures.
 */
#include "physics/cell_bodies/body_queries.h"

#include "grid/cells/cell_data.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/rigid_bodies/physics_world.h"

#include <algorithm>
#include <box2d/b2_common.h>
#include <box2d/b2_world.h>

// Box2D's linear velocity is that of the centre of mass, so the arm is measured from there and not
// from the body's origin. With w = 2 and an arm of (3, 0) the spin adds (0, 6). A null body counts
// as at rest.
kuvo::math::CVector2<float> GetPointVelocity(const b2Body* body, const b2Vec2& local_point)
{
    if (!body) {
        return {0.0f, 0.0f};
    }
    const b2Vec2 world_point = body->GetWorldPoint(local_point);
    const b2Vec2 center = body->GetWorldCenter();
    const b2Vec2 v = body->GetLinearVelocity();
    const double w = body->GetAngularVelocity();
    const double rx = static_cast<double>(world_point.x) - center.x;
    const double ry = static_cast<double>(world_point.y) - center.y;
    return {static_cast<float>(v.x - w * ry), static_cast<float>(v.y + w * rx)};
}

namespace impl {

// Returning true keeps the query going, so skipped fixtures do not end it. A body with several
// fixtures is reported once for each.
bool Box2d_QueryCallBack::ReportFixture(b2Fixture* fixture)
{
    if (!fixture) {
        return true;
    }
    b2Body* body = fixture->GetBody();
    if (!body || (!mIncludeStatic && body->GetType() == b2_staticBody)) {
        return true;
    }
    // The search covers what the caller's list held beforehand too, and its cost grows with the
    // list.
    if (std::find(mResult->begin(), mResult->end(), body) == mResult->end()) {
        mResult->push_back(body);
    }
    return true;
}

} // namespace impl

void QueryPhysicsAABB(const b2AABB& box, b2World* world, bool include_static, std::vector<b2Body*>& result)
{
    if (!world) {
        return;
    }
    impl::Box2d_QueryCallBack callback(include_static, &result);
    world->QueryAABB(&callback, box);
}

b2AABB GetBodyFixturesAABB(const b2Body* body)
{
    // Inverted limits let the first Combine yield exactly that fixture's box.
    b2AABB box;
    box.lowerBound.Set(b2_maxFloat, b2_maxFloat);
    box.upperBound.Set(-b2_maxFloat, -b2_maxFloat);
    if (!body) {
        return box;
    }
    // Fixtures have broad-phase proxies exactly while their body is enabled.
    if (!body->IsEnabled()) {
        return box;
    }
    for (const b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        if (fixture->GetShape()->GetChildCount() > 0) {
            box.Combine(fixture->GetAABB(0));
        }
    }
    return box;
}

// Without a shared non-zero group, two fixtures collide only if each mask holds the other's
// category. Two bodies of category 16 and mask 7 miss each other (7 & 16 = 0), yet either meets
// category 2 with mask 0xFFFF. Shape bodies (8, 13) meet each other but not category 2, as 13 & 2
// = 0.
bool UpdateBodyFilterFromMaterial(b2Filter& filter, const grid::CellData* material, bool shape_body,
                                  const grid::PhysicsBridge* bridge)
{
    uint16_t category = 2;
    uint16_t mask = 0xFFFF;
    if (material && !material->solid_collide_with_self) {
        category = 16;
        mask = 7;
    } else if (material) {
        category = (material->liquid_static || material->solid_static_type == 1) ? 1 : 2;
    }
    if (shape_body) {
        category = 8;
        mask = 13;
    }
    if (bridge && bridge->mPassThrough) {
        category = 32;
        mask = 1;
    }
    if (filter.categoryBits == category && filter.maskBits == mask) {
        return false;
    }
    filter.categoryBits = category;
    filter.maskBits = mask;
    return true;
}

void SetBodyFixtureFilter(b2Body* body)
{
    if (!body) {
        return;
    }
    for (b2Fixture* fixture = body->GetFixtureList(); fixture; fixture = fixture->GetNext()) {
        b2Filter filter = fixture->GetFilterData();
        filter.categoryBits = 0x0030;
        filter.maskBits = 0x0005;
        // Setting the filter through the fixture also has Box2D filter its existing contacts
        // again.
        fixture->SetFilterData(filter);
    }
}

b2WeldJoint* SetWeldTarget(PhysicsWorld* world, b2WeldJoint* joint, const b2Vec2& target)
{
    if (!world || !joint || world->IsLocked()) {
        return nullptr;
    }
    // Everything is copied out before DestroyJoint, which frees the old joint; the caller's
    // pointer to it is dead afterwards.
    b2WeldJointDef def;
    def.bodyA = joint->GetBodyA();
    def.bodyB = joint->GetBodyB();
    def.collideConnected = joint->GetCollideConnected();
    def.userData = joint->GetUserData();
    // Only this anchor changes: with B's anchor and the reference angle kept, the solver draws B's
    // anchor to the target.
    def.localAnchorA = def.bodyA->GetLocalPoint(target);
    def.localAnchorB = joint->GetLocalAnchorB();
    def.referenceAngle = joint->GetReferenceAngle();
    def.stiffness = joint->GetStiffness();
    def.damping = joint->GetDamping();
    world->DestroyJoint(joint);
    auto* made = static_cast<b2WeldJoint*>(world->CreateJoint(def));
    def.bodyB->SetAwake(true);
    return made;
}
