# A newcomer at the shaft's foot walks out of it holding D, or A where the caverns' rock stands as a wall
# east of it, never W (tests/program/steer/shaft_foot_walk.lua), on worlds 927229224 and 1935439395,
# where the generated caverns' rock closed the way east a few steps from the well before the hall under
# the shaft opened it.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 927229224 1935439395)
    scenario_run(foot_${seed} SEED ${seed} FRAMES 3600 ARGS -single_threaded_loading STEER shaft_foot_walk.lua)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    scenario_expect_log("steer: at the foot: ")
    if(NOT SCENARIO_LOG MATCHES "steer: (east|west) from the foot: out at ")
        message(FATAL_ERROR "no way out of the shaft's foot on ${seed}")
    endif()
endforeach()
