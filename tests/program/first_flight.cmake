# A newcomer's first flight, W held for two and a half seconds on the gantry's floor east of the start
# and let go, lands with most of the player's health (tests/program/steer/first_flight.lua), on two
# worlds.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 1935439395 927229224)
    scenario_run(flight_${seed} SEED ${seed} FRAMES 3000 ARGS -single_threaded_loading STEER first_flight.lua)
    scenario_expect_log("steer: flew from ")
endforeach()
