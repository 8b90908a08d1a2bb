// Following routes: the path finder's next node becomes button presses (walk, jump at jump nodes, up,
// down and flying height); a creature that has not moved for a while blasts itself free; and the
// movement states that only aim the path finder. The fleeing states are animal_ai_escapes.cpp.

#include "component_framework/entity_manager_templates.h"
#include "component_updators/creatures/animal_ai_system.h"
#include "components/path_finding/path_finding_component.h"
#include "components/player/character_data_component.h"
#include "components/player/character_platforming_component.h"
#include "components/player/controls_component.h"
#include "components/projectiles/hitbox_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/services/path_services.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"
#include "physics/ray_casts/cell_raytracer.h"
#include "utils/random/random.h"

#include <cmath>

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// Reach towards a node of the same column: a drop and a jump start need the creature nearly on them.
constexpr float kDropReach = 2.0f;
// Applies only when the next step is not a drop, since FollowPath tests next_is_below first.
constexpr float kJumpStartReach = 8.0f;
// Dead zone around a liquid node's height: at an offset of exactly 5 neither button is pressed, at
// 6 the down button is.
constexpr float kVerticalPress = 5.0f;
// Length of the ray cast down from the entity's position; a solid cell within it counts as ground
// for a flier.
constexpr float kGroundProbe = 10.0f;
// Measured upwards from the top edge of the hitbox, not from the entity's position.
constexpr float kCeilingProbe = 16.0f;
// A creature that covered less than this in 60 frames is stuck.
constexpr float kStuckBoxSize = 20.0f;
// The cleanup blast reaches this far below the feet.
constexpr float kBlastBelowFeet = 3.0f;

// Gives null when there is no live grid or the handle holds index -1, so callers have to test the
// result before reading a node.
grid::PathFindingNode* ResolvePathNode(const PathFindingNodeHandle& handle)
{
    grid::PathFindingGrid* path_grid = GetLivePathFindingGrid();
    if (!path_grid || handle.node_index == -1) {
        return nullptr;
    }
    return path_grid->Resolve(handle);
}

// A node of the liquid class: the animal swims there, pressing up or down towards it.
bool IsLiquidNode(const grid::PathFindingNode* node)
{
    return node && node->HasTerrain(grid::kPathLiquid);
}

// Read hit only after a true result; without a world it is left as the caller passed it.
bool RayHits(const Vec2f& from, const Vec2f& to, Vec2f& hit)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    if (!world) {
        return false;
    }
    CellRaytracer tracer(world->GetChunkMap());
    return tracer.Raytrace(from, to, hit, true, -1);
}

// Zero counts as positive, so the result is never 0. FollowPath needs that, because 0 is its mark
// for "no direction chosen yet".
float SignOf(float v)
{
    return v < 0.0f ? -1.0f : 1.0f;
}

// The flying target's height under a ceiling: the lowest hit of three rays a little above the head
// moves it down by as much as the ceiling reaches into that space.
float CeilingCorrection(ZEF::Entity* entity, const HitboxComponent& box, const CharacterDataComponent& body)
{
    const Vec2f at = entity->GetPosition();
    // Y grows downwards, so the head is at aabb_min_y and the probe ends above it. With the
    // creature at y 100 and aabb_min_y -8, probe_y is 76; a ceiling hit at 82 gives a correction
    // of 6, which lowers the flying target by 6.
    const float probe_y = at.y + box.aabb_min_y - kCeilingProbe;
    const Vec2f ends[3] = {Vec2f(at.x + box.aabb_max_x, probe_y), Vec2f(at.x + box.aabb_min_x, probe_y),
                           Vec2f(at.x, probe_y)};
    bool any = false;
    float lowest = 0.0f;
    for (const Vec2f& end : ends) {
        Vec2f hit;
        if (RayHits(at, end, hit)) {
            // The larger y is the lower ceiling, and the lowest one decides how far the creature
            // has to duck.
            lowest = any ? std::max(lowest, hit.y) : hit.y;
            any = true;
        }
    }
    return any && !body.is_on_ground ? lowest - probe_y : 0.0f;
}

} // namespace

// UpdateJobGoto follows a route only while this holds: a path that still has nodes and a next node
// that resolves in the live grid.
bool AnimalAISystem::IsPathUsable(ZEF::Entity* entity)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    return finder && ResolvePathNode(finder->path_next_node.node) && !finder->path.empty();
}

bool AnimalAISystem::IsNextNodeLiquid(ZEF::Entity* entity)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    return finder && IsLiquidNode(ResolvePathNode(finder->path_next_node.node));
}

// A direction of 0 means "towards the next node"; another value forces that side. When a component
// or the next node is missing it returns before touching the controls, so earlier presses stay as
// they were.
void AnimalAISystem::FollowPath(ZEF::Entity* entity, AnimalAIComponent* c, int32_t direction)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    auto* body = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity);
    auto* platforming = mEntityManager->GetFirstComponent<CharacterPlatformingComponent>(entity);
    auto* controls = mEntityManager->GetFirstComponent<ControlsComponent>(entity);
    grid::PathFindingNode* next = finder ? ResolvePathNode(finder->path_next_node.node) : nullptr;
    if (!body || !platforming || !controls || !next) {
        return;
    }
    // Both are released first because only the liquid branch below sets them again; otherwise a
    // swim press would last after the creature leaves the liquid.
    controls->mButtonDownUp = false;
    controls->mButtonDownDown = false;
    SetAutoTurnAround(entity, false);
    const bool liquid_node = IsLiquidNode(next);
    const Vec2f to = finder->path_next_node_vector_to;
    if (direction == 0) {
        direction = static_cast<int32_t>(SignOf(to.x));
    }
    PathFindingResultNode& step = finder->path_next_node;
    // A walker in mid-air skips this block and keeps the horizontal press it had when it left the
    // ground.
    if (c->can_fly || body->is_on_ground || liquid_node) {
        const float dx = std::fabs(to.x);
        if (dx > 0.0f) {
            SetControls(entity, direction, false);
        }
        // A drop takes precedence over a jump start, and other nodes use the path finder's own
        // reach.
        const float reach = step.next_is_below ? kDropReach
                                               : (step.jump_starts_here
                                                      ? kJumpStartReach
                                                      : static_cast<float>(finder->distance_to_reach_node_x));
        const grid::PathFindingNode* previous = ResolvePathNode(finder->path_previous_node);
        // Previous and next node share a column, so the way on is straight up or down. Once dx is
        // inside the reach, the press made above is cancelled. At dx 5 a jump start (reach 8)
        // stops the creature, while a drop (reach 2) lets it walk on.
        if (previous && grid::NodeX(previous) == grid::NodeX(next) && reach > dx) {
            SetControls(entity, 0, false);
        }
    }
    // The flag set below keeps one step from launching twice. If JumpWithVelocity returns false
    // the flag stays clear, so a later call can try again.
    if (step.is_jump && !step.unused && body->is_on_ground &&
        JumpWithVelocity(entity, c, Vec2f(step.jump_velocity_x, step.jump_velocity_y))) {
        step.unused = true;
        return;
    }
    if (liquid_node) {
        controls->mButtonDownDown = to.y > kVerticalPress;
        controls->mButtonDownUp = to.y < -kVerticalPress;
    }
    float target_y = static_cast<float>(grid::NodeY(next));
    // Cleared on each pass, so that a correction made under a ceiling does not linger once the
    // creature walks or the ceiling ends.
    finder->mNodeProximityCheckCorrectionY = 0.0f;
    bool fly = false;
    if (c->can_fly) {
        Vec2f ground;
        const Vec2f at = entity->GetPosition();
        const bool on_ground = RayHits(at, Vec2f(at.x, at.y + kGroundProbe), ground);
        const grid::PathFindingNode* previous = ResolvePathNode(finder->path_previous_node);
        // A flier still walks when its path finder allows it, ground is close below and the route
        // does not climb. A smaller node y means higher, so a next node above the previous one
        // forces flight.
        fly = !finder->can_walk || !on_ground || (previous && grid::NodeY(next) < grid::NodeY(previous));
        auto* box = mEntityManager->GetFirstComponent<HitboxComponent>(entity);
        if (fly && box) {
            const float correction = CeilingCorrection(entity, *box, *body);
            // The path finder gets the same shift as the flying target; the creature is being held
            // lower than the node, and its distance to the node has to be judged with that in
            // mind.
            finder->mNodeProximityCheckCorrectionY = correction;
            target_y += correction;
        }
    }
    SetFly(entity, fly, target_y);
}

// Called by UpdateJobGoto when the creature is stuck. A radius that is zero, negative or not a
// number switches the blast off.
void AnimalAISystem::DoPathCleanupExplosion(ZEF::Entity* entity, AnimalAIComponent* c)
{
    grid::GridWorld* world = GetPhysicsContext().grid_world;
    const float radius = c->path_cleanup_explosion_radius;
    if (!(radius > 0.0f) || !world) {
        return;
    }
    ConfigExplosion blast;
    blast.never_cache = true;
    blast.explosion_radius = radius;
    blast.explosion_sprite = "";
    // Damage, shake, particles, light, sparks, stains and sound are all turned off, leaving a
    // blast meant to clear cells and not to hurt or be noticed.
    blast.damage = 0.0f;
    blast.camera_shake = 0.0f;
    blast.particle_effect = false;
    blast.light_enabled = false;
    blast.destroy_non_platform_solid_enabled = false;
    blast.create_cell_probability = 0;
    blast.hole_destroy_physics_dynamic = false;
    blast.sparks_enabled = false;
    blast.stains_enabled = false;
    blast.damage_mortals = false;
    blast.physics_explosion_power = ValueRange{0.0f, 0.05f};
    blast.pixel_sprites_enabled = false;
    blast.audio_enabled = false;
    blast.dont_damage_this = EntityRegistry::AddEntity(entity);
    Vec2f at = entity->GetPosition();
    if (auto* body = mEntityManager->GetFirstComponent<CharacterDataComponent>(entity)) {
        // Places the centre so that the lower rim ends 3 below the feet. With feet at y 100 and
        // radius 10 the centre is 93 and the blast spans 83 to 103. Without character data it is
        // centred on the entity's position.
        at.y = at.y + body->collision_aabb_max_y.Get(Frame()) - radius + kBlastBelowFeet;
    }
    world->DoExplosion(&blast, at.x, at.y);
}

// Also does the walking for UpdateGoNearHome. It needs a path finder and otherwise leaves the
// controls alone.
void AnimalAISystem::UpdateJobGoto(ZEF::Entity* entity, AnimalAIComponent* c)
{
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return;
    }
    SetRun(entity, c->mGreatestThreat != 0 || c->mGreatestPrey != 0);
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    // Live prey replaces the target the path finder had, including one a caller has just set. Path
    // finders that can fly keep their target.
    if (prey && prey->mKillState <= 0 && !finder->can_fly) {
        finder->input.target_x = prey->GetPosition().x;
        finder->input.target_y = prey->GetPosition().y;
        finder->mFallbackLogic = GetStateInfo(AnimalAIStateId::MoveNearTarget)->logic;
    }
    if (finder->mState == PathFindingComponentState::FOLLOWING && IsPathUsable(entity)) {
        // The movement area is judged only when its time window is over, then restarted, so each
        // window is measured on its own.
        if (Frame() >= c->mFrameNextGiveUp) {
            const Vec2f size = c->mLastFramesMovementAreaMax - c->mLastFramesMovementAreaMin;
            // The longer side decides: an area of 30 by 0 counts as moving, one of 12 by 5 as
            // stuck.
            if (std::max(size.x, size.y) < kStuckBoxSize) {
                DoPathCleanupExplosion(entity, c);
            }
            ResetMovementArea(entity, c);
        }
        FollowPath(entity, c, 0);
        return;
    }
    // With no route to follow the creature stands still on purpose, so the area is restarted and
    // the wait does not count as being stuck.
    ResetMovementArea(entity, c);
    SetControls(entity, 0, false);
}

// Only refreshes the path finder's target and presses no buttons. If the prey is gone or dead, the
// last target stays in place.
void AnimalAISystem::UpdateMoveNearTarget(ZEF::Entity* entity, AnimalAIComponent* c)
{
    ZEF::Entity* prey = EntityRegistry::GetEntity(c->mGreatestPrey);
    auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (prey && prey->mKillState <= 0 && finder) {
        finder->input.target_x = prey->GetPosition().x;
        finder->input.target_y = prey->GetPosition().y;
    }
}

// The target has to be written before UpdateJobGoto runs, as that call may replace it with the
// position of live prey.
void AnimalAISystem::UpdateGoNearHome(ZEF::Entity* entity, AnimalAIComponent* c)
{
    if (auto* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity)) {
        finder->input.target_x = c->mHomePosition.x;
        finder->input.target_y = c->mHomePosition.y;
    }
    UpdateJobGoto(entity, c);
}
