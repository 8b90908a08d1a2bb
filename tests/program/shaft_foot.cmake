# The shaft's foot as a newcomer meets it, with the hall under the shaft below it: walking east from the
# foot with D alone it gets out from under the well's east wall into the hall, held by no rock, and
# flying back with W it comes up into the well again, held neither where the hall's roof meets the
# well's wall nor under the last ledge (tests/program/steer/shaft_foot.lua). World 1391518110, where the
# generated caverns' rock once closed the way east in under the well's wall; the hall gives every world
# the same foot.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(foot SEED 1391518110 FRAMES 3600 ARGS -single_threaded_loading STEER shaft_foot.lua)
scenario_expect_log("steer: out from under the well's wall at " "steer: flown up into the well at ")
