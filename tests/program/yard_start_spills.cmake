# A new player who stands at the start for a minute finds no flask broken and no liquid of one spilt in
# the yard: the practice yard's blasting crate stays on its shelf (tests/program/steer/
# yard_start_spills.lua). In these worlds it went off in the first two seconds, set down beside a
# practice crate that settled against it: the blast and the fire broke the shelf's flasks, their
# invisiblium and lively concoction ran west over the gantry's beam and floor, and the acid later
# dripped by the start. A new game loads its chunks on workers, as these runs do.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 1498456392 12345 464618738)
    scenario_run(yard_start_spills_${seed} SEED ${seed} FRAMES 4500 STEER yard_start_spills.lua)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    if(NOT SCENARIO_LOG MATCHES "the blasting crate: ([0-9]+) cells")
        message(FATAL_ERROR "world ${seed}: the steering did not count the blasting crate")
    endif()
    # The crate is 20 x 20 cells less its corners; a blast carves out more than a tenth.
    scenario_expect_number("world ${seed}: the blasting crate's cells on the shelf" "${CMAKE_MATCH_1}" GREATER 330)
endforeach()
