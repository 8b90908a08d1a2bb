/*
 * Keeps a foot target for each leg and eases the limb's drawn end after it. Each update measures
 * the body's movement since the last one, then mState picks the path: 1 checks the hold again, and
 * other values search for a new one. When either path fails, the state drops to 0, so the next
 * update searches. Only end_position on the limb component is handed on to the limb; mTarget
 * itself may jump from one hold to the next.
 */
#include "component_updators/limbs/ik_limb_walker_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/ik_limb_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/projectile_math.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The first spread of a search is drawn up to this angle (radians).
constexpr float kFirstSpreadMax = 0.2f;
// A foot without a hold steps into the air on one frame in 11, when the body moves faster than this.
constexpr int32_t kAirStepChance = 10;
constexpr float kAirStepLeastMove = 0.01f;

float WalkLength(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

using projectile_math::Unit;

// Rotates n by theta radians without changing its length: (1, 0) turned by a quarter circle
// becomes (0, 1).
Vec2f Turned(const Vec2f& n, float theta)
{
    const float c = std::cos(theta);
    const float s = std::sin(theta);
    return {n.x * c - n.y * s, n.y * c + n.x * s};
}

// Bundles the tracer with the material id handed to every cast, so that holding and searching
// probe the ground by the same rules.
struct GroundRay
{
    CellRaytracer tracer;
    int32_t aluminium = -1;

    bool Cast(const Vec2f& from, const Vec2f& to, Vec2f& hit)
    {
        return tracer.Raytrace(from, to, hit, true, aluminium);
    }
};

// Compares the hit with the stored targets of the walkers, not with the drawn limb ends, which may
// still be on their way. An entity without a parent has nothing to compare with, so its hits pass.
bool TooCloseToSibling(ZEF::EntityManager& manager, ZEF::Entity* entity, const Vec2f& hit, float spread)
{
    ZEF::Entity* body = entity->mParent;
    if (!body || !body->mChildren) {
        return false;
    }
    for (ZEF::Entity* leg : *body->mChildren) {
        const IKLimbWalkerComponent* other = manager.GetFirstComponent<IKLimbWalkerComponent>(leg);
        if (other && WalkLength(Vec2f(other->mTarget.x - hit.x, other->mTarget.y - hit.y)) < spread) {
            return true;
        }
    }
    return false;
}

// Casts from the hip toward the old foot, with the distance first cut to the limb's length and
// then multiplied by the coefficient. With length 20 and coefficient 1.2, a foot 30 away is probed
// by a ray of 24, and a hit at 22 keeps the hold because it is below 24.
bool KeepHold(GroundRay& ray, IKLimbWalkerComponent& w, const IKLimbComponent& limb, const Vec2f& p)
{
    Vec2f d(w.mTarget.x - p.x, w.mTarget.y - p.y);
    if (d.x * d.x + d.y * d.y > limb.length * limb.length) {
        const Vec2f u = Unit(d);
        d = Vec2f(u.x * limb.length, u.y * limb.length);
    }
    const float k = w.ground_attachment_ray_length_coeff;
    Vec2f hit;
    const bool met = ray.Cast(p, Vec2f(p.x + d.x * k, p.y + d.y * k), hit);
    w.mTarget = hit;
    return met && WalkLength(Vec2f(hit.x - p.x, hit.y - p.y)) < k * limb.length;
}

bool SearchHold(ZEF::EntityManager& manager, ZEF::Entity* entity, GroundRay& ray, IKLimbWalkerComponent& w,
                const IKLimbComponent& limb, const Vec2f& p, const Vec2f& v, Vec2f& found)
{
    if (w.ground_attachment_max_tries <= 0) {
        return false;
    }
    float a = RandomFloat(0.0f, kFirstSpreadMax);
    // The spread grows by equal steps and ends one step short of the maximum. Starting at 0.1 with
    // a maximum of 1.1 and 10 tries, the step is 0.1 and the last try draws from -1.0 to 1.0.
    const float step =
        (w.ground_attachment_max_angle - a) / static_cast<float>(w.ground_attachment_max_tries);
    for (int32_t i = 0; i < w.ground_attachment_max_tries; ++i) {
        const Vec2f n = Unit(v);
        const Vec2f dir = Turned(n, RandomFloat(-a, a));
        a += step;
        Vec2f hit;
        if (!ray.Cast(p, Vec2f(p.x + limb.length * dir.x, p.y + limb.length * dir.y), hit)) {
            continue;
        }
        const bool last = i == w.ground_attachment_max_tries - 1;
        if (!last && TooCloseToSibling(manager, entity, hit, w.ground_attachment_min_spread)) {
            continue;
        }
        found = hit;
        return true;
    }
    return false;
}

} // namespace

void IKLimbWalkerSystem::OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbWalkerComponent* walker)
{
    if (entity->mParent) {
        const Vec2f at = entity->mParent->GetPosition();
        walker->mTarget = walker->mPrevTarget = walker->mPrevCenterPosition = at;
    }
}

void IKLimbWalkerSystem::UpdateComponent(ZEF::Entity* entity, IKLimbWalkerComponent* w)
{
    const Vec2f p = entity->GetPosition();
    // This needs the position stored at the end of the previous completed update. The early
    // returns below leave it alone, so the movement then adds up until an update runs through.
    const Vec2f v(p.x - w->mPrevCenterPosition.x, p.y - w->mPrevCenterPosition.y);
    IKLimbComponent* limb = mEntityManager->GetFirstComponent<IKLimbComponent>(entity);
    if (!limb) {
        logger_warning << "IKLimbWalkerComponent requires an IKLimbComponent in the same entity\n";
        return;
    }
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return;
    }
    GroundRay ray{CellRaytracer(world->GetChunkMap()), world->GetCellFactory()->GetType("aluminium")};
    bool found = false;
    if (w->mState == 1) {
        found = KeepHold(ray, *w, *limb, p);
    } else {
        Vec2f hit;
        found = SearchHold(*mEntityManager, entity, ray, *w, *limb, p, v, hit);
        if (found) {
            w->mPrevTarget = w->mTarget;
            w->mState = 1;
            w->mTarget = hit;
        }
    }
    if (!found) {
        w->mState = 0;
        if (RandomInRange(0, kAirStepChance) == 0 && WalkLength(v) > kAirStepLeastMove) {
            const float max_angle = w->ground_attachment_max_angle;
            const Vec2f dir = Turned(Unit(v), RandomFloat(-max_angle, max_angle));
            w->mTarget = Vec2f(p.x + limb->length * dir.x, p.y + limb->length * dir.y);
        }
    }
    // The end covers the share k of the remaining gap: at 1/60 second and a coefficient of 15, k
    // is 0.25. A k above 1 would carry the end past the target.
    const float k = mDeltaTime * w->leg_velocity_coeff;
    limb->end_position = Vec2f(limb->end_position.x + (w->mTarget.x - limb->end_position.x) * k,
                               limb->end_position.y + (w->mTarget.y - limb->end_position.y) * k);
    w->mPrevCenterPosition = p;
}
