# The way down the start's shaft costs a newcomer little on any world, and the foot lets it on east or
# back up: world 12345, whose cave floor lies farthest under the foot; 1391518110, where the cave's rock
# closes the way east under the well's wall; 535001789, where a soil slope under the foot runs west
# down to a cliff; and there once more, carried into the well by a teleport pad the player starts on,
# from where the drop to the foot's soil led a walker in under the east wall, where it was held
# (tests/program/steer/shaft_descent.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 12345 1391518110 535001789)
    scenario_run(descent_${seed} SEED ${seed} FRAMES 4000 ARGS -single_threaded_loading STEER shaft_descent.lua)
    scenario_expect_log("steer: down the shaft at ")
endforeach()

scenario_run(descent_pad SEED 535001789 FRAMES 3000 ARGS -single_threaded_loading STEER shaft_descent.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/start_pad_yard.xml data/entities/yard.xml)
scenario_expect_log("steer: down the shaft at ")

# Set down at each column beside the well's east wall on the foot's soil there, D then W with D held
# lifts the walker back into the well (tests/program/steer/shaft_foot_columns.lua).
scenario_run(foot_columns SEED 535001789 FRAMES 4000 ARGS -single_threaded_loading STEER shaft_foot_columns.lua)
scenario_expect_log("steer: set down at 33 ")
