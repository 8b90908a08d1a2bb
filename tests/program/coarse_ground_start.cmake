# The start on the coarse ground, in the running game: with DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND
# on, a player whose design start lies 3000 pixels up in the sky above the hills starts instead 10 pixels
# above the top edge of the first area (64 pixels square) of the world's coarse map that holds ground in
# its column, at the design x, and stands on the ground within two areas of there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(coarse SEED 4242 FRAMES 1800
    TUNABLES DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND=1 DESIGN_PLAYER_START_POS_X=300
        DESIGN_PLAYER_START_POS_Y=-3000
    ARGS -single_threaded_loading STEER coarse_ground_start.lua)
scenario_expect_not_in_log("Lua error")
string(REGEX MATCH "player appears at ([-0-9.]+) [-0-9.]+, ([0-9]+) past an area's top" line "${SCENARIO_LOG}")
set(appear_x ${CMAKE_MATCH_1})
set(past_top ${CMAKE_MATCH_2})
string(REGEX MATCH "player stands at [-0-9.]+ [-0-9.]+, ([-0-9.]+) below where it appeared" line
    "${SCENARIO_LOG}")
set(drop ${CMAKE_MATCH_1})
scenario_expect_number("the start's x" "${appear_x}" EQUAL 300)
scenario_expect_number("the start's height over an area's top" "${past_top}" EQUAL 0)
# The hills' ground may rise above the coarse map's first area: the player is then freed upwards.
scenario_expect_number("the way from the start to the ground" "${drop}" GREATER -128)
scenario_expect_number("the way from the start to the ground" "${drop}" LESS 128)
