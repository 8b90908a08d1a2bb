// Which entities a projectile's step runs into, and what it does to each.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/projectiles/projectile_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/physics/velocity_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/damage_context.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "utils/random/random.h"

#include <algorithm>
#include <cmath>

namespace {

using Vec2 = kuvo::math::CVector2<float>;

constexpr float kTinyDirection = 1.1920929e-7f; // stands in for a zero component of the direction
// A hitbox whose damage multiplier is below this turns shots away instead of taking damage.
constexpr float kDeflectingMultiplier = 0.0001f;
constexpr float kDeflectedSpeed = 0.75f;
constexpr float kOneFrame = 0.016666668f;

bool HasNoDamage(const ProjectileComponent& c)
{
    if (c.damage != 0.0f) {
        return false;
    }
    bool none = true;
    // VisitMembers hands out mutable references, so it is run on a copy. A negative amount counts
    // as damage too; only exact zeros make the projectile harmless.
    ConfigDamagesByType amounts = c.damage_by_type;
    amounts.VisitMembers(
        [&none](const char* /*name*/, float& amount, auto /*metadata*/) { none = none && amount == 0.0f; });
    return none;
}

// Projectiles of one herd and one file pass each other, and a harmless projectile passes them all.
bool SkipOtherProjectile(ZEF::EntityManager& manager, ZEF::Entity* projectile, const ProjectileComponent& c,
                         ZEF::Entity* e)
{
    auto* other = manager.GetFirstComponent<ProjectileComponent>(e);
    if (!other) {
        return false;
    }
    if (other->mShooterHerdId == c.mShooterHerdId && e->mEntityTypeId == projectile->mEntityTypeId) {
        return true;
    }
    // Another projectile can be struck only if it has a damage model to receive the damage.
    return HasNoDamage(c) || !manager.GetFirstComponent<DamageModelComponent>(e);
}

void Deflect(ZEF::Entity* projectile, ProjectileComponent* c, VelocityComponent* velocity, ZEF::Entity* e,
             const Vec2& a, const Vec2& b, Vec2& out)
{
    // The normal runs from the entity's position to the point of contact, as if the target were
    // round, not from the face of the box. If the two coincide it is zero, and the shot is slowed
    // without turning.
    Vec2 n = a - e->GetPosition();
    const float length = std::sqrt(n.x * n.x + n.y * n.y);
    n = length > 0.0f ? Vec2(n.x / length, n.y / length) : Vec2(0.0f, 0.0f);
    const float turn = RandomFloat(-0.1f, 0.1f);
    n = Vec2(n.x * std::cos(turn) - n.y * std::sin(turn), n.x * std::sin(turn) + n.y * std::cos(turn));
    Vec2 v = velocity ? velocity->mVelocity : Vec2(0.0f, 0.0f);
    const float d = 2.0f * (v.x * n.x + v.y * n.y);
    // Mirrors the velocity about the normal and keeps three quarters of it. Leaving out the random
    // turn, v = (100, 0) against n = (-1, 0) gives d = -200 and a new v of (-75, 0), which puts
    // the end point 1.25 pixels to the left of b.
    v = Vec2((v.x - d * n.x) * kDeflectedSpeed, (v.y - d * n.y) * kDeflectedSpeed);
    if (velocity) {
        velocity->mVelocity = v;
    }
    out = Vec2(b.x + v.x * kOneFrame, b.y + v.y * kOneFrame);
    if (c->velocity_sets_rotation) {
        const float vl = std::sqrt(v.x * v.x + v.y * v.y);
        projectile->SetRotation(
            kuvo::math::CMat22::FromAngle(vl > 0.0f ? std::atan2(v.y / vl, v.x / vl) : 0.0f));
    }
}

} // namespace

// Targets without a genome belong to no herd and can be hit, as can those of herd -1, even when
// the shooter's herd is -1 as well.
bool CanHitHerd(bool friendly_fire, ZEF::Entity* target, ZEF::EntityManager& manager, int32_t shooter_herd)
{
    auto* genome = target ? manager.GetFirstComponent<GenomeDataComponent>(target) : nullptr;
    if (friendly_fire || !genome) {
        return true;
    }
    const int32_t herd = genome->herd_id.Get(DamageGameFrame());
    if (herd != shooter_herd || herd == -1) {
        return true;
    }
    // Equal herds protect the target, except when its herd reads as 0 for this frame while the
    // stored value is something else.
    return herd == 0 && genome->herd_id.value != 0;
}

// Fills two parallel lists, entity i having been crossed at box i, and shortens to so that it lies
// where the first box is entered. If nothing is crossed, to and both lists stay as they were.
void CollectEntitiesAlongPath(ZEF::EntityManager& manager, const std::string& tag, const Vec2& from, Vec2& to,
                              std::vector<ZEF::Entity*>& entities, std::vector<HitboxComponent*>& boxes)
{
    std::vector<ZEF::Entity*>* list = manager.GetEntitiesWithTag(tag);
    if (!list || list->empty()) {
        return;
    }
    const Vec2 lo(std::min(from.x, to.x), std::min(from.y, to.y));
    const Vec2 hi(std::max(from.x, to.x), std::max(from.y, to.y));
    Vec2 d = to - from;
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    d = length > 0.0f ? Vec2(d.x / length, d.y / length) : Vec2(0.0f, 0.0f);
    // Keeps the divisions below defined on straight paths. Along a level path inside a box's
    // height, the vertical crossings become huge values of opposite sign and place no limit on the
    // result.
    d.x = d.x == 0.0f ? kTinyDirection : d.x;
    d.y = d.y == 0.0f ? kTinyDirection : d.y;
    // The point of entry is the nearest one ahead of `from` (a path that starts inside a box enters it at
    // `from`), whatever the order of the tag's list.
    float nearest = -1.0f;
    for (size_t i = 0; i < list->size(); ++i) {
        ZEF::Entity* e = (*list)[i];
        if (!e || e->IsKilled()) {
            continue;
        }
        auto it = manager.GetComponentIterator<HitboxComponent>(e);
        while (HitboxComponent* box = it.NextEnabled()) {
            const HitboxWorldRect r = HitboxWorldBox(*e, *box);
            // Besides being cheap, this keeps out boxes beyond the end of the step, which the ray
            // test below would accept because it has no upper limit.
            if (!(r.min.x < hi.x && r.max.x > lo.x && r.min.y < hi.y && r.max.y > lo.y)) {
                continue;
            }
            const float tx1 = (r.min.x - from.x) / d.x;
            const float tx2 = (r.max.x - from.x) / d.x;
            const float ty1 = (r.min.y - from.y) / d.y;
            const float ty2 = (r.max.y - from.y) / d.y;
            // Distances along the path, since d has unit length. From (0, 0) towards (10, 0), a
            // box spanning x 4 to 6 and y -1 to 1 gives t_near = 4 and t_far = 6, so it is entered
            // at (4, 0). A t_far of 0 or less means the box lies behind.
            const float t_near = std::max(std::min(tx1, tx2), std::min(ty1, ty2));
            const float t_far = std::min(std::max(tx1, tx2), std::max(ty1, ty2));
            if (t_far > 0.0f && t_far > t_near) {
                const float entry = std::max(t_near, 0.0f);
                nearest = nearest < 0.0f ? entry : std::min(nearest, entry);
                entities.push_back(e);
                boxes.push_back(box);
                // One box per entity, the first in component order that the path crosses, so an
                // entity is never struck twice in a step and that box's multiplier is the one that
                // counts.
                break;
            }
        }
    }
    if (nearest >= 0.0f) {
        to = Vec2(from.x + d.x * nearest, from.y + d.y * nearest);
    }
}

bool ProjectileCollideWithEntities(ZEF::EntityManager& manager, ZEF::Entity* entity, ProjectileComponent* c,
                                   VelocityComponent* velocity, const std::vector<ZEF::Entity*>& entities,
                                   const std::vector<HitboxComponent*>& boxes, const Vec2& hit_point,
                                   const Vec2& base_point, Vec2& out_point)
{
    // Goes in the order of the lists, not by distance, and uses the same hit_point for each
    // entity.
    for (size_t i = 0; i < entities.size(); ++i) {
        ZEF::Entity* e = entities[i];
        if (!e || e == entity) {
            continue;
        }
        if (static_cast<uint32_t>(e->mId) == c->mWhoShot &&
            (c->collide_with_shooter_frames == -1 || c->collide_with_shooter_frames > 0)) {
            continue;
        }
        if (SkipOtherProjectile(manager, entity, *c, e)) {
            continue;
        }
        const float m = boxes[i]->damage_multiplier;
        if (m >= kDeflectingMultiplier) {
            if (ProjectileDamageEntity(manager, entity, c, e, hit_point, m) && !c->penetrate_entities) {
                entity->SetPosition(hit_point);
                // The first target that ends the flight ends the loop. The result says only
                // whether the projectile died; if it lives, UpdateProjectile carries on with the
                // rest of the frame and can move it again.
                return entity->IsKilled();
            }
            continue;
        }
        if (!c->penetrate_entities && CanHitHerd(c->friendly_fire, e, manager, c->mShooterHerdId)) {
            // The loop goes on after a deflection, so a second deflecting entity works on the
            // velocity already turned by the first and overwrites out_point.
            Deflect(entity, c, velocity, e, hit_point, base_point, out_point);
        }
    }
    return false;
}
