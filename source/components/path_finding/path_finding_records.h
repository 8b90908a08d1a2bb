#pragma once
// The records a path-finding component carries: the jumps a search tries, the request handed to a
// search job, the nodes of a returned path and the result message that brings a path back.

#include "component_framework/thread_message_mailbox.h"
#include "components/path_finding/path_finding_node_handle.h"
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

// One node of a returned path and how the creature moves on from it.
struct PathFindingResultNode
{
    PathFindingNodeHandle handle;
    bool is_jump = false;
    float jump_x = 0.0f;
    float jump_y = 0.0f;
    bool jump_skip = false;
    bool jump_from_here = false;
    bool drop_from_here = false;
};

// A search request. Positions are in pixels; the don't-approach map packs a node position as
// x * 2^32 + y and holds the refused move directions as bits (1 -x, 2 +x, 4 -y, 8 +y).
struct PathFindingInput
{
    std::int32_t receiver_id = 0;
    std::int32_t start_x = 0;
    std::int32_t start_y = 0;
    std::int32_t goal_x = 0;
    std::int32_t goal_y = 0;
    bool has_goal = false;
    std::int32_t search_depth_max = 0;
    std::int32_t iterations_max = 0;
    float flying_cost = 0.0f;
    bool allow_fly = false;
    bool allow_walk = false;
    bool allow_jump = false;
    bool allow_dive = false;
    bool allow_swim_on_surface = false;
    std::int32_t space_required_nodes = 0;
    float gravity = 0.0f;
    float jump_speed = 0.0f;
    float jump_lob = 0.0f;
    float jump_max_distance_x = 0.0f;
    float jump_max_distance_y = 0.0f;
    std::vector<PathFindingJumpParams> jump_trajectories;
    PathFindingLogic* logic = nullptr;
    std::map<std::int64_t, std::uint8_t> dont_approach;
    float target_x = 0.0f;
    float target_y = 0.0f;
    float target_min_distance = 0.0f;
    float home_x = 0.0f;
    float home_y = 0.0f;
    float home_max_distance = 0.0f;
    bool snap_goal_to_ground = true;
    std::int32_t herd_id = 0;
    float aggression = 0.0f;
    std::int32_t random_value = 0;
    bool can_ignite = false;
    bool hurt_by_radioactive_liquid = false;
    bool hurt_by_poison = false;
    bool hurt_by_water = false;
    bool sight_counts_as_goal = false;
    std::int32_t search_start_frame = 0;
    bool saved_allow_fly = false;
    bool saved_allow_walk = false;
    bool saved_allow_jump = false;
    bool search_flag = false;
    std::int32_t blocked_directions = 0;
    std::int32_t blocked_directions_seen = 0;
};

// What a finished search job posts to its requester: the path, goal first (empty when none was found).
struct PathFindingResultMessage
{
    std::int32_t job_state = 2;
    std::vector<PathFindingResultNode> path;
};

KUVO_VALUE_TYPE(PathFindingLogic, "class PathFindingLogic");
KUVO_VALUE_TYPE(PathFindingResultNode, "struct PathFindingResultNode");
KUVO_VALUE_TYPE(PathFindingInput, "class PathFindingInput");
KUVO_VALUE_TYPE(PathFindingResultMessage, "struct PathFindingResultMessage");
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
