/*
 * Creates route policies by kind and owns each one it has made. A request goes through
 * NewRouteLogic, which picks the concrete class; the factory then stores the object in its list
 * and returns a plain pointer to it. The list lives in one function-local static, so callers share
 * it and must not delete what they receive.
 */
#include "component_updators/path_finding/route_logic_factory.h"

#include "component_updators/path_finding/path_finding_logic.h"

#include <memory>
#include <vector>

namespace {

std::unique_ptr<PathFindingLogic> NewRouteLogic(RouteLogicKind kind, float hostility_threshold)
{
    switch (kind) {
    case RouteLogicKind::kNone:
        return std::make_unique<PathFindingLogic_None>();
    case RouteLogicKind::kRandomMove:
        return std::make_unique<PathFindingLogic_RandomMove>();
    case RouteLogicKind::kMoveNearTarget:
        return std::make_unique<PathFindingLogic_MoveNearTarget>();
    case RouteLogicKind::kBurning:
        return std::make_unique<PathFindingLogic_Burning>();
    case RouteLogicKind::kEscapingPrey:
        return std::make_unique<PathFindingLogic_EscapingPrey>();
    case RouteLogicKind::kEscaping:
        return std::make_unique<PathFindingLogic_Escaping>();
    case RouteLogicKind::kDefault:
        return std::make_unique<PathFindingLogic_Default>();
    case RouteLogicKind::kGoto:
        return std::make_unique<PathFindingLogic_Goto>();
    // The one kind that uses hostility_threshold; the other cases ignore the argument.
    case RouteLogicKind::kLimbBossHunt: {
        auto hunt = std::make_unique<impl::PathFindingLogic_LimbBoss_Hunt>();
        hunt->mHostilityThreshold = hostility_threshold;
        return hunt;
    }
    }
    // A value outside the listed kinds lands here, so the caller still gets an object and not
    // null.
    return std::make_unique<PathFindingLogic_None>();
}

class RouteLogicFactory final : public IRouteLogics
{
public:
    PathFindingLogic* MakeRouteLogic(RouteLogicKind kind, float hostility_threshold) override
    {
        mLogics.push_back(NewRouteLogic(kind, hostility_threshold));
        // Growing the vector moves the unique_ptrs but not the objects they own, so pointers
        // returned earlier stay valid.
        return mLogics.back().get();
    }

private:
    std::vector<std::unique_ptr<PathFindingLogic>> mLogics;
};

} // namespace

IRouteLogics& PathFindingRoomRouteLogics()
{
    static RouteLogicFactory logics;
    return logics;
}
