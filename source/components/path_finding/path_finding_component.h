/*
 * Holds what a creature needs to ask for a route and then walk it. The authored limits and
 * movement abilities have counterparts in PathFindingInput, the request kept in the input member.
 * A finished search answers with a PathFindingResultMessage through job_result_receiver, and the
 * path members then describe the route, the node being approached and the progress towards it.
 * mState tells which of these phases the creature is in: IDLE, WAITING, FOLLOWING or ARRIVED. All
 * of this is one X-macro list, from which ZEF_COMPONENT builds the class.
 */
#pragma once
// PathFindingComponent: a creature's movement abilities and search limits, its path request and the path it
// follows.

#include "component_framework/component.h"
#include "component_framework/component_registration.h"
#include "components/path_finding/path_finding_records.h"
#include "utils/any/math_value_types.h"

// The editor's text for a member that has no description of its own.
inline constexpr const char* kPathFindingNoText = "TODO: Comment";

// Rows give type, name, default, meta and editor text. NoSerialize marks the run-time state, which
// starts from its default. A // comment inside the list would swallow the rows after it, because
// the backslashes join the lines first. The search depth has two settings, 20 without a goal and
// 2500 with one, while a request has a single search_depth_max, so one must be picked per request.
// space_required is a float in cells here but a whole number of nodes in PathFindingInput, so it
// needs converting. XmlCustomJumpTrajectories looks for exactly
// std::vector<PathFindingJumpParams>; another member type would be skipped silently.
#define PATH_FINDING_COMPONENT_MEMBERS(X)                                                                    \
    X(int, search_depth_max_no_goal, 20, kuvo::meta::Range(0, 1000000), "")                                  \
    X(int, iterations_max_no_goal, 1500, kuvo::meta::Range(0, 1000000), "")                                  \
    X(int, search_depth_max_with_goal, 2500, kuvo::meta::Range(0, 1000000), "")                              \
    X(int, iterations_max_with_goal, 1500, kuvo::meta::Range(0, 1000000), "")                                \
    X(float, cost_of_flying, 20.0f, kuvo::meta::Range(0, 100000), "")                                        \
    X(int, distance_to_reach_node_x, 2, kuvo::meta::Range(0, 200), "")                                       \
    X(int, distance_to_reach_node_y, 6, kuvo::meta::Range(0, 200), "")                                       \
    X(int, frames_to_get_stuck, 60, kuvo::meta::Range(0, 600), "")                                           \
    X(int, frames_between_searches, 30, kuvo::meta::Range(0, 300), "")                                       \
    X(float, y_walking_compensation, 0.0f, kuvo::meta::Range(-100, 100), "")                                 \
    X(bool, can_fly, true, kuvo::meta::Plain(), kPathFindingNoText)                                          \
    X(bool, can_walk, true, kuvo::meta::Plain(), kPathFindingNoText)                                         \
    X(bool, can_jump, false, kuvo::meta::Plain(), kPathFindingNoText)                                        \
    X(bool, can_dive, false, kuvo::meta::Plain(), kPathFindingNoText)                                        \
    X(bool, can_swim_on_surface, false, kuvo::meta::Plain(), kPathFindingNoText)                             \
    X(bool, never_consider_line_of_sight, false, kuvo::meta::Plain(),                                        \
      "if 1, we require a path to have an entity at the goal, having line of sight to the entity is not "    \
      "enough")                                                                                              \
    X(float, space_required, 0.0f, kuvo::meta::Range(0.0f, 20.0f),                                           \
      "how far (in cells) must a point on our route be from the nearest wall to consider it passable?")      \
    X(float, max_jump_distance_from_camera, 400.0f, kuvo::meta::Range(0, 400), "")                           \
    X(float, jump_speed, 200.0f, kuvo::meta::Range(0, 1000), "")                                             \
    X(float, initial_jump_lob, 1.0f, kuvo::meta::Range(0, 5), "")                                            \
    X(float, initial_jump_max_distance_x, 100.0f, kuvo::meta::Range(0, 1000), "")                            \
    X(float, initial_jump_max_distance_y, 80.0f, kuvo::meta::Range(0, 1000), "")                             \
    X(std::vector<PathFindingJumpParams>, jump_trajectories, {},                                             \
      kuvo::meta::Custom(XmlCustomJumpTrajectories), kPathFindingNoText)                                     \
    X(PathFindingInput, input, PathFindingInput(), kuvo::meta::NoSerialize(), kPathFindingNoText)            \
    X(ThreadMessageReceiver<PathFindingResultMessage>, job_result_receiver, {}, kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(bool, waiting_for, false, kuvo::meta::NoSerialize(), "")                                               \
    X(int, next_search_frame, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(std::vector<PathFindingResultNode>, path, {}, kuvo::meta::NoSerialize(), "")                           \
    X(PathFindingResultNode, path_next_node, PathFindingResultNode(), kuvo::meta::NoSerialize(), "")         \
    X(kuvo::math::CVector2<float>, path_next_node_vector_to, (kuvo::math::CVector2<float>()),                \
      kuvo::meta::NoSerialize(), "")                                                                         \
    X(float, path_next_node_distance_to, 0.0f, kuvo::meta::NoSerialize(), "")                                \
    X(PathFindingNodeHandle, path_previous_node, PathFindingNodeHandle(), kuvo::meta::NoSerialize(), "")     \
    X(int, path_frames_stuck, 0, kuvo::meta::NoSerialize(), "")                                              \
    X(bool, path_is_stuck, false, kuvo::meta::NoSerialize(), "")                                             \
    X(int, path_last_frame_with_job, 0, kuvo::meta::NoSerialize(), "")                                       \
    X(PathFindingLogic*, mLogic, nullptr, kuvo::meta::NoSerialize(),                                         \
      "this defines what is an acceptable path")                                                             \
    X(PathFindingLogic*, mFallbackLogic, nullptr, kuvo::meta::NoSerialize(),                                 \
      "we use this to define an acceptable path if mLogic doesn't return one")                               \
    X(PathFindingLogic*, mSelectedLogic, nullptr, kuvo::meta::NoSerialize(), "")                             \
    X(bool, mEnabled, false, kuvo::meta::NoSerialize(), "")                                                  \
    X(PathFindingComponentState::Enum, mState, PathFindingComponentState::IDLE, kuvo::meta::NoSerialize(),   \
      "")                                                                                                    \
    X(int, mTimesStuck, 0, kuvo::meta::NoSerialize(), "")                                                    \
    X(int, mNextClearDontApproachListFrame, 0, kuvo::meta::NoSerialize(), "")                                \
    X(float, mNodeProximityCheckCorrectionY, 0.0f, kuvo::meta::NoSerialize(), "")                            \
    X(std::vector<PathFindingResultNode>, debug_path, {}, kuvo::meta::NoSerialize(), "")                     \
    X(LensValue<float>, jump_velocity_multiplier, (LensValue<float>{1.0f}), kuvo::meta::NoSerialize(), "")

// A result message lists its route from the last node back to the start: a route A, B, C arrives
// as C, B, A, so the first steps are at the back of the vector. If the creature jumps from A to B,
// A has jump_starts_here set, but the launch velocity is in B's entry. Code that walks the path
// must therefore look at two neighbouring nodes. An empty path means that no route was found.
class PathFindingComponent : public ZEF::Component
{
    // The three PathFindingLogic members are raw pointers that start as null, so they need a check
    // before use, and destroying them does not delete what they point to. The type is merely
    // forward-declared in path_finding_records.h; code that calls into a logic has to include its
    // full definition.
    ZEF_COMPONENT(PathFindingComponent, PATH_FINDING_COMPONENT_MEMBERS)
};
// Type names such as "struct PathFindingJumpParams" go into the component schema hash, so renaming
// a member's type can change the schema even when its data stays the same. mState has no name
// table, and its reflected value therefore has no text to show or compare.
ZEF_REGISTER_COMPONENT(PathFindingComponent);
