# The shaft's foot in world 1391518110, where the cave's rock closes the way east in under the well's
# east wall: a newcomer walking east from the foot stops there, and flying up takes it back into the well
# instead of holding it under the rock (tests/program/steer/shaft_foot.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(foot SEED 1391518110 FRAMES 3600 ARGS -single_threaded_loading STEER shaft_foot.lua)
scenario_expect_log("steer: the way east ends at " "steer: flown up into the well at ")
