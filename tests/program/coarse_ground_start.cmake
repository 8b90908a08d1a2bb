# The start on the coarse ground, in the running game: with DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND
# on, a player whose design start lies 3000 pixels up in the sky above the hills starts instead at the
# design x just above the hills' surface there, found about the first area (64 pixels square) of the
# world's coarse map that holds ground in its column. The hills there rise above that area's top: the
# player starts over them, not inside them, and lands a few pixels below where it appeared. The design x
# lies between the gantry and the practice yard, where no scene is placed over the hills: the coarse map
# holds the hills' ground, and the gantry's scene lays its floor lower than they lie on this world.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(coarse SEED 4242 FRAMES 1800
    TUNABLES DESIGN_PLAYER_START_RAYCAST_COARSE_TO_GROUND=1 DESIGN_PLAYER_START_POS_X=410
        DESIGN_PLAYER_START_POS_Y=-3000
    ARGS -single_threaded_loading STEER coarse_ground_start.lua)
scenario_expect_not_in_log("Lua error")
string(REGEX MATCH "player appears at ([-0-9.]+) ([-0-9.]+) at frame" line "${SCENARIO_LOG}")
set(appear_x ${CMAKE_MATCH_1})
set(appear_y ${CMAKE_MATCH_2})
string(REGEX MATCH "player stands at [-0-9.]+ [-0-9.]+, ([-0-9.]+) below where it appeared" line
    "${SCENARIO_LOG}")
set(drop ${CMAKE_MATCH_1})
scenario_expect_number("the start's x" "${appear_x}" EQUAL 410)
# Far below the design start, near the hills' top (the coarse map's first ground there lies at -64).
scenario_expect_number("the start's y" "${appear_y}" GREATER -400)
# Started 10 pixels over the surface, the player falls a little onto it; a start inside the hill would
# push it up (a negative way).
scenario_expect_number("the way from the start to the ground" "${drop}" GREATER 0)
scenario_expect_number("the way from the start to the ground" "${drop}" LESS 16)
