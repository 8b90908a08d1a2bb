#pragma once
// IRouteLogics: how the creatures and the limb boss get the path-finding room's route policies
// (PathFindingLogic: which nodes a route may enter and which node ends it). A policy reads the search's
// own job state on the search worker, so the policies stay in that room; the others pick one by kind and
// hand the pointer to a path-finding component. The path-finding room implements this and the game's
// system registration installs it before any system runs. A call before that is our own bug and stops.
// Main thread only.

#include "gameplay_utils/entries/room_entries.h"

#include <cstdint>

class PathFindingLogic;

enum class RouteLogicKind : int32_t {
    kNone, // never searches
    kRandomMove,
    kMoveNearTarget,
    kBurning, // a node in liquid
    kEscapingPrey,
    kEscaping,
    kDefault,
    kGoto,
    kLimbBossHunt, // a node of a marker whose herd relation is below the hostility threshold
};

class IRouteLogics
{
public:
    virtual ~IRouteLogics() = default;
    // A new policy of the kind, kept by the path-finding room for the life of the program (path finders
    // and their search jobs point at it). hostility_threshold is the hunt's (kLimbBossHunt only).
    virtual PathFindingLogic* MakeRouteLogic(RouteLogicKind kind, float hostility_threshold) = 0;
};

inline void SetRouteLogics(IRouteLogics* logics)
{
    RoomEntries<IRouteLogics>::Set(logics);
}
// The installed policies; stops when none is installed.
inline IRouteLogics& RouteLogics()
{
    return RoomEntries<IRouteLogics>::Get();
}
