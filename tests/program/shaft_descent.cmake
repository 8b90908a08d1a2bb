# The way down the start's shaft costs a newcomer little on any world, and the foot lets it on east or
# back up: worlds 12345, 1391518110 and 535001789 (whose generated caverns under the foot lay farthest
# down, closed the way east under the well's wall, and ran west down a soil slope to a cliff, before the
# hall under the shaft gave every world the same foot); and there once more, carried into the well by a
# teleport pad the player starts on (tests/program/steer/shaft_descent.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 12345 1391518110 535001789)
    scenario_run(descent_${seed} SEED ${seed} FRAMES 4000 ARGS -single_threaded_loading STEER shaft_descent.lua)
    scenario_expect_log("steer: down the shaft at ")
endforeach()

scenario_run(descent_pad SEED 535001789 FRAMES 3000 ARGS -single_threaded_loading STEER shaft_descent.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/start_pad_yard.xml data/entities/yard.xml)
scenario_expect_log("steer: down the shaft at ")

# Set down at each column of the foot that a drop past the last ledge reaches, and under the well's east
# wall, on the hall's floor, W alone lifts the walker back into the well
# (tests/program/steer/shaft_foot_columns.lua).
scenario_run(foot_columns SEED 535001789 FRAMES 4000 ARGS -single_threaded_loading STEER shaft_foot_columns.lua)
scenario_expect_log("steer: set down at 36 ")
