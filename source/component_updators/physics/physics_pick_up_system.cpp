/*
 * Lets an entity grab a nearby cell body, carry it and throw it. Alt with a right click leads
 * UpdateComponent to PickUp, which throws what is held, looks for a body and welds it to the
 * world's ground body; Carry then moves that weld after the entity every frame and drops it once
 * the body lags too far. Joints are recognised by address in two lists, destroyed and broken, so
 * an address has to leave them before a new joint can use it.
 */
#include "component_updators/physics/physics_pick_up_system.h"

#include "component_framework/entity.h"
#include "component_updators/physics/destruction_listener_registration.h"
#include "component_updators/physics/physics_ragdoll_system.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/cells/cell_data.h"
#include "grid/core/grid_chunk_map.h"
#include "grid/world/grid_world.h"
#include "physics/bridge/physics_bridge.h"
#include "physics/cell_bodies/body_queries.h"
#include "physics/cell_bodies/cell_body_world.h"
#include "physics/contacts/physics_listener.h"
#include "physics/ray_casts/cell_line_marches.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/logger/logger.h"
#include "utils/math/xform.h"
#include "zoru/iplatform.h"
#include "zoru/keyboard.h"
#include "zoru/mouse.h"

#include <algorithm>
#include <box2d/b2_weld_joint.h>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

// The place the lock reports of this system name, and the lines of the left and right grip's waits.
constexpr const char* kPickUpWaitPlace = "source/component_updators/physicspickup_system";
constexpr int32_t kLeftGripWaitLine = 163;
constexpr int32_t kRightGripWaitLine = 194;

PhysicsWorld* World()
{
    grid::CellBodyWorld* bodies = GetPhysicsContext().bodies;
    return bodies ? &bodies->GetPhysicsWorld() : nullptr;
}

// The cast cuts towards zero, so 3.9 becomes 3 and -0.5 becomes 0.
Vec2i Truncated(const Vec2& p)
{
    return {static_cast<int>(p.x), static_cast<int>(p.y)};
}

// The cell that stops the march from the entity to the grip target, walked on along the body it hit
// (down for the left grip, up for the right) to the farthest cell of that body within reach. `cell`
// is null when the march found no body cell.
Vec2i FindGrip(const Vec2i& from, const Vec2i& to, int32_t direction, grid::ICell*& cell)
{
    cell = nullptr;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    Vec2i before;
    Vec2i grip = to;
    if (!world || !RaytraceForBodyCell(from, to, before, grip, world->GetChunkMap())) {
        return grip;
    }
    GridChunkMap* map = world->GetChunkMap();
    grid::ICell* hit = map->GetCell(grip.x, grip.y);
    const Vec2i start = grip;
    // A gap does not end the walk and the last match wins: from y 40 going down, with the body's
    // cells at steps 1, 2 and 5 within reach, the grip lands on y 45.
    for (int32_t step = 1; step <= kPickUpReach; ++step) {
        grid::ICell* next = map->GetCell(start.x, start.y + step * direction);
        if (next && next->IsSolid() && next->GetBody() == hit->GetBody()) {
            grip = Vec2i(start.x, start.y + step * direction);
        }
    }
    cell = map->GetCell(grip.x, grip.y);
    return grip;
}

b2Body* BodyOf(grid::ICell* cell)
{
    return cell && cell->IsSolid() ? cell->GetBody() : nullptr;
}

// The lighter of two different bodies; the right one when they weigh the same.
b2Body* ChooseBody(b2Body* left, b2Body* right)
{
    // With one body missing the other is taken, and null comes back only when both are. Otherwise
    // masses 2 and 5 give the one of mass 2.
    if (!left || !right || left == right) {
        return left ? left : right;
    }
    return left->GetMass() < right->GetMass() ? left : right;
}

float Distance(const b2Vec2& a, const b2Vec2& b)
{
    return std::hypot(a.x - b.x, a.y - b.y);
}

// A body let go of is ground again as its material makes it (held, it was none, so that its carrier did
// not stand on it); left as none, a thrown crate stayed a body a figure walks into and chokes in. A
// ragdoll's parts stay none.
void MakeGroundAgain(b2Body* body)
{
    grid::PhysicsBridge* bridge = body ? GetPhysicsBridge(body) : nullptr;
    if (!bridge || bridge->mRagdoll) {
        return;
    }
    // Undoes the platform type 0 that PickUp gives to the held body, reading each cell's own value
    // back from its data.
    for (grid::CSolidCell* cell : bridge->mCells) {
        if (cell && cell->GetCellData()) {
            cell->SetPlatformType(cell->GetCellData()->platform_type);
        }
    }
}

} // namespace

void PhysicsPickUpSystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    RegisterWithWorldDestructionListener(this, mRegisteredWith, mDestructionListenerAdded);
}

void PhysicsPickUpSystem::PostUpdate()
{
    // The list lasts until the pass ends, so that Carry can compare its held pointers with it
    // before it is emptied.
    mDestroyedJoints.clear();
    ComponentUpdator::PostUpdate();
}

void PhysicsPickUpSystem::OnJointDestroyed(b2Joint* joint)
{
    mDestroyedJoints.push_back(joint);
    // The broken mark goes too, or a new joint at this address would inherit it and be dropped by
    // Carry.
    SetBroken(joint, false);
}

bool PhysicsPickUpSystem::IsJointDestroyed(const b2Joint* joint) const
{
    return std::find(mDestroyedJoints.begin(), mDestroyedJoints.end(), joint) != mDestroyedJoints.end();
}

void PhysicsPickUpSystem::ForgetDestroyedJoint(const b2Joint* joint)
{
    for (size_t i = 0; i < mDestroyedJoints.size();) {
        if (mDestroyedJoints[i] != joint) {
            ++i;
            continue;
        }
        // The last entry fills the hole and i stays put, because the moved entry is still
        // unchecked: forgetting A in [A, B, A] gives [A, B], then [B]. Order does not matter here.
        mDestroyedJoints[i] = mDestroyedJoints.back();
        mDestroyedJoints.pop_back();
    }
}

bool PhysicsPickUpSystem::IsJointBroken(const b2Joint* joint) const
{
    return std::find(mBrokenJoints.begin(), mBrokenJoints.end(), joint) != mBrokenJoints.end();
}

void PhysicsPickUpSystem::SetBroken(const b2Joint* joint, bool broken)
{
    // Erasing first keeps at most one entry for a joint, however often it is marked.
    mBrokenJoints.erase(std::remove(mBrokenJoints.begin(), mBrokenJoints.end(), joint), mBrokenJoints.end());
    if (broken) {
        mBrokenJoints.push_back(joint);
    }
}

// Clears the caller's pointer whatever happens, and returns the body that was held, or null if
// there was no joint or it is listed as destroyed. In that last case the joint is not
// dereferenced, as its memory may be gone.
b2Body* PhysicsPickUpSystem::Release(b2WeldJoint*& joint)
{
    b2WeldJoint* held = joint;
    joint = nullptr;
    if (!held || IsJointDestroyed(held)) {
        return nullptr;
    }
    // Read before DestroyJoint, after which the joint cannot be asked. Body B is the carried one,
    // since PickUp passes the ground body first.
    b2Body* body = held->GetBodyB();
    if (PhysicsWorld* world = World()) {
        WaitForUnlockedWorld(world, kPickUpWaitPlace, __LINE__);
        world->DestroyJoint(held);
    }
    MakeGroundAgain(body);
    return body;
}

void PhysicsPickUpSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/, PhysicsPickUpComponent* c)
{
    // The returned body is ignored, so removing the component drops the load without a throw.
    Release(c->leftJoint);
    Release(c->rightJoint);
}

void PhysicsPickUpSystem::Throw(b2Body* body)
{
    logger << "throwing the physics\n";
    const zoru::Mouse* mouse = zoru::IPlatform::Instance()->GetMouse();
    Vec2 target = mouse ? mouse->GetMousePos() : Vec2(0.0f, 0.0f);
    if (GetPhysicsContext().screen_to_world) {
        target = GetPhysicsContext().screen_to_world(target);
    }
    const Vec2 aim = WorldToBox2D(target);
    b2Vec2 direction = b2Vec2(aim.x, aim.y) - body->GetWorldCenter();
    // Only the direction of the mouse counts, not its distance: an offset of (3, 4) becomes (0.6,
    // 0.8) before the force is scaled. With the mouse on the body's centre the vector stays near
    // zero and there is hardly any push.
    if (direction.Length() >= b2_epsilon) {
        direction.Normalize();
    }
    // Applied at the centre of mass, so the throw adds no spin.
    ApplyForce(body, kPickUpThrowForce * direction, body->GetWorldCenter(), true);
}

void PhysicsPickUpSystem::PickUp(ZEF::Entity* /*entity*/, PhysicsPickUpComponent* c, const Vec2i& position)
{
    PhysicsWorld* world = World();
    if (!world) {
        return;
    }
    WaitForUnlockedWorld(world, kPickUpWaitPlace, __LINE__);
    b2Body* held = Release(c->leftJoint);
    Release(c->rightJoint);
    if (held) {
        Throw(held);
    }
    // The last pick-up left a tilt and measured grip offsets behind, so the search starts again
    // from angle zero and the original offsets.
    c->transform.position = Vec2(0.0f, 0.0f);
    c->transform.rotation.SetAngle(0.0f);
    c->leftJointPos = c->original_left_joint_pos;
    c->rightJointPos = c->original_right_joint_pos;
    // The entity's position goes into a copy. The component's transform stays relative to the
    // entity, and UpdateComponent adds the position anew each frame.
    kuvo::math::CXForm<float> t = c->transform;
    t.position = Vec2(static_cast<float>(position.x), static_cast<float>(position.y));
    grid::ICell* left_cell = nullptr;
    grid::ICell* right_cell = nullptr;
    const Vec2i left = FindGrip(position, Truncated(TransformPoint(t, c->leftJointPos)), 1, left_cell);
    const Vec2i right = FindGrip(position, Truncated(TransformPoint(t, c->rightJointPos)), -1, right_cell);
    b2Body* body = ChooseBody(BodyOf(left_cell), BodyOf(right_cell));
    if (!body) {
        logger_error << "Pick up - couldn't find anything\n";
        return;
    }
    c->isBroken = false;
    // The grips are stored as offsets from the entity: with it at (100, 50) and the left grip at
    // (108, 53), the offset is (8, 3). At angle zero this leads back to the same cell.
    c->leftJointPos =
        Vec2(static_cast<float>(left.x) - t.position.x, static_cast<float>(left.y) - t.position.y);
    c->rightJointPos =
        Vec2(static_cast<float>(right.x) - t.position.x, static_cast<float>(right.y) - t.position.y);
    b2WeldJointDef def;
    const Vec2 anchor = WorldToBox2D(Vec2(static_cast<float>(left.x), static_cast<float>(left.y)));
    def.Initialize(GetPhysicsContext().bodies->GetGroundBody(), body, b2Vec2(anchor.x, anchor.y));
    // Zero stiffness makes the weld rigid in angle instead of a spring.
    def.stiffness = 0.0f;
    def.damping = 0.0f;
    def.collideConnected = false;
    c->leftJoint = static_cast<b2WeldJoint*>(world->CreateJoint(def));
    // The world may have reused the address of the joint released above. Still listed, the new
    // weld would be taken for a destroyed one and let go by Carry.
    ForgetDestroyedJoint(c->leftJoint);
    body->SetAwake(true);
    SetCellsPlatformType(GetPhysicsBridge(body), 0);
}

// Moves one weld to the grip's place, or lets go of it. The joint is passed by reference because
// it may be cleared or exchanged here.
void PhysicsPickUpSystem::Carry(b2WeldJoint*& joint, const Vec2& grip, bool may_break, int32_t wait_line)
{
    if (!joint) {
        return;
    }
    PhysicsWorld* world = World();
    if (!world) {
        return;
    }
    WaitForUnlockedWorld(world, kPickUpWaitPlace, wait_line);
    // Checked after the wait, so that a destruction reported until then is seen before the joint
    // is used.
    if (IsJointDestroyed(joint)) {
        joint = nullptr;
        return;
    }
    // Breaking takes two calls: the distance test below marks the joint, and the next call
    // destroys it here. The mark is removed first so it cannot outlive the joint.
    if (IsJointBroken(joint)) {
        SetBroken(joint, false);
        b2Body* body = joint->GetBodyB();
        world->DestroyJoint(joint);
        joint = nullptr;
        MakeGroundAgain(body);
        return;
    }
    const Vec2 target = WorldToBox2D(grip);
    // The result may be a different joint, so it replaces the held pointer. On null the old one is
    // kept and tried again next frame.
    b2WeldJoint* moved = SetWeldTarget(world, joint, b2Vec2(target.x, target.y));
    if (!moved) {
        return;
    }
    joint = moved;
    ForgetDestroyedJoint(joint);
    // Anchor A is the target fixed to the ground body and anchor B the point on the carried body,
    // so their distance is how far the load lags behind, for instance when something blocks it.
    if (may_break && Distance(joint->GetAnchorA(), joint->GetAnchorB()) > kPickUpBreakDistance) {
        SetBroken(joint, true);
    }
}

void PhysicsPickUpSystem::UpdateComponent(ZEF::Entity* entity, PhysicsPickUpComponent* c)
{
    if (!GetPhysicsContext().pickup_enabled) {
        return;
    }
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    const zoru::Keyboard* keyboard = platform->GetKeyboard();
    const zoru::Mouse* mouse = platform->GetMouse();
    if (keyboard && mouse && keyboard->IsAltDown() && mouse->IsButtonJustDown(zoru::Mouse::BUTTON_RIGHT)) {
        PickUp(entity, c, Truncated(entity->GetPosition()));
    }
    kuvo::math::CMat22& rotation = c->transform.rotation;
    const float angle = std::atan2(rotation.ex.y, rotation.ex.x);
    // The tilt grows by a fixed step per frame, whatever the frame time, and may pass the limit by
    // less than one step: a limit of 1.0 and a step of 0.3 would give 0.3, 0.6, 0.9, 1.2 and then
    // rest.
    if (angle < kPickUpTiltLimit) {
        rotation.SetAngle(angle + kPickUpTiltPerFrame);
    }
    kuvo::math::CXForm<float> grip = c->transform;
    grip.position =
        Vec2(grip.position.x + entity->GetPosition().x, grip.position.y + entity->GetPosition().y);
    Carry(c->leftJoint, TransformPoint(grip, c->leftJointPos), true, kLeftGripWaitLine);
    Carry(c->rightJoint, TransformPoint(grip, c->rightJointPos), false, kRightGripWaitLine);
    // Also true when nothing was ever held or a search found no body; PickUp resets the flag once
    // it has a body to weld.
    if (!c->leftJoint && !c->rightJoint) {
        c->isBroken = true;
    }
}
