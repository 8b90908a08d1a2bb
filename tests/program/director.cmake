# The game director in the real game: a walk east from the start crosses into a new 512-pixel block of
# the hills at night (this seed's run starts after dusk), and the director's night event brings
# creatures to the places it found there. No script of the shipped data meets a function that is not
# built.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(night SEED 12345 FRAMES 1000 INPUT "60: kd D" "960: ku D" ARGS -single_threaded_loading)
scenario_expect_log("The night stirs near ")
scenario_expect_not_in_log("is not built")
scenario_expect_not_in_log("LUA Error")
scenario_world_state(world)
scenario_xml_value(time "${world}" WorldStateComponent time)
scenario_expect_number("the time of day (night between 0.45 and 0.75)" "${time}" GREATER 0.45)
scenario_expect_number("the time of day (night between 0.45 and 0.75)" "${time}" LESS 0.75)
