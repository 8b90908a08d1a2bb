# A newcomer who drops into the first pool of the caverns west of the hall under the shaft swims into its
# corner under the rock over its water, holds W there for ten seconds and keeps its breath, then gets
# out onto dry ground (tests/program/steer/cavern_corner.lua). World 24680, whose pool there has rock
# over its western corner. 1974130368, where rock in such a corner once lay right on the water and W
# held the player under it until it drowned, has no pool to meet now that the hall covers the caverns
# under the foot: rock closes the hall's east opening, and the way west ends at a wall far beyond it
# without coming over water.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(corner SEED 24680 FRAMES 6000 STEER cavern_corner.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/cavern_pool_way.lua data/scripts/scenario/cavern_pool_way.lua)
scenario_expect_log("steer: in the corner at " "steer: still breathing at " "steer: out of the pool at ")
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
