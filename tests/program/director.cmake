# The game director in the real game: a walk east from the start crosses into a new 512-pixel block of
# the hills at night (this seed's run starts after dusk), and the director's night event brings
# creatures to the places it found there. No script of the shipped data meets a function that is not
# built.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(night SEED 12345 FRAMES 2400 STEER director.lua ARGS -single_threaded_loading)
scenario_expect_log("The night stirs near ")
# The blocks that stream in with the start have their night events as the game begins: the walk's own
# is the one whose moths the steering found gathering after it crossed into the next block.
if(NOT SCENARIO_LOG MATCHES "steer: the night's moths gathered at (-?[0-9]+)")
    message(FATAL_ERROR "the steering did not say where the night's moths gathered")
endif()
set(pair_x ${CMAKE_MATCH_1})
string(REGEX MATCHALL "The night stirs near -?[0-9]+," events "${SCENARIO_LOG}")
set(walk_event "")
foreach(event ${events})
    string(REGEX MATCH "-?[0-9]+" x "${event}")
    math(EXPR off "${x} - ${pair_x}")
    if(off GREATER -3 AND off LESS 3)
        set(walk_event ${x})
    endif()
endforeach()
if(walk_event STREQUAL "")
    message(FATAL_ERROR "no night event at x ${pair_x}, where the walk's moths gathered: ${events}")
endif()
scenario_expect_not_in_log("is not built")
scenario_expect_not_in_log("LUA Error")
scenario_world_state(world)
scenario_xml_value(time "${world}" WorldStateComponent time)
scenario_expect_number("the time of day (night between 0.45 and 0.75)" "${time}" GREATER 0.45)
scenario_expect_number("the time of day (night between 0.45 and 0.75)" "${time}" LESS 0.75)
