/*
 * Steers an arm by choosing a target point each update and moving the limb's end part of the way
 * there. A rest target is worked out first, and a small state machine (0 idle, 1 aiming, 2
 * striking) may then overwrite it. FindAttackTarget serves both the rest pose and the choice of a
 * victim. The victim is kept as a registry id and looked up again at every update, so one that is
 * gone sends the arm back to idle. The end position written here is what IKLimbSystem reads to
 * pose the sprites.
 */
#include "component_updators/limbs/ik_limb_attacker_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/genome_data_component.h"
#include "components/creatures/ik_limb_component.h"
#include "components/damage/damage.h"
#include "components/damage/damage_model_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/damage_entries.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "utils/logger/logger.h"
#include "utils/random/random.h"

#include <cmath>
#include <vector>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The rest pose looks for hostiles this far, leans 0.6 of the way to one, else hangs 3 cells left.
constexpr float kRestSearchRadius = 120.0f;
constexpr float kRestLean = 0.6f;
constexpr float kRestHang = -3.0f;
// Creatures the body's herd regards this well or better are never attacked.
constexpr float kFriendlyRelation = 85.0f;
// Aiming: the target may move to this many limb lengths away; the arm sits 0.75 of the way, ±5 cells.
constexpr float kAimGiveUpLengths = 1.2f;
constexpr float kAimReach = 0.75f;
constexpr float kAimJitter = 5.0f;
// Striking: the timer's rate (about 20 frames), the swing of the reach and its rate.
constexpr float kStrikeRate = 3.003f;
constexpr float kStrikeReach = 0.85f;
constexpr float kStrikeSwing = 0.25f;
constexpr float kStrikeSwingRate = 15.0f;
// The jab's touch: radius, damage, knockback per cell moved, and the impulse.
constexpr float kJabRadius = 3.5f;
constexpr float kJabDamage = 0.5f;
constexpr float kJabKnockbackPerCell = 80.0f;
constexpr float kJabImpulse = 100.0f;

float ArmLength(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// Shortens d to at most `length` and keeps its direction: (30, 40) with length 25 becomes (15,
// 20). The test for l > 0 keeps the division valid.
Vec2f Clamped(const Vec2f& d, float length)
{
    const float l = ArmLength(d);
    return l > length && l > 0.0f ? Vec2f(d.x * length / l, d.y * length / l) : d;
}

// `has` is needed beside the -1, because two creatures without a genome would otherwise compare as
// members of the same herd.
int32_t HerdOf(ZEF::EntityManager& manager, ZEF::Entity* entity, int32_t frame, bool& has)
{
    GenomeDataComponent* genome = manager.GetFirstComponent<GenomeDataComponent>(entity);
    has = genome != nullptr;
    return genome ? genome->herd_id.Get(frame) : -1;
}

// Tests a straight ray between whole cells against solid ones. Without a grid world nothing is in
// sight, so no target is ever found.
bool InSight(const Vec2f& from, const Vec2f& to)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    grid::PathFindingRay ray;
    ray.x0 = static_cast<int32_t>(from.x);
    ray.y0 = static_cast<int32_t>(from.y);
    ray.x1 = static_cast<int32_t>(to.x);
    ray.y1 = static_cast<int32_t>(to.y);
    ray.test_solid = true;
    ray.mode = 0;
    ray.mark = false;
    return world->GetPathFindingGrid().FindPath(ray).reached_end;
}

// Covers the fraction k of the remaining way and returns the distance moved as a vector. From (0,
// 0) toward (10, 0) with k 0.2, the first call moves 2 and the next 1.6; a k above 1 would
// overshoot.
Vec2f MoveEnd(IKLimbComponent& limb, const Vec2f& target, float k)
{
    const Vec2f before = limb.end_position;
    limb.end_position = Vec2f(before.x + (target.x - before.x) * k, before.y + (target.y - before.y) * k);
    return Vec2f(limb.end_position.x - before.x, limb.end_position.y - before.y);
}

} // namespace

ZEF::Entity* FindAttackTarget(ZEF::EntityManager& manager, float radius, ZEF::Entity* self, const Vec2f& at,
                              const std::string& tag, float relation_limit)
{
    std::vector<ZEF::Entity*> found;
    // The box is only a coarse filter. With radius 120, a creature 100 away on both axes is inside
    // it, but at a distance of about 141 it fails the circle test below.
    manager.GetEntitiesWithTagInBox(tag, Vec2f(at.x - radius, at.y - radius),
                                    Vec2f(at.x + radius, at.y + radius), found);
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    bool self_has = false;
    const int32_t self_herd = HerdOf(manager, self, frame, self_has);
    for (ZEF::Entity* e : found) {
        const Vec2f d(e->GetPosition().x - at.x, e->GetPosition().y - at.y);
        if (e == self || e->IsKilled() || d.x * d.x + d.y * d.y >= radius * radius) {
            continue;
        }
        bool has = false;
        const int32_t herd = HerdOf(manager, e, frame, has);
        if ((self_has && has && herd == self_herd) || !manager.GetFirstComponent<DamageModelComponent>(e)) {
            continue;
        }
        // Without a genome on either side the relation counts as 0, which lies below any positive
        // limit, so such a creature can be attacked.
        const float relation = self_has && has ? Genome_GetHerdRelation(self_herd, herd) : 0.0f;
        if (relation >= relation_limit) {
            continue;
        }
        // The ray is traced only for candidates that passed every other test. The first one seen
        // wins, in the manager's order, not the nearest.
        if (InSight(at, e->GetPosition())) {
            return e;
        }
    }
    return nullptr;
}

void IKLimbAttackerSystem::OnComponentAddedToEntity(ZEF::Entity* entity, IKLimbAttackerComponent* attacker)
{
    if (entity->mParent) {
        attacker->mTarget = entity->mParent->GetPosition();
    }
}

void IKLimbAttackerSystem::UpdateComponent(ZEF::Entity* entity, IKLimbAttackerComponent* a)
{
    ZEF::Entity* body = entity->mParent;
    if (!body) {
        return;
    }
    IKLimbComponent* limb = mEntityManager->GetFirstComponent<IKLimbComponent>(entity);
    if (!limb) {
        logger_warning << "IKLimbAttackerComponent requires an IKLimbComponent in the same entity\n";
        return;
    }
    const float dt = mDeltaTime;
    // The share of the remaining way the limb's end covers per move: a coefficient of 6 at a dt of
    // 1/60 gives 0.1.
    const float k = dt * a->leg_velocity_coeff;
    const Vec2f p = entity->GetPosition();
    // Runs in every state, so an attack that breaks off in this update already has a rest target
    // to fall back on. The body is passed as self, which spares it and its herd.
    if (ZEF::Entity* near =
            FindAttackTarget(*mEntityManager, kRestSearchRadius, body, p, "mortal", kFriendlyRelation)) {
        const Vec2f d =
            Clamped(Vec2f(near->GetPosition().x - p.x, near->GetPosition().y - p.y), limb->length);
        // With a limb 50 long and a creature 100 to the right, d is cut to 50 and the arm leans to
        // 30 right of its root.
        a->mTarget = Vec2f(p.x + kRestLean * d.x, p.y + kRestLean * d.y);
    } else {
        a->mTarget = Vec2f(p.x + kRestHang, p.y);
    }

    if (a->mState == 0) {
        if (ZEF::Entity* t =
                FindAttackTarget(*mEntityManager, a->radius, body, p, "mortal", kFriendlyRelation)) {
            a->mStateTimer = 0.0f;
            a->mState = 1;
            // The branches are exclusive, so aiming begins with the next update.
            a->mTargetEntity = EntityRegistry::AddEntity(t);
        }
    } else if (a->mState == 1) {
        ZEF::Entity* t = EntityRegistry::GetEntity(a->mTargetEntity);
        if (!t) {
            a->mState = 0;
        } else {
            a->mStateTimer += dt;
            const Vec2f d(t->GetPosition().x - p.x, t->GetPosition().y - p.y);
            // A limb 50 long gives up once the target is more than 60 away. The timer may keep its
            // value, as picking a new target resets it.
            if (ArmLength(d) > kAimGiveUpLengths * limb->length) {
                a->mState = 0;
            } else {
                const Vec2f c = Clamped(d, limb->length);
                // Drawn anew at each update, so the arm trembles while it aims.
                const float jx = RandomFloat(-kAimJitter, kAimJitter);
                const float jy = RandomFloat(-kAimJitter, kAimJitter);
                a->mTarget = Vec2f(p.x + kAimReach * c.x + jx, p.y + kAimReach * c.y + jy);
            }
        }
        // The state is tested again because the code above may just have gone back to idle.
        if (a->mState == 1 && a->mStateTimer > 1.0f) {
            a->mStateTimer = 0.0f;
            a->mState = 2;
        }
    } else if (a->mState == 2) {
        ZEF::Entity* t = EntityRegistry::GetEntity(a->mTargetEntity);
        if (!t) {
            a->mState = 0;
        } else {
            // At 60 updates a second this adds 0.05005 each time, so the timer passes 1 on the
            // 20th update.
            a->mStateTimer += dt * kStrikeRate;
            const Vec2f d = Clamped(Vec2f(t->GetPosition().x - p.x, t->GetPosition().y - p.y), limb->length);
            // Swings between 0.6 and 1.1 of the clamped distance. As the timer runs from 0 to 1
            // the sine covers 15 radians, a little over two full swings.
            const float reach = kStrikeReach + kStrikeSwing * std::sin(kStrikeSwingRate * a->mStateTimer);
            a->mTarget = Vec2f(p.x + d.x * reach, p.y + d.y * reach);
            // Moves the end before the damage is applied, so the touch is tested at the new place.
            // The distance feeds the knockback: 2 cells give 160. The shared move at the bottom
            // follows, so a striking arm moves twice per update.
            const float moved = ArmLength(MoveEnd(*limb, a->mTarget, k));
            const float l = ArmLength(d);
            // Length 100 toward the target at whatever distance; a target exactly at the root has
            // no direction to divide out.
            const Vec2f impulse = l > 0.0f ? Vec2f(d.x / l * kJabImpulse, d.y / l * kJabImpulse) : Vec2f();
            bool hit = false;
            DamageEntries().ApplyToEntitiesInBox(
                kJabRadius, kJabDamage, damage_bits::kMelee, kJabKnockbackPerCell * moved, "hit", body,
                limb->end_position, impulse, hit, "mortal", RAGDOLL_FX::NORMAL);
            // Going idle at once keeps the same jab from doing damage again at the next update.
            if (hit) {
                a->mState = 0;
            }
        }
        if (a->mStateTimer > 1.0f) {
            a->mStateTimer = 0.0f;
            a->mState = 0;
        }
    }
    // Shared by all states, so it must come after the last change to mTarget.
    MoveEnd(*limb, a->mTarget, k);
}
