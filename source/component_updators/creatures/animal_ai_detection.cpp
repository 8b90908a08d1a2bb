// Looking around: the mortal creatures in a box around the animal that it can see, weighed by herd
// relation, aggression and food-chain rank, give its greatest threat and its prey; an animal that has
// found no prey also notices player projectiles flying nearby.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/creatures/genome_data_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/queries/hitbox_queries.h"
#include "gameplay_utils/services/path_services.h"
#include "gameplay_utils/tables/genome_relations.h"
#include "grid/path_finding/path_finding_grid.h"
#include "utils/random/random.h"

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The projectile watch looks this far in every direction, and an alert lasts this long.
constexpr float kProjectileWatchRange = 128.0f;
constexpr int32_t kProjectileAlertFrames = 24;
// Percent chance that a look-around turns to the own herd, and the pause after it has.
constexpr int32_t kFriendChancePercent = 25;
constexpr int32_t kFriendPauseFrames = 600;
// The running bests start here (rank, squared distance).
constexpr float kFarAway = 1e8f;

struct DetectionBest
{
    // Stays null when no candidate qualified, and that is what DetectCreatures tests at the end.
    // The rank starts at opposite extremes for threat and prey, so the caller sets it.
    ZEF::Entity* entity = nullptr;
    float rank = 0.0f;
    float distance_sq = kFarAway;
};

Vec2f WholePixels(const Vec2f& p)
{
    // The casts cut towards zero: 12.9 becomes 12 and -3.5 becomes -3.
    return Vec2f(static_cast<float>(static_cast<int32_t>(p.x)),
                 static_cast<float>(static_cast<int32_t>(p.y)));
}

bool DetectionLineIsClear(const Vec2f& from, const Vec2f& to, bool solid_any)
{
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    // Without a path grid each line counts as clear, so walls don't hide anything from the animals
    // then.
    if (!path_grid) {
        return true;
    }
    grid::PathFindingRay ray;
    ray.x0 = static_cast<int32_t>(from.x);
    ray.y0 = static_cast<int32_t>(from.y);
    ray.x1 = static_cast<int32_t>(to.x);
    ray.y1 = static_cast<int32_t>(to.y);
    ray.test_solid = solid_any;
    return path_grid->FindPath(ray).reached_end;
}

bool IsInvisible(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    // The effect alone isn't enough: its mInvisible flag must be set as well.
    GameEffectComponent* effect = GetGameEffectComponent(manager, entity, GAME_EFFECT::INVISIBILITY);
    return effect && effect->mInvisible;
}

} // namespace

// Draws a new point on each call, so repeated looks try different lines. Without a manager or a
// hitbox it falls back to the entity's position; the entity itself must not be null.
Vec2f RandomPointInHitbox(ZEF::EntityManager* manager, ZEF::Entity* entity)
{
    auto* box = manager ? manager->GetFirstComponent<HitboxComponent>(entity) : nullptr;
    if (!box) {
        return entity->GetPosition();
    }
    const kuvo::math::CXForm<float>& xf = entity->GetTransform();
    return xf.position + Vec2f(box->offset.x * xf.scale.x, box->offset.y * xf.scale.y) +
           Vec2f(RandomFloat(box->aabb_min_x, box->aabb_max_x),
                 RandomFloat(box->aabb_min_y, box->aabb_max_y));
}

// Makes the file-local ray test available to other code.
bool IsAnimalLineOfSightClear(const Vec2f& from, const Vec2f& to, bool solid_any)
{
    return DetectionLineIsClear(from, to, solid_any);
}

void AnimalAISystem::DetectCreatures(ZEF::Entity* entity, AnimalAIComponent* c)
{
    const int32_t frame = Frame();
    const AiStateInfo* state = GetStateInfo(c->ai_state);
    if (!c->sense_creatures || frame < c->mCreatureDetectionNextCheck || !state || !state->senses_creatures) {
        return;
    }
    // Set before the genome test, so an animal without a genome waits out the interval too. With
    // an interval of 50, a check on frame 1000 allows the next on frame 1050.
    c->mCreatureDetectionNextCheck = frame + c->creature_detection_check_every_x_frames;
    auto* own = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    if (!own) {
        return;
    }
    const Vec2f p = entity->GetPosition();
    // The eye is a random point of the body, so an obstacle that blocks this check may not block
    // the next one.
    const Vec2f eye = WholePixels(RandomPointInHitbox(mEntityManager, entity));
    const int32_t herd = own->herd_id.Get(frame);
    // CHARM cancels BERSERK: an animal under both effects behaves as if it weren't berserk.
    const bool berserk = GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::BERSERK) &&
                         !GetGameEffectComponent(mEntityManager, entity, GAME_EFFECT::CHARM);
    const Vec2f range(c->creature_detection_range_x, c->creature_detection_range_y);
    mFoundEntities.clear();
    mEntityManager->GetEntitiesWithTagInBox("mortal", p - range, p + range, mFoundEntities);
    // A pass looks either at the own herd or at the others, never at both. A friend pass fills
    // neither threat nor prey, so both ids become 0 at its end.
    const bool friend_mode =
        frame > c->mNextFrameCanCallFriend && !berserk && RandomChance(kFriendChancePercent);
    // The threat seeks the lowest rank and starts very high, the prey seeks the highest and starts
    // very low, so the first fitting candidate replaces either.
    DetectionBest threat{nullptr, kFarAway, kFarAway};
    DetectionBest prey{nullptr, -kFarAway, kFarAway};
    const float aggression = c->mAggression.Get(frame);
    for (ZEF::Entity* candidate : mFoundEntities) {
        if (candidate->IsKilled() || candidate == entity) {
            continue;
        }
        auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(candidate);
        if (!genome) {
            continue;
        }
        const int32_t other_herd = genome->herd_id.Get(frame);
        // To a berserk animal nobody is of its herd, and since friend_mode is then false, herd
        // mates pass the test below like strangers.
        const bool same_herd = !berserk && other_herd == herd;
        if (same_herd != friend_mode) {
            continue;
        }
        // One look in five aims at a random point, so a creature whose centre is covered can still
        // be spotted by an exposed part.
        const Vec2f aim =
            WholePixels(RandomInRange(0, 4) == 0 ? RandomPointInHitbox(mEntityManager, candidate)
                                                 : GetEntityHitboxCenter(mEntityManager, candidate));
        if (!DetectionLineIsClear(eye, aim, false) || IsInvisible(mEntityManager, candidate)) {
            continue;
        }
        const Vec2f to = candidate->GetPosition() - p;
        // Kept squared, since it is only compared with other squared distances: an offset of (300,
        // 400) gives 250000.
        const float d2 = to.x * to.x + to.y * to.y;
        if (friend_mode) {
            c->mNextFrameCanCallFriend = frame + kFriendPauseFrames;
            continue;
        }
        if (berserk) {
            // Berserk takes the nearest creature and ignores rank and herd relation. The prey
            // stays empty, so the threat found here also becomes the prey below.
            if (d2 < threat.distance_sq) {
                threat = DetectionBest{candidate, threat.rank, d2};
            }
            continue;
        }
        const float r = genome->food_chain_rank;
        // Aggression must be above the relation, not equal to it: at a relation of 60, an
        // aggression of 60 leaves the candidate alone and 61 doesn't.
        if (!(aggression > Genome_GetHerdRelation(herd, other_herd))) {
            continue;
        }
        // A threat is a predator with a lower rank number than the animal's own. Being lower or
        // nearer is enough to replace the best so far: rank 6 at 2500 takes over from rank 4 at
        // 10000, so the order of the candidates can matter.
        if (own->food_chain_rank > r && (r < threat.rank || d2 < threat.distance_sq) && genome->is_predator) {
            threat = DetectionBest{candidate, r, d2};
        }
        // Equal rank counts as prey, not as a threat, so two predators of the same rank can hunt
        // each other.
        if (own->is_predator && r >= own->food_chain_rank && (r > prey.rank || d2 < prey.distance_sq)) {
            prey = DetectionBest{candidate, r, d2};
        }
    }
    c->mGreatestThreat = threat.entity ? EntityRegistry::AddEntity(threat.entity) : 0;
    // With no prey the threat takes its place, so the jobs, which go by mGreatestPrey, turn on it.
    // An id of 0 means none.
    c->mGreatestPrey = prey.entity ? EntityRegistry::AddEntity(prey.entity) : c->mGreatestThreat;
    if (c->mHasFoundPrey) {
        return;
    }
    const Vec2f watch(kProjectileWatchRange, kProjectileWatchRange);
    // The list is shared with the creature search above, which must be finished with it by now.
    mFoundEntities.clear();
    mEntityManager->GetEntitiesWithTagInBox("player_projectile", p - watch, p + watch, mFoundEntities);
    for (ZEF::Entity* shot : mFoundEntities) {
        if (shot->IsKilled() ||
            !DetectionLineIsClear(WholePixels(p), WholePixels(shot->GetPosition()), true)) {
            continue;
        }
        // The first visible shot ends the search even when no alert is pushed. UpdateAlert then
        // sets both flags, so later checks leave before this watch.
        if (!c->mHasNoticedPlayer) {
            PushState(entity, c, AnimalAIStateId::Alert, kProjectileAlertFrames);
        }
        return;
    }
}
