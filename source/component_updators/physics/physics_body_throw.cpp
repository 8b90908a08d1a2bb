// Throwing an item that has a body: the body is rebuilt at the start of the throw and set moving.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/physics/physics_body_system.h"
#include "components/physics/physics_throwable_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "grid/cells/cell.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "physics/rigid_bodies/box2d_converts.h"
#include "physics/rigid_bodies/physics_world.h"
#include "physics/rigid_bodies/world_lock.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The tag the player's entities carry.
constexpr const char* kPlayerTag = "player_unit";

} // namespace

// Traces backwards from 2 pixels ahead of (x, y) to 20 behind it. For a throw along (3, 4) the
// direction is (0.6, 0.8), so the ray runs from (x + 1.2, y + 1.6) to (x - 12, y - 16).
Vec2f ThrowStartPosition(const PhysicsBodyComponent* component, float x, float y, float dx, float dy,
                         float margin)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!IsBodyAlive(component) || !world) {
        return Vec2f(x, y);
    }
    const float length = std::sqrt(dx * dx + dy * dy);
    // A throw of zero length gets a zero direction instead of a division by zero.
    const Vec2f d = length > 0.0f ? Vec2f(dx / length, dy / length) : Vec2f(0.0f, 0.0f);
    const b2Body* own = component->mBody;
    int32_t free_places = 0;
    bool saw_foreign = false;
    // Solid cells of other bodies or of none are foreign and let the walk go on; the thrown body's
    // own cells count as free. Free places are counted over the whole walk, and the third one ends
    // it.
    const auto walk = [&](const CellRaytracer::Vec2i&, grid::ICell* cell) {
        const bool foreign = cell && cell->GetCellKind() == grid::kCellTypeSolid && cell->GetBody() != own;
        if (foreign) {
            saw_foreign = true;
            return true;
        }
        return ++free_places <= 2;
    };
    CellRaytracer tracer(world->GetChunkMap());
    Vec2f stop;
    const bool stopped = tracer.RaytraceFiltered(Vec2f(x + 2.0f * d.x, y + 2.0f * d.y),
                                                 Vec2f(x - 20.0f * d.x, y - 20.0f * d.y), stop, walk);
    // Without a foreign cell on the way there is nothing to back out of, so the asked position
    // stands.
    if (!stopped || !saw_foreign) {
        return Vec2f(x, y);
    }
    return Vec2f(stop.x - d.x * margin * 0.5f, stop.y - d.y * margin * 0.5f);
}

// The order matters: the start is found while the old body lives, since its cells must be told
// from foreign ones; then the entity moves, and switching the component off and on rebuilds the
// body there. Velocity comes last, because the old body would take it along when destroyed.
void PhysicsBodySystem::OnMessage(ZEF::Entity* entity, PhysicsBodyComponent* component,
                                  Message_ThrowItem* message)
{
    PhysicsWorld* world = GetPhysicsContext().GetPhysicsWorld();
    if (!IsBodyAlive(component) || !world) {
        return;
    }
    WaitForUnlockedWorld(world, "source/component_updators/physicsbody_system", 1171);
    const Vec2f& from = message->mPos;
    entity->SetPosition(ThrowStartPosition(component, from.x, from.y, message->mTarget.x - from.x,
                                           message->mTarget.y - from.y, 10.0f));
    component->SetEnabled(entity, false);
    component->SetEnabled(entity, true);

    // Without a given velocity, the distance to the target sets the speed. It is measured from the
    // message's position, not from the corrected start.
    Vec2f v = message->use_velocity ? message->velocity
                                    : Vec2f(message->mTarget.x - from.x, message->mTarget.y - from.y);
    float min_spin = 0.5f;
    float max_spin = 8.0f;
    if (const auto* throwable =
            mEntityManager->GetFirstComponentIncludingDisabled<PhysicsThrowableComponent>(entity)) {
        min_spin = throwable->min_torque;
        max_spin = throwable->max_torque;
        v = Vec2f(v.x * throwable->throw_force_coeff, v.y * throwable->throw_force_coeff);
        const float speed = std::sqrt(v.x * v.x + v.y * v.y);
        // Scales both axes alike, so the direction is kept: (300, 400) has speed 500, and a limit
        // of 250 makes it (150, 200).
        if (speed > throwable->max_throw_speed) {
            v = Vec2f(v.x / speed * throwable->max_throw_speed, v.y / speed * throwable->max_throw_speed);
        }
    }
    const float speed = std::sqrt(v.x * v.x + v.y * v.y);
    // Uses the speed after scaling and limiting. With the default 0.5 and 8, speed 90 gives a
    // range of 0.5 to 4; at speed 9 the upper end would be 0.4, so it is raised to 0.5.
    float spin = RandomFloat(min_spin, std::max(min_spin, speed * max_spin / 180.0f));
    // Throws to the left spin the other way.
    if (v.x < 0.0f) {
        spin = -spin;
    }
    // The rebuild may have produced no body.
    if (component->mBody) {
        component->mBody->SetLinearVelocity(WorldToBox2DScale(Box2DPoint{v.x, v.y}));
        ApplyTorque(component->mBody, spin, true);
    }
    ZEF::Entity* thrower = EntityRegistry::GetEntity(message->mWhoThrew);
    if (thrower && thrower->HasTag(kPlayerTag)) {
        mEntityManager->AddTag(entity, "player_projectile");
    }
}
