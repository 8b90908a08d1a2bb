# A newcomer who goes west out of the hall under the shaft drops into the first pool of the caverns
# there, under rock that overhangs its water, and keeps its breath however long it pushes on under that
# rock; then it swims back and gets out onto dry ground (tests/program/steer/cavern_pool.lua). World
# 24680, west of whose hall a newcomer walks out and falls into a pool with rock over most of its western
# half. 1668946456, whose first pool once reached the rock and drowned the player in seconds, has none
# to meet now that the hall covers the caverns under the foot: rock closes the hall's east opening, and
# the way west runs on down through the caves for hundreds of pixels without coming over water.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pool SEED 24680 FRAMES 5400 STEER cavern_pool.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/cavern_pool_way.lua data/scripts/scenario/cavern_pool_way.lua)
scenario_expect_log("steer: over the pool at " "steer: in the pool at " "steer: out of the pool at ")
scenario_player(player)
scenario_xml_value(py "${player}" _Transform position.y)
scenario_expect_number("the player's depth in the caverns" "${py}" GREATER 30)
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
