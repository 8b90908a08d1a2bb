/*
 * Ties points of a verlet body to fixed places in the world and lets go when the cell at such a
 * place changes. UpdateComponent drives it: a joint's first update stores the cell in mCell and
 * calls LayOut, later ones compare cells until Break ends the joint. LayOut reads the entity's
 * enabled joints together, so each joint's first update lays the whole body out again.
 */
#include "component_updators/physics/verlet_world_joint_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_framework/message_types_world.h"
#include "component_updators/physics/verlet_physics_system.h"
#include "components/physics/verlet_physics_component.h"
#include "gameplay_utils/contexts/physics_context.h"

#include <algorithm>
#include <vector>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

} // namespace

void VerletWorldJointSystem::UpdateComponent(ZEF::Entity* entity, VerletWorldJointComponent* joint)
{
    grid::ICell* cell = GetContextCell(static_cast<int32_t>(joint->world_position.x),
                                       static_cast<int32_t>(joint->world_position.y));
    // Cells are compared by address, not by content. The test stands before the mUpdated one,
    // which would otherwise end later updates before a change is seen.
    if (joint->mCell && joint->mCell != cell) {
        // Break removes the joint, so nothing may touch it afterwards.
        Break(entity, joint);
        return;
    }
    if (joint->mUpdated) {
        return;
    }
    joint->mUpdated = true;
    joint->mCell = cell;
    LayOut(entity, joint);
}

void VerletWorldJointSystem::Break(ZEF::Entity* entity, VerletWorldJointComponent* joint)
{
    if (auto* body = mEntityManager->GetFirstComponent<VerletPhysicsComponent>(entity)) {
        body->velocity_dampening = kBrokenVerletDampening;
        // Keeps the loop within 0 .. kVerletMaxPoints whatever num_points holds.
        const int32_t n = std::clamp(body->num_points, 0, kVerletMaxPoints);
        for (int32_t i = 0; i < n; ++i) {
            body->dampenings[i] = kBrokenVerletDampening;
        }
    }
    Message_NamedEvent message;
    message.name = "joint_break";
    mEntityManager->SendMessage(entity, &message);
    mEntityManager->RemoveComponent(entity, joint);
}

// Two joints: the body on the line between them; one: hanging straight down from it; more: all at their
// average. The entity goes to the average.
void VerletWorldJointSystem::LayOut(ZEF::Entity* entity, const VerletWorldJointComponent* joint)
{
    auto* body = mEntityManager->GetFirstComponent<VerletPhysicsComponent>(entity);
    if (!body || !IsVerletBodyValid(*body)) {
        return;
    }
    std::vector<const VerletWorldJointComponent*> joints;
    ZEF::ComponentIterator<VerletWorldJointComponent> it =
        mEntityManager->GetComponentIterator<VerletWorldJointComponent>(entity);
    Vec2 sum(0.0f, 0.0f);
    while (VerletWorldJointComponent* other = it.NextEnabled()) {
        joints.push_back(other);
        sum = Vec2(sum.x + other->world_position.x, sum.y + other->world_position.y);
    }
    const size_t count = joints.size();
    if (count == 0) {
        return;
    }
    const Vec2 average(sum.x / static_cast<float>(count), sum.y / static_cast<float>(count));
    const int32_t n = body->num_points;
    const Vec2 first = joints.front()->world_position;
    const Vec2 last = joints.back()->world_position;
    for (int32_t j = 0; j < n; ++j) {
        Vec2 p = average;
        if (count == 2) {
            // The step divides by n, not n - 1: with 10 points and joints at x = 0 and x = 100 the
            // points stand at 0, 10 .. 90. The last loop then sets the jointed points exactly on
            // their joints.
            const Vec2 step((last.x - first.x) / static_cast<float>(n),
                            (last.y - first.y) / static_cast<float>(n));
            p = Vec2(first.x + static_cast<float>(j) * step.x, first.y + static_cast<float>(j) * step.y);
        } else if (count == 1) {
            if (j == 0) {
                continue;
            }
            // Point 0 stays where it is and point 1 sits on the joint; at a resting distance of
            // 10, points 2 and 3 hang 8 and 16 below it.
            const Vec2& at = joint->world_position;
            p = Vec2(at.x, at.y + static_cast<float>(j - 1) * 0.8f * body->resting_distance);
        }
        // Equal current and previous positions mean no speed in verlet integration, so the body
        // starts at rest.
        body->positions[j] = body->positions_prev[j] = p;
    }
    entity->SetPosition(average);
    if (count < 2) {
        return;
    }
    for (const VerletWorldJointComponent* other : joints) {
        const int32_t k = VerletJointPoint(*body, other->verlet_point_index);
        if (k >= 0) {
            body->positions[k] = body->positions_prev[k] = other->world_position;
        }
    }
}
