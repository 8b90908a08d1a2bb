# A newcomer who walks east through the caverns below the start drops into the first pool there, under
# rock that overhangs its water, and keeps its breath however long it pushes on under that rock; then it
# swims back and flies out onto dry ground (tests/program/steer/cavern_pool.lua). World 1668946456, where
# the pool's water reached the rock and drowned the player in seconds: its generated caverns as they lie
# under the shaft's foot, without the hall the shipped data lays there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_without_first_cavern_files(caves)
scenario_run(pool SEED 1668946456 FRAMES 5400 STEER cavern_pool.lua FILES ${caves})
scenario_expect_log("steer: over the pool at " "steer: in the pool at " "steer: out of the pool at ")
scenario_player(player)
scenario_xml_value(py "${player}" _Transform position.y)
scenario_expect_number("the player's depth in the caverns" "${py}" GREATER 30)
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
