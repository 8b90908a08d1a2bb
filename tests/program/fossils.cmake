# Fossils buried in the ruins' rock: the ruins biome's fossil records are scattered over its chunk when
# the chunk is generated, each an image of bones made into cells of fossil bone wherever all of it lies
# on ground. The player starts in the ruins' lower hall, above a fish skeleton under its floor, which the
# screenshot shows; the saved world holds fossil bone in the ruins' chunk and none in the chunks around
# the usual start.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(ruins FRAMES 1200 TUNABLES DESIGN_PLAYER_START_POS_X=1185 DESIGN_PLAYER_START_POS_Y=930
    STEER fossils.lua)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the ruins" "${count}" EQUAL 1)
scenario_saved_cells(ruins_bones fossil_bone 1024 512 1536 1024)
scenario_expect_number("fossil bone cells in the ruins' chunk" "${ruins_bones}" GREATER 100)
scenario_saved_cells(start_bones fossil_bone -600 -400 900 600)
scenario_expect_number("fossil bone cells around the usual start" "${start_bones}" EQUAL 0)
