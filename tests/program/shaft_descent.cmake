# The way down the start's shaft costs a newcomer little on any world, and the foot lets it on east or
# back up: world 12345, whose cave floor lies farthest under the foot; 1391518110, where the cave's rock
# closes the way east under the well's wall; 535001789, where a soil slope under the foot runs west
# down to a cliff (tests/program/steer/shaft_descent.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 12345 1391518110 535001789)
    scenario_run(descent_${seed} SEED ${seed} FRAMES 4000 ARGS -single_threaded_loading STEER shaft_descent.lua)
    scenario_expect_log("steer: down the shaft at ")
endforeach()
