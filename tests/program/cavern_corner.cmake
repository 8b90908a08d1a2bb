# A newcomer who drops into the caverns' first pool below the start and swims on east into its far
# corner, under the rock over its water, holds W there for ten seconds and keeps its breath, then gets
# out onto dry ground (tests/program/steer/cavern_corner.lua). World 1974130368, where rock in that
# corner lay right on the water and W held the player under it until it drowned: its generated caverns
# as they lie under the shaft's foot, without the hall the shipped data lays there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_without_first_cavern_files(caves)
scenario_run(corner SEED 1974130368 FRAMES 6000 STEER cavern_corner.lua FILES ${caves})
scenario_expect_log("steer: in the corner at " "steer: still breathing at " "steer: out of the pool at ")
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
