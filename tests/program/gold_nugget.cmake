# A gold nugget in the running game: dropped in the player's way west of the start
# (steer/gold_nugget_walk.lua), it is taken by walking over it. Its worth, 10 gold, goes into the wallet,
# the inventory takes nothing, and the nugget is gone.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(walk SEED 4242 FRAMES 900 STEER gold_nugget_walk.lua ARGS -single_threaded_loading)
scenario_expect_not_in_log("Lua error")
if(NOT SCENARIO_LOG MATCHES
        "steer: the nugget gave (-?[0-9]+) gold, the inventory held ([0-9]+) items and holds ([0-9]+), the nugget is ([a-z]+)")
    message(FATAL_ERROR "the walk over the nugget was not seen")
endif()
scenario_expect_number("the gold the nugget gave" "${CMAKE_MATCH_1}" EQUAL 10)
scenario_expect_number("the items the inventory holds after the nugget" "${CMAKE_MATCH_3}" EQUAL ${CMAKE_MATCH_2})
if(NOT CMAKE_MATCH_4 STREQUAL "gone")
    message(FATAL_ERROR "the nugget is still there after its pick-up")
endif()
