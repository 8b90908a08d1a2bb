#pragma once
// LimbBossSystem: a boss moved by path finding. Each frame it sets up the boss's path-finding component
// for the behaviour in `state` (set in the entity file or by name, never changed here): 0 wander, 1 hunt,
// 2 flee, 3 hold position, 4 go to (mMoveToPositionX, mMoveToPositionY), 5 stand at the player's node;
// the path-finding system searches and walks the routes, and the body's own brain follows them. Its four
// logics are shared by every limb boss. Main thread, update order 100.

#include "component_framework/component_updator.h"
#include "components/creatures/limb_boss_component.h"

class PathFindingComponent;
class PathFindingLogic;

class LimbBossSystem : public ZEF::ComponentUpdator<LimbBossComponent, LimbBossSystem, 0>
{
public:
    LimbBossSystem(ZEF::EventManager* events, ZEF::EntityManager* entities);

    void UpdateComponent(ZEF::Entity* entity, LimbBossComponent* boss);

private:
    // Switches path finding off and leaves the route at the node under `at`.
    void Hold(PathFindingComponent& finder, const kuvo::math::CVector2<float>& at);

    // The path-finding room's route policies (it keeps them).
    PathFindingLogic* mHunt = nullptr;
    PathFindingLogic* mRandomMove = nullptr;
    PathFindingLogic* mEscape = nullptr;
    PathFindingLogic* mGoto = nullptr;
};
