// The path-finding system: logic selection, receiving routes, requests, the walk and getting stuck.

#include "component_updators/path_finding/path_finding_system.h"

#include "component_framework/entity_manager_templates.h"
#include "component_updators/path_finding/path_finding_searches.h"
#include "components/creatures/ai_attack_component.h"
#include "components/creatures/animal_ai_component.h"
#include "components/creatures/genome_data_component.h"
#include "components/damage/damage_model_component.h"
#include "components/explosions/game_effect_component.h"
#include "components/player/character_platforming_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/queries/game_effect_queries.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/cells/cell_factory.h"
#include "grid/world/grid_world.h"
#include "utils/random/random.h"
#include "zoru/iplatform.h"

#include <algorithm>
#include <cmath>
#include <deque>

using grid::PathFindingNode;

namespace {

constexpr int32_t kTakingFireDamage = 11; // the animal AI state "TakingFireDamage"
// Platform frames, not game frames: Accept adds this to PlatformFrame() and Receive compares it
// with the same clock.
constexpr int32_t kRestrictionsKeptFrames = 240;
// Must be exceeded: five failures keep the restrictions, the sixth lets the next empty result
// clear them.
constexpr int32_t kTimesStuckBeforeClearing = 5;
constexpr float kDefaultGravity = 600.0f; // pixels per second squared
constexpr float kJumpReachX = 8.0f;       // pixels
constexpr float kDropReachX = 2.0f;

int32_t GameFrame()
{
    return GetPhysicsContext().GetGameFrame();
}

int32_t PlatformFrame()
{
    zoru::IPlatform* platform = zoru::IPlatform::Instance();
    return platform ? platform->GetFrameNum() : 0;
}

// Null without searches. UpdateComponent checks for them before it receives, follows or asks, so
// the code behind that check uses the result untested.
grid::PathFindingGrid* Grid()
{
    PathFindingSearches* searches = GetPathFindingSearches();
    return searches ? &searches->GetGrid() : nullptr;
}

bool IsUsable(const PathFindingLogic* logic)
{
    return logic && logic->IsActive();
}

} // namespace

PathFindingSystem::PathFindingSystem(ZEF::EventManager* event_manager, ZEF::EntityManager* entity_manager)
    : ComponentUpdator(event_manager, entity_manager)
{
}

// [SECTION] The update

void PathFindingSystem::UpdateComponent(ZEF::Entity* entity, PathFindingComponent* component)
{
    PathFindingComponent& c = *component;
    if (mDebugDrawPath) {
        DrawDebugPath(c);
    }
    // The selection is brought up to date even when the searches are missing.
    if (!SelectLogic(c) || !GetPathFindingSearches()) {
        return;
    }
    // The state is rebuilt on each update; the steps below overwrite IDLE when they have something
    // to report.
    c.mState = PathFindingComponentState::IDLE;
    if (!Receive(entity, c)) {
        return;
    }
    // A route accepted just above is walked in the same update. One that ends or is dropped in
    // Follow is replaced in the next update at the earliest.
    if (!c.path.empty()) {
        Follow(entity, c);
        return;
    }
    c.mState = PathFindingComponentState::WAITING;
    if (GameFrame() >= c.next_search_frame) {
        QueueSearch(entity, c);
    }
}

bool PathFindingSystem::SelectLogic(PathFindingComponent& c)
{
    // An inactive choice falls back to the main logic. The fallback logic is not picked here but
    // in SwitchLogics, after a search without a route.
    if (c.mSelectedLogic && !c.mSelectedLogic->IsActive()) {
        c.mSelectedLogic = nullptr;
    }
    if (!c.mSelectedLogic && IsUsable(c.mLogic)) {
        c.mSelectedLogic = c.mLogic;
    }
    return IsUsable(c.mSelectedLogic) && c.mEnabled;
}

bool PathFindingSystem::Receive(ZEF::Entity* entity, PathFindingComponent& c)
{
    // Stays kNoQueue when nothing was asked for, which passes both tests below and lets the update
    // go on.
    int32_t status = ThreadMessageMailbox<PathFindingResultMessage>::kNoQueue;
    std::deque<PathFindingResultMessage> queue;
    if (c.waiting_for) {
        status = c.job_result_receiver.Receive(queue);
    }
    // Only an existing but empty queue means waiting. If the queue is gone, the request is given
    // up, and QueueSearch can register again and repeat it.
    if (status == ThreadMessageMailbox<PathFindingResultMessage>::kQueueEmpty) {
        c.mState = PathFindingComponentState::WAITING;
        return false;
    }
    c.waiting_for = false;
    // The queue is only read once something was received, as back() needs an element. Older
    // results in it are dropped.
    if (status != ThreadMessageMailbox<PathFindingResultMessage>::kReceived || queue.back().status != 2) {
        return true;
    }
    PathFindingResultMessage& newest = queue.back();
    const bool clear =
        c.mTimesStuck > kTimesStuckBeforeClearing || PlatformFrame() >= c.mNextClearDontApproachListFrame;
    if (newest.path.empty() && clear) {
        // The restrictions may be what keeps every route out: forget them and ask again at once.
        ClearBlockedDirections(c.input);
        c.mTimesStuck = 0;
        SwitchLogics(c);
        // Returns without Accept, so next_search_frame still lies in the past and UpdateComponent
        // can queue the new search in this same update.
        return true;
    }
    Accept(entity, c, newest.path);
    return true;
}

void PathFindingSystem::Accept(ZEF::Entity* entity, PathFindingComponent& c,
                               std::vector<PathFindingResultNode>& route)
{
    c.path = std::move(route);
    if (mDebugDrawPath) {
        c.debug_path = c.path;
    }
    c.path_frames_stuck = 0;
    // Matches no node of the new route, so Follow loads the first one afresh and tells the logic
    // about it.
    c.path_next_node.node.node_index = -1;
    // The random part keeps creatures that started together from asking in the same frame. At
    // frame 1000 with an interval of 30, the next search is due between 1015 and 1030. Set before
    // the empty test, so a failed search waits too.
    c.next_search_frame = GameFrame() + c.frames_between_searches + RandomInRange(-15, 0);
    if (c.path.empty()) {
        SwitchLogics(c);
        return;
    }
    // The route is stored backwards, so front is its destination. It may no longer resolve, and
    // then the whole route is useless.
    const PathFindingNode* end = Grid()->Resolve(c.path.front().node);
    if (!end) {
        c.mState = PathFindingComponentState::IDLE;
        c.path.clear();
        return;
    }
    // Goes to the logic that made the request, so it must come before the selection returns to the
    // main logic below.
    c.mSelectedLogic->OnRouteReceived(end, entity);
    c.mNextClearDontApproachListFrame = PlatformFrame() + kRestrictionsKeptFrames;
    c.mSelectedLogic = c.mLogic;
}

void PathFindingSystem::SwitchLogics(PathFindingComponent& c)
{
    // Alternates between the two after failures. Without a fallback, or from any other logic such
    // as the charmed one, it goes to the main logic.
    if (c.mFallbackLogic && c.mSelectedLogic == c.mLogic) {
        c.mSelectedLogic = c.mFallbackLogic;
    } else {
        c.mSelectedLogic = c.mLogic;
    }
}

// [SECTION] Requests

void PathFindingSystem::QueueSearch(ZEF::Entity* entity, PathFindingComponent& c)
{
    ZEF::EntityManager* em = mEntityManager;
    bool burning = false;
    bool attacks = false;
    auto* animal = em->GetFirstComponent<AnimalAIComponent>(entity);
    if (animal) {
        attacks = animal->attack_ranged_enabled;
        burning = animal->ai_state == kTakingFireDamage;
    }
    if (em->GetFirstComponent<AIAttackComponent>(entity)) {
        attacks = true;
    }
    // Must follow both attack tests, since charm overrides them. The charmed logic stays selected
    // until a route is accepted or a search fails.
    if (GetGameEffectComponent(em, entity, GAME_EFFECT::CHARM)) {
        attacks = false;
        c.mSelectedLogic = mCharmedLogic.get();
    }
    const float x = entity->GetTransform().position.x;
    const float y = entity->GetTransform().position.y;
    PathFindingSearches& searches = *GetPathFindingSearches();
    // If the creature gets stuck before its first node, Stuck needs to know which side it came
    // from.
    searches.GetGrid().GetNodeIndexAt(static_cast<int32_t>(x), static_cast<int32_t>(y), c.path_previous_node);
    // A copy, because c.input is replaced as a whole at the end. The goal, the target, the dangers
    // to avoid and the blocked directions live only there and must be carried over.
    const PathFindingInput kept = c.input;
    // A receiver whose queue is gone (a copied component whose source was removed) registers anew.
    if (!c.job_result_receiver.IsRegistered()) {
        c.job_result_receiver.mReceiverId = 0;
        c.job_result_receiver.Register();
    }
    c.mSelectedLogic->OnSearchQueued();
    const kuvo::math::CVector2<float> camera = GetPhysicsContext().CameraCenter();
    const float cdx = camera.x - x;
    const float cdy = camera.y - y;
    // Compares squares to spare the root. With a limit of 100 and a camera 60 and 80 away, 10000 >
    // 10000 is false, so exactly at the limit the creature may not jump.
    const bool near_camera =
        c.max_jump_distance_from_camera * c.max_jump_distance_from_camera > cdx * cdx + cdy * cdy;

    // Hands the directions marked by Stuck to the new search. A field not set below keeps its
    // default.
    PathFindingInput in(kept.move_restrictions);
    in.receiver_id = c.job_result_receiver.mReceiverId;
    in.start_x = static_cast<int32_t>(x);
    in.start_y = static_cast<int32_t>(y);
    in.goal_x = kept.goal_x;
    in.goal_y = kept.goal_y;
    in.has_goal = kept.has_goal;
    in.search_depth_max = c.search_depth_max_no_goal;
    in.search_distance_max = c.iterations_max_no_goal;
    in.cost_of_flying = c.cost_of_flying;
    in.can_fly = c.can_fly;
    in.can_walk = c.can_walk;
    in.can_jump = c.can_jump && near_camera;
    // A creature in the fire state may dive and swim for this request even if its component
    // forbids it; the component itself is not changed.
    in.can_dive = c.can_dive || burning;
    in.can_swim_on_surface = c.can_swim_on_surface || burning;
    // Drops the fraction: 10 becomes 2.
    in.space_required = static_cast<int32_t>(c.space_required * 0.25f);
    auto* platforming = em->GetFirstComponent<CharacterPlatformingComponent>(entity);
    in.gravity = platforming ? platforming->pixel_gravity : kDefaultGravity;
    in.jump_speed = c.jump_speed;
    in.initial_jump_lob = c.initial_jump_lob;
    in.initial_jump_max_distance_x = c.initial_jump_max_distance_x;
    in.initial_jump_max_distance_y = c.initial_jump_max_distance_y;
    in.jump_trajectories = c.jump_trajectories;
    // Read after the charm test, which may have changed the selection.
    in.logic = c.mSelectedLogic;
    in.target_x = kept.target_x;
    in.target_y = kept.target_y;
    // Fleeing creatures need their distance in the request, or the escaping logics see 0.
    in.flee_distance = kept.flee_distance;
    in.consider_line_of_sight = attacks && !c.never_consider_line_of_sight;
    in.avoid_fire = kept.avoid_fire;
    in.avoid_radioactive = kept.avoid_radioactive;
    in.avoid_poison = kept.avoid_poison;
    in.avoid_water = kept.avoid_water;
    const int32_t frame = GameFrame();
    // Without an animal AI the anchor and the hostility threshold keep their defaults.
    if (animal) {
        in.anchor_x = animal->mHomePosition.x;
        in.anchor_y = animal->mHomePosition.y;
        in.anchor_radius = animal->max_distance_to_move_from_home;
        in.hostility_threshold = animal->mAggression.Get(frame);
    }
    if (auto* genome = em->GetFirstComponent<GenomeDataComponent>(entity)) {
        in.herd_id = genome->herd_id.Get(frame);
    }
    in.random_move_min_distance = RandomInRange(10, 200);
    // Scales the request's copies, not the component's values, so the factor does not build up:
    // with 1.5, an x of 100 becomes 150 in this request and again 150 in the next.
    const float m = c.jump_velocity_multiplier.Get(frame);
    for (PathFindingJumpParams& j : in.jump_trajectories) {
        j.x *= m;
        j.y *= m;
    }
    in.initial_jump_max_distance_x *= m;
    in.initial_jump_max_distance_y *= m;
    // Kept so that Stuck can mark blocked directions in it and the next request can pick them up.
    c.input = in;
    searches.QueueJob(c.input);
    c.waiting_for = true;
}

// [SECTION] The walk

void PathFindingSystem::Follow(ZEF::Entity* entity, PathFindingComponent& c)
{
    grid::PathFindingGrid& grid = *Grid();
    c.path_is_stuck = false;
    c.mState = PathFindingComponentState::FOLLOWING;
    const PathFindingResultNode& last = c.path.back();
    // Copied now, because last refers into the path and is invalid after pop_back.
    const PathFindingNodeHandle reached_handle = last.node;
    const PathFindingNode* last_node = grid.Resolve(last.node);
    const PathFindingNode* next = grid.Resolve(c.path_next_node.node);
    // Differs after a new route was accepted. In the normal course both are the same node and the
    // logic is not told twice.
    if (next != last_node) {
        c.path_next_node = last;
        next = last_node;
        if (next) {
            c.mSelectedLogic->OnNextNode(next, c, entity);
        }
    }
    // The node no longer resolves, so the rest of the route is given up and a new search follows
    // when the interval has passed.
    if (!next) {
        c.path.clear();
        c.mState = PathFindingComponentState::IDLE;
        return;
    }
    c.path_frames_stuck += 1;
    // Counts updates since the last node was reached and is tested before the reach. With a limit
    // of 120, the 121st update gives up even if the creature arrives in it.
    if (c.path_frames_stuck > c.frames_to_get_stuck) {
        Stuck(c, next);
        return;
    }
    const float dx = static_cast<float>(grid::NodeX(next)) - entity->GetTransform().position.x;
    const float dy = static_cast<float>(grid::NodeY(next)) + c.mNodeProximityCheckCorrectionY -
                     entity->GetTransform().position.y;
    c.path_next_node_vector_to = {dx, dy};
    const PathFindingNode* below = grid.Below(next);
    // Applies where the space under the node is open and at least two nodes wide. Only the vector
    // and the distance change; the reach test below uses the plain dy.
    if (below && !below->IsSolid()) {
        const PathFindingNode* left = grid.Left(below);
        const PathFindingNode* right = grid.Right(below);
        if ((left && !left->IsSolid()) || (right && !right->IsSolid())) {
            c.path_next_node_vector_to.y += c.y_walking_compensation;
        }
    }
    const kuvo::math::CVector2<float>& v = c.path_next_node_vector_to;
    c.path_next_node_distance_to = std::sqrt(v.x * v.x + v.y * v.y);
    float reach_x = static_cast<float>(c.distance_to_reach_node_x);
    // A drop takes precedence over a jump. Its narrow reach brings the creature almost exactly
    // over the opening before the next node is taken.
    if (c.path_next_node.next_is_below) {
        reach_x = kDropReachX;
    } else if (c.path_next_node.jump_starts_here) {
        reach_x = kJumpReachX;
    }
    const bool within =
        std::fabs(dx) <= reach_x && std::fabs(dy) <= static_cast<float>(c.distance_to_reach_node_y);
    // The last node also needs the logic's consent. While that is refused the stuck counter runs
    // on, so a creature waiting there can still get stuck.
    if (!within || (c.path.size() <= 1 && !c.mSelectedLogic->CanFinishRoute(next, c))) {
        return;
    }
    // Called before the node is removed, so the logic still sees it in the path.
    c.mSelectedLogic->OnNodeReached(next, c);
    c.path_previous_node = reached_handle;
    c.path.pop_back();
    c.path_frames_stuck = 0;
    if (c.path.empty()) {
        // Readable until the next update, which starts again from IDLE.
        c.mState = PathFindingComponentState::ARRIVED;
        return;
    }
    // Set together with the notice below, so the next Follow finds the same node and does not
    // repeat the notice.
    c.path_next_node = c.path.back();
    if (const PathFindingNode* upcoming = grid.Resolve(c.path_next_node.node)) {
        c.mSelectedLogic->OnNextNode(upcoming, c, entity);
    }
}

void PathFindingSystem::Stuck(PathFindingComponent& c, const PathFindingNode* next)
{
    const int32_t nx = grid::NodeX(next);
    const int32_t ny = grid::NodeY(next);
    if (const PathFindingNode* previous = Grid()->Resolve(c.path_previous_node)) {
        const int32_t qx = grid::NodeX(previous);
        const int32_t qy = grid::NodeY(previous);
        // The bit tells which way the creature was heading, and horizontal comes first: from (100,
        // 50) to (110, 60) gives 1, not 4. It stays 0 if both are the same node, and then nothing
        // is marked.
        int32_t bit = 0;
        if (qx < nx) {
            bit = 1;
        } else if (qx > nx) {
            bit = 2;
        } else if (qy < ny) {
            bit = 4;
        } else if (qy > ny) {
            bit = 8;
        }
        if (bit != 0) {
            MarkBlockedDirection(c.input, nx, ny, bit);
        }
    }
    c.mState = PathFindingComponentState::IDLE;
    c.path.clear();
    // Adds up over routes until Receive clears the restrictions.
    c.mTimesStuck += 1;
    // Stays set while there is no route; the next Follow resets it.
    c.path_is_stuck = true;
}

// [SECTION] Hooks

void PathFindingSystem::OnComponentAddedToEntity(ZEF::Entity* entity, PathFindingComponent* component)
{
    // Without a damage model the danger switches keep the values they have.
    auto* damage = mEntityManager->GetFirstComponent<DamageModelComponent>(entity);
    if (!damage) {
        return;
    }
    PathFindingInput& in = component->input;
    // Any chance other than 0 counts, NaN included.
    in.avoid_fire =
        damage->fire_probability_of_ignition != 0.0f || std::isnan(damage->fire_probability_of_ignition);
    const std::vector<int>& materials = damage->mDamageMaterials;
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (materials.empty() || !world) {
        return;
    }
    const auto hurts = [&](const char* name) {
        const int32_t id = world->GetCellFactory()->GetType(name);
        return std::find(materials.begin(), materials.end(), id) != materials.end();
    };
    // These switches are carried from request to request by QueueSearch and become the danger mask
    // when the job is queued.
    in.avoid_poison = hurts("poison");
    in.avoid_radioactive = hurts("radioactive_liquid");
    in.avoid_water = hurts("water");
}

void PathFindingSystem::OnComponentRemovingFromEntity(ZEF::Entity* /*entity*/,
                                                      PathFindingComponent* component)
{
    // A job addresses its result by the receiver's number, so one that is still running holds no
    // pointer to this receiver.
    component->job_result_receiver.Unregister();
}
