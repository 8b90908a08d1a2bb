# Standing over a wand: its information box beside it, E opening the wand choice screen (the game paused,
# the wand still lying there), and E on that screen taking it. A picture of each.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(wand SEED 8210 ARGS -single_threaded_loading STEER stand_over_wand.lua)
scenario_expect_not_in_log("Lua error" "LUA Error")
scenario_expect_log("steer: the wand choice screen is open")
scenario_expect_log("steer: took the wand from the choice screen")
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
expect_in("${from_quick}" "wand_homing.png" "the quick inventory after the choice screen")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the box and the screen" "${count}" EQUAL 2)
