# The shaft's foot in world 1391518110, where the cave's rock closes the way east in under the well's
# east wall: a newcomer walking east from the foot stops there, and flying up takes it back into the well
# instead of holding it under the rock (tests/program/steer/shaft_foot.lua). The world's generated caverns
# as they lie under the foot, without the hall the shipped data lays there: the well's walls must let a
# walker out whatever the ground under them.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_without_first_cavern_files(caves)
scenario_run(foot SEED 1391518110 FRAMES 3600 ARGS -single_threaded_loading STEER shaft_foot.lua FILES ${caves})
scenario_expect_log("steer: the way east ends at " "steer: flown up into the well at ")
