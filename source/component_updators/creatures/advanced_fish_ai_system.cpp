/*
 * Steers fish: a fish keeps or picks a swim target, and the direction to it becomes pressed
 * buttons in its controls. PreUpdate first takes a snapshot of the fish (mFish) and of the threats
 * around them (mThreats), which UpdateComponent then reads for one fish at a time. For each fish
 * the order is stuck check, threat check, Replan where needed, School, buttons, and last the
 * turning of the body. Fear links these steps: a near threat sets mScared to 1, which changes the
 * running speed, holds back schooling and then fades.
 */
#include "component_updators/creatures/advanced_fish_ai_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/fish_swim_spots.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/items/item_component.h"
#include "components/physics/physics_body_component.h"
#include "components/physics/velocity_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/live_bodies.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/path_finding/path_finding_grid.h"
#include "utils/random/random.h"

#include <box2d/box2d.h>
#include <cmath>
#include <limits>

namespace {

using Vec2f = kuvo::math::CVector2<float>;
using Vec2i = kuvo::math::CVector2<int>;

constexpr float kPi = 3.14159265f;
constexpr float kTwoPi = 6.2831855f;
// The margin of the predator search around the whole group, and a predator's reach (squared).
constexpr float kThreatMargin = 50.0f;
// The square of kThreatMargin (50 * 50). The two belong together: with a smaller margin the box
// would miss threats within reach of a fish at the edge of the group.
constexpr float kThreatReachSquared = 2500.0f;
// A moving body without a genome counts as a threat above this squared speed.
constexpr float kThreatSpeedSquared = 0.01f;
// Within this a target counts as reached.
constexpr float kTargetReached = 8.0f;
// The stuck check: every 60 frames; stuck when the fish moved less than 2 either way.
constexpr int32_t kStuckCheckFrames = 60;
constexpr float kStuckArea = 2.0f;
// Escape points tried in one scared Replan; the next constant is the wait in frames before fear
// alone may ask for another.
constexpr int32_t kScaredTries = 8;
constexpr int32_t kScaredReplanFrames = 15;
// The test is "more than", so the eleventh failure in a row is the one that makes a fish drop its
// direction.
constexpr uint32_t kMostFailedSearches = 10;
// Schooling: near fish within 64, close ones within 8; the wish is drawn every 300 frames.
constexpr float kNearFish = 64.0f;
constexpr float kCloseFish = 8.0f;
constexpr int32_t kFlockWishFrames = 300;
constexpr int kFlockWishPercent = 70;
// Alignment and cohesion each weigh 1, so keeping apart wins slightly over either of them.
constexpr float kSeparationWeight = 1.2f;
// The fear speed-up and its fading per frame.
constexpr float kFearSpeed = 3.5f;
// A fear of 1 is gone after about 120 frames without a threat.
constexpr float kFearFade = 1.0f / 120.0f;
// The heading shows on the body above this speed; the body turns at most 10 radians a second.
constexpr float kFacingSpeed = 0.3f;
constexpr float kTurnSpeed = 0.1f;
constexpr float kTurnRate = 10.0f;

float Length(const Vec2f& v)
{
    return std::sqrt(v.x * v.x + v.y * v.y);
}

// A zero vector comes back as zero, which saves the callers a check before the division.
Vec2f Normalised(const Vec2f& v)
{
    const float l = Length(v);
    return l > 0.0f ? Vec2f(v.x / l, v.y / l) : Vec2f(0.0f, 0.0f);
}

float DistanceSquared(const Vec2f& a, const Vec2f& b)
{
    // Left squared to spare the root, so compare it only with squared limits.
    return (a.x - b.x) * (a.x - b.x) + (a.y - b.y) * (a.y - b.y);
}

// Cuts towards zero: 10.6 becomes 10 and -0.5 becomes 0.
Vec2i Whole(const Vec2f& v)
{
    return {static_cast<int>(v.x), static_cast<int>(v.y)};
}

// The herd a genome stands for this frame (an override of at most a frame ago, else its own).
int32_t HerdInForce(const GenomeDataComponent& genome, int32_t frame)
{
    return genome.herd_id.Get(frame);
}

// The body turns towards the velocity along the shorter way, at most kTurnRate * dt a frame.
void TurnTowards(ZEF::Entity* entity, const Vec2f& velocity, float dt)
{
    // The present angle lies between -pi and pi. The loops shift only the copy into the range from
    // 0 to 2 pi; a itself stays the base of the new angle.
    const kuvo::math::CMat22& r = entity->GetTransform().rotation;
    const float a = std::atan2(r.ex.y, r.ex.x);
    float b = std::atan2(velocity.y, velocity.x);
    float copy = a;
    while (copy < 0.0f) {
        copy += kTwoPi;
    }
    while (copy >= kTwoPi) {
        copy -= kTwoPi;
    }
    // Moves one angle by a full turn when the two lie more than half a turn apart. With a = 3.0
    // and b = -3.0, b becomes 3.283 and the difference 0.283, a short turn onwards instead of 6
    // radians back.
    if (b >= copy + kPi) {
        copy += kTwoPi;
    } else if (b < copy - kPi) {
        b += kTwoPi;
    }
    const float difference = b - copy;
    const float s = difference < 0.0f ? -1.0f : 1.0f;
    // The step shrinks with the last radian, so the body eases into its heading: at dt = 1/60 a
    // difference of 1 or more turns it by 0.167, a difference of 0.3 by 0.05.
    entity->SetRotationAngle(a + s * std::min(std::fabs(difference), 1.0f) * dt * kTurnRate);
}

} // namespace

// Rebuilds both lists from nothing, so no entry outlives its frame, and finds the box around all
// the fish on the way.
void AdvancedFishAISystem::PreUpdate()
{
    ComponentUpdator::PreUpdate();
    mFish.clear();
    mThreats.clear();
    mUpdateIndex = 0;
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    ZEF::ComponentBuffer<AdvancedFishAIComponent>* buffer = GetComponentBuffer();
    if (!buffer || buffer->Count() < 1) {
        return;
    }
    Vec2f min(std::numeric_limits<float>::max(), std::numeric_limits<float>::max());
    // The box starts inside out, so the first fish sets both corners.
    Vec2f max(-min.x, -min.y);
    for (size_t slot = 0; slot < buffer->mComponents.size(); ++slot) {
        ZEF::Entity* entity = buffer->mComponents[slot] ? buffer->mEntities[slot] : nullptr;
        if (!entity) {
            continue;
        }
        const Vec2f at = entity->GetPosition();
        const auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
        // A fish without a velocity component still draws its neighbours near or pushes them away;
        // it just adds nothing to their alignment.
        mFish.push_back({at, velocity ? velocity->mVelocity : Vec2f(0.0f, 0.0f), entity->mId});
        min = Vec2f(std::min(min.x, at.x), std::min(min.y, at.y));
        max = Vec2f(std::max(max.x, at.x), std::max(max.y, at.y));
    }
    // The threat search needs the grid to tell what is in liquid, and a box needs at least one
    // fish.
    if (!path_grid || mFish.empty()) {
        return;
    }
    ListThreats(*path_grid, Vec2f(min.x - kThreatMargin, min.y - kThreatMargin),
                Vec2f(max.x + kThreatMargin, max.y + kThreatMargin));
}

// Fills mThreats with the bodies in the box that could frighten a fish. One search over the whole
// group serves every fish; NearestThreat later sorts out distance and herd.
void AdvancedFishAISystem::ListThreats(const grid::PathFindingGrid& grid, const Vec2f& min, const Vec2f& max)
{
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    mBoxEntities.clear();
    mEntityManager->GetEntitiesInBox(min, max, mBoxEntities);
    for (ZEF::Entity* e : mBoxEntities) {
        const auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(e);
        const auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(e);
        // Disabled item components count too, so an item is not taken for a swimmer because of its
        // velocity.
        const auto* item = mEntityManager->GetFirstComponentIncludingDisabled<ItemComponent>(e);
        const auto* body = mEntityManager->GetFirstComponent<PhysicsBodyComponent>(e);
        const bool awake_body = IsBodyAlive(body) && body->mBody->IsAwake();
        const bool predator = genome && genome->is_predator;
        // With a genome, only the predator flag decides and speed does not matter, so a predator
        // lying still counts. Without one, the speed must exceed 0.1, the root of the limit. An
        // awake physics body counts whatever this says.
        const bool moving = velocity && !item &&
                            (genome ? predator
                                    : velocity->mVelocity.x * velocity->mVelocity.x +
                                              velocity->mVelocity.y * velocity->mVelocity.y >
                                          kThreatSpeedSquared);
        if (!awake_body && !moving) {
            continue;
        }
        const Vec2i at = Whole(e->GetPosition());
        const grid::PathFindingNode* node = grid.GetNodeAt(at.x, at.y);
        // A threat outside the liquid, or where the grid has no node, is left out.
        if (!node || grid::ExtrasOf(node).LiquidCount() == 0) {
            continue;
        }
        // Only predators carry a herd. The -1 of the others differs from the herd of any fish that
        // has a real one, so they frighten fish of all such herds.
        mThreats.push_back({e->GetPosition(), predator ? HerdInForce(*genome, frame) : -1});
    }
    mBoxEntities.clear();
}

// Finds the closest threat of another herd less than 50 away. Sharing a herd is what keeps a
// predatory fish from fleeing itself or its own kind. When the result is false, threat is left as
// it was.
bool AdvancedFishAISystem::NearestThreat(const Vec2f& at, int32_t own_herd, Vec2f& threat) const
{
    float best = kThreatReachSquared;
    bool found = false;
    for (const ThreatEntry& entry : mThreats) {
        const float d = DistanceSquared(entry.position, at);
        if (entry.herd_id != own_herd && d < best) {
            best = d;
            threat = entry.position;
            found = true;
        }
    }
    return found;
}

// Draws random points and stores the best reachable one as the new target. When none passes, the
// old target stays and only the failure count grows.
void AdvancedFishAISystem::Replan(const grid::PathFindingGrid& grid, AdvancedFishAIComponent* c,
                                  const Vec2f& at, bool scared, const Vec2f& threat, int32_t frame)
{
    const int32_t tries = scared ? kScaredTries : 1;
    if (scared) {
        c->mNextFramePredatorAvoidance = frame + kScaredReplanFrames;
    }
    const Vec2i here = Whole(at);
    // Calm fish score 1 for any point, so their single try is taken whenever it can be reached.
    float best = 0.0f;
    for (int32_t i = 0; i < tries; ++i) {
        float angle = 0.0f;
        float r = 0.0f;
        if (c->mHasTargetDirection) {
            const float l = Length(c->mTargetVec);
            // Carries on roughly the way of the last accepted target, within 18 degrees to either
            // side. An accepted try changes mTargetVec at once, so later tries of the same call
            // spread around the new best.
            const float base = l > 0.0f ? std::atan2(c->mTargetVec.y / l, c->mTargetVec.x / l) : 0.0f;
            r = RandomFloat(c->move_check_range_min, c->move_check_range_max);
            angle = base + RandomFloat(-kPi / 10.0f, kPi / 10.0f);
        } else if (RandomChance(75)) {
            // Without a direction the fish mostly sets off left or right, within 9 degrees of
            // level; the last branch allows any angle.
            const float side = RandomChance(50) ? 0.0f : kPi;
            r = RandomFloat(c->move_check_range_min, c->move_check_range_max);
            angle = side + RandomFloat(-kPi, kPi) * 0.05f;
        } else {
            r = RandomFloat(c->move_check_range_min, c->move_check_range_max);
            angle = RandomFloat(0.0f, kTwoPi);
        }
        const Vec2i offset(static_cast<int>(r * std::cos(angle)), static_cast<int>(r * std::sin(angle)));
        // Cell and point share one whole-number offset: from x = 10.6 an offset of 5 tests cell 15
        // and stores 15.6, which cuts back to 15 when UpdateComponent tests the target again.
        const Vec2i cell(here.x + offset.x, here.y + offset.y);
        const Vec2f point(at.x + static_cast<float>(offset.x), at.y + static_cast<float>(offset.y));
        float score = 1.0f;
        if (scared) {
            // The score is the lowest of five samples along the way, so a path that passes close
            // to the threat loses even if it ends far off. With the threat 30 away, the sample at
            // the fish itself limits every try to 900 / 2500 = 0.36; a path passing within 10 of
            // it falls to 0.04.
            for (float t : {0.0f, 0.25f, 0.5f, 0.75f, 1.0f}) {
                const Vec2f s(at.x + (point.x - at.x) * t, at.y + (point.y - at.y) * t);
                score = std::min(score, DistanceSquared(s, threat) / kThreatReachSquared);
            }
        }
        if (!CanFishSwimTo(grid, here, cell, i)) {
            // The count runs on across calls until a target is accepted. Once the direction is
            // dropped, the next tries may look any way, which gets a fish out of a dead end.
            if (++c->mNumFailedTargetSearches > kMostFailedSearches) {
                c->mHasTargetDirection = false;
            }
            continue;
        }
        // Strictly better only, so among equal scores the first try stays.
        if (score > best) {
            c->mTargetPos = point;
            best = score;
            c->mTargetVec = Vec2f(point.x - at.x, point.y - at.y);
            c->mNumFailedTargetSearches = 0;
            c->mHasTargetDirection = true;
        }
    }
}

// Blends dir with the classic flocking rules: swim the way the near fish swim, towards their
// middle, and away from those too close. It reads neighbours from the snapshot, so fish already
// updated this frame do not count differently.
Vec2f AdvancedFishAISystem::School(const grid::PathFindingGrid& grid, ZEF::Entity* entity,
                                   AdvancedFishAIComponent* c, Vec2f dir, int32_t frame)
{
    const Vec2f at = entity->GetPosition();
    Vec2f positions(0.0f, 0.0f);
    Vec2f velocities(0.0f, 0.0f);
    Vec2f apart(0.0f, 0.0f);
    int32_t near = 0;
    for (const FishEntry& other : mFish) {
        // The list holds this fish too; counted in, it would pull the middle towards itself.
        if (other.entity_id == entity->mId) {
            continue;
        }
        const float d = std::sqrt(DistanceSquared(other.position, at));
        if (d >= kNearFish) {
            continue;
        }
        ++near;
        positions = Vec2f(positions.x + other.position.x, positions.y + other.position.y);
        velocities = Vec2f(velocities.x + other.velocity.x, velocities.y + other.velocity.y);
        if (d < kCloseFish) {
            apart = Vec2f(apart.x + at.x - other.position.x, apart.y + at.y - other.position.y);
        }
    }
    // A fish that is not at a swimmable place ignores the school and heads for its own target.
    if (!IsFishSwimPosition(grid, Whole(at), 0)) {
        return dir;
    }
    const Vec2f alignment = Normalised(velocities);
    const Vec2f centre = near > 0 ? Vec2f(positions.x / static_cast<float>(near) - at.x,
                                          positions.y / static_cast<float>(near) - at.y)
                                  : Vec2f(0.0f, 0.0f);
    const Vec2f cohesion = Normalised(centre);
    const Vec2f separation = Normalised(apart);
    // Swings between 0.5 and 1.5, one round in about 754 frames. The update index shifts each fish
    // by 0.05 radians, so they do not all tighten and loosen together.
    const float wave = 1.0f + 0.5f * std::sin(static_cast<float>(frame) * 0.5f / 60.0f +
                                              static_cast<float>(mUpdateIndex) * 0.05f);
    // Fear sets the upper limit: at mScared = 1 the weight is 0 and the fish follows only its
    // escape, at 0.25 it is at most 0.75, and a calm fish gets between 0.5 and 1.
    const float weight = std::min(wave, 1.0f - c->mScared);
    const Vec2f school = Normalised(Vec2f(alignment.x + cohesion.x + kSeparationWeight * separation.x,
                                          alignment.y + cohesion.y + kSeparationWeight * separation.y));
    return Vec2f(dir.x + (school.x - dir.x) * weight, dir.y + (school.y - dir.y) * weight);
}

void AdvancedFishAISystem::UpdateComponent(ZEF::Entity* entity, AdvancedFishAIComponent* c)
{
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    auto* velocity = mEntityManager->GetFirstComponent<VelocityComponent>(entity);
    auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    auto* model = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    auto* genome = mEntityManager->GetFirstComponent<GenomeDataComponent>(entity);
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    // All five components and the grid are needed; otherwise the fish keeps its state and its
    // buttons as they are.
    if (!controls || !velocity || !platforming || !model || !genome || !path_grid) {
        return;
    }
    const grid::PathFindingGrid& grid = *path_grid;
    const int32_t frame = GetPhysicsContext().GetGameFrame();
    const Vec2f at = entity->GetPosition();
    const Vec2i here = Whole(at);
    // Taken before Replan, so a target chosen in this call steers the fish from the next update
    // on.
    const Vec2f d(c->mTargetPos.x - at.x, c->mTargetPos.y - at.y);
    const float dist = Length(d);
    if (frame >= c->mNextFrameCheckAreWeStuck) {
        const Vec2f& lo = c->mLastFramesMovementAreaMin;
        const Vec2f& hi = c->mLastFramesMovementAreaMax;
        // The corners hold the position at the last check, so this measures how far the fish got
        // since then. From (100, 50) to (101, 49.5) the larger side is 1, below 2, and the fish
        // counts as stuck.
        const float w = std::max(hi.x, at.x) - std::min(lo.x, at.x);
        const float h = std::max(hi.y, at.y) - std::min(lo.y, at.y);
        if (std::max(w, h) < kStuckArea) {
            c->mHasTargetDirection = false;
        }
        c->mLastFramesMovementAreaMin = at;
        c->mLastFramesMovementAreaMax = at;
        c->mNextFrameCheckAreWeStuck = frame + kStuckCheckFrames;
    }
    Vec2f threat(0.0f, 0.0f);
    // threat holds a position only when scared is true.
    const bool scared = c->avoid_predators && NearestThreat(at, HerdInForce(*genome, frame), threat);
    if (scared) {
        c->mScared = 1.0f;
    }
    // Fear asks for a new target only once its wait is over, or a frightened fish would change
    // course every frame. The other three reasons do not wait.
    if (dist < kTargetReached || !CanFishSwimTo(grid, here, Whole(c->mTargetPos), 0) ||
        (scared && frame >= c->mNextFramePredatorAvoidance) || !c->mHasTargetDirection) {
        Replan(grid, c, at, scared, threat, frame);
    }
    Vec2f dir = dist > 0.0f ? Vec2f(d.x / dist, d.y / dist) : Vec2f(0.0f, 0.0f);
    if (frame >= c->mNextFrameCheckFlockWants) {
        c->mWantsToBeInFlock = RandomChance(kFlockWishPercent);
        c->mNextFrameCheckFlockWants = frame + kFlockWishFrames;
    }
    if (c->flock && c->mWantsToBeInFlock) {
        dir = School(grid, entity, c, dir, frame);
    }
    // Released first, because the code below only presses buttons and last frame's direction would
    // otherwise stay held.
    controls->mButtonDownLeft = false;
    controls->mButtonDownRight = false;
    controls->mButtonDownUp = false;
    controls->mButtonDownDown = false;
    if (c->mScared > 0.0f) {
        platforming->run_velocity.Multiply(c->mScared * kFearSpeed, frame);
    }
    const Vec2f& v = velocity->mVelocity;
    // Close to the target or out of liquid no button is pressed and the fish drifts.
    if (dist > kTargetReached && model->mLiquidCount > 0) {
        if (std::fabs(v.x) >= kFacingSpeed) {
            // The body turns to face its velocity, so swimming left would leave it upside down;
            // mirroring y sets it upright again. Slow sideways drift keeps the last side, which
            // avoids flicker.
            entity->SetScaleY(v.x < 0.0f ? -1.0f : 1.0f);
        }
        (dir.x < 0.0f ? controls->mButtonDownLeft : controls->mButtonDownRight) = true;
        (dir.y < 0.0f ? controls->mButtonDownUp : controls->mButtonDownDown) = true;
    }
    // The rotation alone shows the heading; a mirrored x would make the fish swim backwards.
    entity->SetScaleX(1.0f);
    if (Length(v) > kTurnSpeed) {
        TurnTowards(entity, v, mDeltaTime);
    }
    // Fades after its use above, so a fish that sees a threat acts on the full value in that
    // frame.
    if (c->mScared > 0.0f) {
        c->mScared -= kFearFade;
    }
    ++mUpdateIndex;
}
