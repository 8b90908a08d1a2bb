# The waystone of the west hills' outpost, in the running game: the player set down beside it points the
# mouse at it, and the name under the pointer, with the text carved on the stone, is pictured (F2).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(waystone SEED 4242 FRAMES 1800 TUNABLES DESIGN_PLAYER_START_POS_X=-1440 DESIGN_PLAYER_START_POS_Y=-250
    ARGS -single_threaded_loading STEER outpost_waystone.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_expect_log("steer: the waystone at ")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the waystone" "${count}" EQUAL 1)
