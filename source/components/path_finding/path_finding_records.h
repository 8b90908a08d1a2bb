#pragma once
// The records a path-finding component carries: the jumps a search tries, the request handed to a
// search job, the nodes of a returned path and the result message that brings a path back.

#include "component_framework/thread_message_mailbox.h"
#include "grid/path_finding/path_finding_node_handle.h"
#include "reflection/reflected_record.h"
#include "utils/any/value_type_info.h"

#include <cstdint>
#include <map>
#include <string>
#include <vector>

class PathFindingLogic;

// One jump the search tries (and tries mirrored): landing offset in pixels and how high it is lobbed.
#define PATH_FINDING_JUMP_PARAMS_MEMBERS(X)                                                                  \
    X(float, x, 0.0f, kuvo::meta::Plain(), "")                                                               \
    X(float, y, 0.0f, kuvo::meta::Plain(), "")                                                               \
    X(float, lob, 0.0f, kuvo::meta::Plain(), "")

class PathFindingJumpParams : public kuvo::IConfigBase
{
    KUVO_DECLARED_REFLECTED_RECORD(PathFindingJumpParams, PATH_FINDING_JUMP_PARAMS_MEMBERS)
};
// Named a struct, as the list of value types gives it: the name goes into the component schema hash.
KUVO_TYPE_NAME(PathFindingJumpParams, "struct PathFindingJumpParams");
KUVO_LISTED_AS(PathFindingJumpParams, ::kuvo::kListedElement);

// Where a creature stands on its route (PathFindingComponent::mState). It has no name table, so its
// reflected value has no text.
namespace PathFindingComponentState {
enum Enum : int32_t {
    IDLE = 0,      // no route
    WAITING = 1,   // a search is pending, or the next one is not due
    FOLLOWING = 2, // walking a route
    ARRIVED = 3,   // the last node was reached in this frame
};
}
KUVO_VALUE_TYPE(PathFindingComponentState::Enum, "enum PathFindingComponentState::Enum");

// One node of a returned path and how the creature moves on from it. jump_starts_here: the next node
// along the route is reached by a jump (launch velocity in that node's entry); next_is_below: the next
// node is the one directly below.
struct PathFindingResultNode
{
    PathFindingNodeHandle node;
    bool is_jump = false;
    float jump_velocity_x = 0.0f; // pixels per second
    float jump_velocity_y = 0.0f;
    bool unused = false; // the search leaves it 0
    bool jump_starts_here = false;
    bool next_is_below = false;
};

// A search request. Positions are in pixels. move_restrictions packs a node position as x * 2^32 + y
// and holds the directions in which that node may not be entered: 1 moving towards +x, 2 towards -x,
// 4 towards +y, 8 towards -y. The last fields are the search job's own working state.
struct PathFindingInput
{
    PathFindingInput() = default;
    explicit PathFindingInput(const std::map<std::int64_t, std::uint8_t>& restrictions)
        : move_restrictions(restrictions)
    {
    }

    std::int32_t receiver_id = 0;
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t goal_x = 0;
    std::int32_t goal_y = 0;
    bool has_goal = false;
    std::int32_t search_depth_max = 0;
    std::int32_t search_distance_max = 0;
    float cost_of_flying = 0.0f;
    bool can_fly = false;
    bool can_walk = false;
    bool can_jump = false;
    bool can_dive = false;
    bool can_swim_on_surface = false;
    std::int32_t space_required = 0; // nodes
    float gravity = 0.0f;            // pixels per second squared
    float jump_speed = 0.0f;         // pixels per second
    float initial_jump_lob = 0.0f;
    float initial_jump_max_distance_x = 0.0f;
    float initial_jump_max_distance_y = 0.0f;
    std::vector<PathFindingJumpParams> jump_trajectories;
    PathFindingLogic* logic = nullptr;
    std::map<std::int64_t, std::uint8_t> move_restrictions;
    float target_x = 0.0f;
    float target_y = 0.0f;
    float flee_distance = 0.0f;
    float anchor_x = 0.0f;
    float anchor_y = 0.0f;
    float anchor_radius = 0.0f;
    bool snap_goal_to_ground = true;
    std::int32_t herd_id = 0;
    float hostility_threshold = 0.0f;
    std::int32_t random_move_min_distance = 0;
    bool avoid_fire = false;
    bool avoid_radioactive = false;
    bool avoid_poison = false;
    bool avoid_water = false;
    bool consider_line_of_sight = false;
    std::int32_t start_frame = 0;
    bool saved_can_fly = false;
    bool saved_can_walk = false;
    bool saved_can_jump = false;
    std::uint32_t danger_mask = 0;
    std::uint32_t start_dangers = 0;
};

// What a finished search job posts to its requester: the route from its last node back to its start
// (empty when none was found).
struct PathFindingResultMessage
{
    std::int32_t status = 2;
    std::vector<PathFindingResultNode> path;
};

KUVO_POINTEE_TYPE(PathFindingLogic, "class PathFindingLogic");
KUVO_TYPE_NAME(PathFindingResultNode, "struct PathFindingResultNode");
KUVO_LISTED_AS(PathFindingResultNode, ::kuvo::kListedValue | ::kuvo::kListedElement);
KUVO_VALUE_TYPE(PathFindingInput, "class PathFindingInput");
KUVO_TYPE_NAME(PathFindingResultMessage, "struct PathFindingResultMessage");
KUVO_VALUE_TYPE(ThreadMessageReceiver<PathFindingResultMessage>,
                "class ThreadMessageReceiver<struct PathFindingResultMessage>");

// std::vector<PathFindingJumpParams>: a child m with one child "JumpTrajectory" per entry holding the
// attributes "x", "y" and "lob"; reading replaces the list.
inline void XmlCustomJumpTrajectories(kuvo::CXmlArchive* archive, const VoidPtr& member,
                                      const std::string& name)
{
    if (auto* items = kuvo::impl::MemberOf<std::vector<PathFindingJumpParams>>(member)) {
        XmlVectorWrapper<PathFindingJumpParams> wrapper{items, "JumpTrajectory"};
        kuvo::impl::XmlChildWrapper(archive, wrapper, name);
    }
}
