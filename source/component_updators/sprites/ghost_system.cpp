/*
 * Steers each ghost with a smoothed velocity towards one point per frame. UpdateComponent resolves
 * the home, lets UpdateTarget write mTargetPosition from the chased entity or the last random
 * point, pulls that point inside the leash and then moves the entity itself. The leash has to come
 * after UpdateTarget, which overwrites the point each frame. Home and target are stored as
 * registry ids and looked up anew every frame.
 */
#include "component_updators/sprites/ghost_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/creatures/genome_data_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Frames a ghost with die_if_no_home lives on without a home.
constexpr int32_t kFramesWithoutHomeToDie = 10;
// The share of the gap to the wanted velocity closed per frame.
constexpr float kSteering = 0.2f;

// An entity with mKillState above 0 counts as gone here even while the registry still returns it.
bool IsLive(const ZEF::Entity* entity)
{
    return entity && entity->mKillState <= 0;
}

Vec2f Direction(const Vec2f& v)
{
    const float length = std::sqrt(v.x * v.x + v.y * v.y);
    return length > 0.0f ? Vec2f(v.x / length, v.y / length) : Vec2f(0.0f, 0.0f);
}

} // namespace

float GetHerdRelationOfGenomes(const GenomeDataComponent& a, const GenomeDataComponent& b)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    return Genome_GetHerdRelation(a.herd_id.Get(frame), b.herd_id.Get(frame));
}

ZEF::Entity* GhostSystem::FindHome(GhostComponent* ghost)
{
    ZEF::Entity* home = EntityRegistry::GetEntity(ghost->mEntityHome);
    if (home || ghost->mEntityHome == 0) {
        return home;
    }
    // An id the registry does not know is tried as an entity manager id; the entity found is
    // registered and its registry id stored, so later frames take the short way. If both lookups
    // fail the id becomes 0.
    home = mEntityManager->GetEntity(static_cast<int32_t>(ghost->mEntityHome));
    ghost->mEntityHome = home ? EntityRegistry::AddEntity(home) : 0;
    return home;
}

ZEF::Entity* GhostSystem::Search(ZEF::Entity* entity, GhostComponent* ghost, int32_t frame)
{
    // Set before the search, so that a search without a result also waits the full interval.
    ghost->mNextTargetCheckFrame = frame + ghost->new_hunt_target_check_every;
    const Vec2f at = entity->GetPosition();
    const float r = ghost->hunt_box_radius;
    ZEF::Entity* found = mEntityManager->GetClosestWithTagInBox(
        at, ghost->target_tag, Vec2f(at.x - r, at.y - r), Vec2f(at.x + r, at.y + r), entity);
    ghost->mTargetEntityId = 0;
    if (!found) {
        const float x = RandomFloat(-r, r);
        const float y = RandomFloat(-r, r);
        ghost->mRandomTarget = Vec2f(at.x + x, at.y + y);
        return nullptr;
    }
    // A ghost without a genome of its own has no herd to be hostile from.
    auto* own = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    auto* theirs = mEntityManager->GetFirstComponent<GenomeDataComponent>(found);
    // The comparison is strict: aggressiveness 50 hunts at relation 49 but not at 50. A refused
    // entity leaves mRandomTarget alone, so the ghost goes on to its earlier drift point.
    if (!own || !theirs || !(ghost->aggressiveness > GetHerdRelationOfGenomes(*own, *theirs))) {
        return nullptr;
    }
    ghost->mTargetEntityId = static_cast<int32_t>(EntityRegistry::AddEntity(found));
    return IsLive(found) ? found : nullptr;
}

void GhostSystem::UpdateTarget(ZEF::Entity* entity, GhostComponent* ghost)
{
    ZEF::Entity* target = EntityRegistry::GetEntity(static_cast<uint32_t>(ghost->mTargetEntityId));
    // A live target is kept however far it moves; the box is searched again only once it is gone
    // and the check frame is reached.
    if (!IsLive(target)) {
        target = nullptr;
        const int32_t frame = GetPhysicsContext().GetGameFrame();
        if (frame >= ghost->mNextTargetCheckFrame) {
            target = Search(entity, ghost, frame);
        }
    }
    ghost->mTargetPosition = target ? target->GetPosition() : ghost->mRandomTarget;
}

void GhostSystem::UpdateComponent(ZEF::Entity* entity, GhostComponent* ghost)
{
    ZEF::Entity* home = FindHome(ghost);
    UpdateTarget(entity, ghost);
    const Vec2f at = entity->GetPosition();
    if (IsLive(home)) {
        const Vec2f centre = home->GetPosition();
        const Vec2f d(ghost->mTargetPosition.x - centre.x, ghost->mTargetPosition.y - centre.y);
        const float leash = ghost->max_distance_from_home;
        if (d.x * d.x + d.y * d.y > leash * leash) {
            // With the home at (0, 0), a leash of 100 and a target at (300, 400), the direction is
            // (0.6, 0.8) and the point becomes (60, 80).
            const Vec2f dir = Direction(d);
            ghost->mTargetPosition = Vec2f(centre.x + dir.x * leash, centre.y + dir.y * leash);
        }
        ghost->mFramesWithoutHome = 0;
    } else {
        ghost->mFramesWithoutHome += 1;
        if (ghost->die_if_no_home && ghost->mFramesWithoutHome > kFramesWithoutHomeToDie) {
            entity->Kill();
            return;
        }
    }
    const Vec2f dir = Direction(Vec2f(ghost->mTargetPosition.x - at.x, ghost->mTargetPosition.y - at.y));
    // From rest towards a wanted 100 the velocity goes 20, 36, 48.8 over three frames. On the
    // target point itself the direction is zero, so the velocity shrinks by a fifth per frame.
    ghost->velocity.x += kSteering * (dir.x * ghost->speed - ghost->velocity.x);
    ghost->velocity.y += kSteering * (dir.y * ghost->speed - ghost->velocity.y);
    entity->SetPosition(Vec2f(at.x + ghost->velocity.x * mDeltaTime, at.y + ghost->velocity.y * mDeltaTime));
}
