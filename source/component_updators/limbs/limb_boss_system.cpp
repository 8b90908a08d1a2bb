/*
 * Translates the boss's state number into settings on its path-finding component. Every update
 * first writes the common defaults, then the switch picks one of four route logics and, for some
 * states, a goal or a halt. The logics are requested once in the constructor and only their
 * pointers are handed to the finders, so no per-boss data may be kept in them.
 */
#include "component_updators/limbs/limb_boss_system.h"

#include "component_framework/entity_manager_templates.h"
#include "components/path_finding/path_finding_component.h"
#include "gameplay_utils/contexts/physics_context.h"
#include "gameplay_utils/entries/route_logics.h"
#include "grid/path_finding/path_finding_grid.h"
#include "grid/world/grid_world.h"

namespace {

using Vec2f = kuvo::math::CVector2<float>;

// The hunt logic counts creatures the boss's herd regards below this as hostile.
constexpr float kHuntHostility = 100.0f;
// The search depth of a route without a goal, and the request's hostility threshold.
constexpr int32_t kSearchDepthNoGoal = 180;
constexpr float kRequestHostility = 100.0f;

// These numbers are compared with the integer in the component, so renumbering them changes what
// existing entity files select.
enum class LimbBossState : int32_t {
    Wander = 0,
    Hunt = 1,
    Flee = 2,
    Hold = 3,
    GoTo = 4,
    AtPlayer = 5,
};

} // namespace

LimbBossSystem::LimbBossSystem(ZEF::EventManager* events, ZEF::EntityManager* entities)
    : ComponentUpdator(events, entities),
      mHunt(RouteLogics().MakeRouteLogic(RouteLogicKind::kLimbBossHunt, kHuntHostility)),
      mRandomMove(RouteLogics().MakeRouteLogic(RouteLogicKind::kRandomMove, 0.0f)),
      mEscape(RouteLogics().MakeRouteLogic(RouteLogicKind::kEscaping, 0.0f)),
      mGoto(RouteLogics().MakeRouteLogic(RouteLogicKind::kGoto, 0.0f))
{
}

void LimbBossSystem::Hold(PathFindingComponent& finder, const Vec2f& at)
{
    finder.mEnabled = false;
    // The next node is reset before the lookup, so that without a grid world a default node
    // remains instead of one from the old route.
    finder.path_next_node = PathFindingResultNode();
    if (grid::GridWorld* world = GetPhysicsContext().grid_world) {
        world->GetPathFindingGrid().GetNodeIndexAt(static_cast<int32_t>(at.x), static_cast<int32_t>(at.y),
                                                   finder.path_next_node.node);
    }
    finder.path.clear();
}

void LimbBossSystem::UpdateComponent(ZEF::Entity* entity, LimbBossComponent* boss)
{
    PathFindingComponent* finder = mEntityManager->GetFirstComponent<PathFindingComponent>(entity);
    if (!finder) {
        return;
    }
    // Enabling comes before the switch because Hold disables the finder again. A boss that leaves
    // a holding state therefore resumes without extra code, and clearing has_goal here keeps an
    // old goal from outliving the go-to state.
    finder->mEnabled = true;
    finder->search_depth_max_no_goal = kSearchDepthNoGoal;
    finder->input.hostility_threshold = kRequestHostility;
    finder->input.has_goal = false;
    switch (static_cast<LimbBossState>(boss->state)) {
    case LimbBossState::Wander:
        finder->mLogic = mRandomMove;
        break;
    case LimbBossState::Hunt:
        finder->mLogic = mHunt;
        break;
    case LimbBossState::Flee:
        finder->mLogic = mEscape;
        break;
    case LimbBossState::Hold:
        finder->mLogic = mHunt;
        Hold(*finder, entity->GetPosition());
        break;
    case LimbBossState::GoTo:
        finder->mLogic = mGoto;
        // The goal is a whole cell while the target keeps the fraction: 120.7 gives goal 120 and
        // target 120.7.
        finder->input.goal_x = static_cast<int32_t>(boss->mMoveToPositionX);
        finder->input.goal_y = static_cast<int32_t>(boss->mMoveToPositionY);
        finder->input.target_x = boss->mMoveToPositionX;
        finder->input.target_y = boss->mMoveToPositionY;
        finder->input.has_goal = true;
        break;
    case LimbBossState::AtPlayer: {
        finder->mLogic = mHunt;
        ZEF::Entity* player = mEntityManager->GetClosestWithTagToEntity(entity, "player_unit");
        Hold(*finder, player ? player->GetPosition() : entity->GetPosition());
        break;
    }
    // An unknown state keeps the logic set earlier but still runs with the defaults above and no
    // goal.
    default:
        break;
    }
    boss->mStatePrev = boss->state;
}
