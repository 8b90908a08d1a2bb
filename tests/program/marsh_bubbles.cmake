# Marsh gas in the running game: the vent on the floor of the pond west of the start lets bubbles rise
# through the water, and they pop at the surface, well above the vent (y -99), within the pond's banks.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pond SEED 12345 FRAMES 200 ARGS -single_threaded_loading
    FILES ${DATA_DIR}/entities/particles/gas_bubble.xml data/entities/particles/shipped_gas_bubble.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/reporting_bubble.xml data/entities/particles/gas_bubble.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/bubble_popped.lua data/scripts/scenario/bubble_popped.lua)
scenario_expect_not_in_log("Lua error")
string(REGEX MATCHALL "scenario bubble popped at -?[0-9]+ -?[0-9]+" pops "${SCENARIO_LOG}")
list(LENGTH pops pop_count)
message(STATUS "marsh bubbles: ${pop_count} popped")
scenario_expect_number("the bubbles popped in 200 frames" "${pop_count}" GREATER_EQUAL 4)
set(risen 0)
foreach(pop IN LISTS pops)
    string(REGEX MATCH "at (-?[0-9]+) (-?[0-9]+)" _ "${pop}")
    if(CMAKE_MATCH_1 GREATER_EQUAL 88 AND CMAKE_MATCH_1 LESS_EQUAL 136 AND CMAKE_MATCH_2 LESS -100)
        math(EXPR risen "${risen} + 1")
    endif()
endforeach()
scenario_expect_number("the bubbles that rose to the pond's surface" "${risen}" GREATER_EQUAL 3)
