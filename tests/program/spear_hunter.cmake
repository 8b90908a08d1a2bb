# A spear hunter's spear that misses, in the running game. The test hills place a hunter a little east of
# the player's start; once it stands, a spear of the shipped file leaves its hand (the game's own launch,
# the hunter its thrower) for the ground some 20 pixels before it, where no one stands. The spear ends in
# the ground and leaves its picture stuck where it struck: F2 keeps a picture of the ground before the
# throw and one a second after the strike, the spear's entity long gone (steer/spear_hunter.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The yard without its explosive barrels, which stand where the spears land.
scenario_yard_without_barrels_files(files)
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/creature_weapons_hills.lua hills)
string(REPLACE "{ { \"wand_hunter\", 330 } }" "{ { \"spear_hunter\", 330 } }" hills "${hills}")
if(NOT hills MATCHES "spear_hunter")
    message(FATAL_ERROR "the hills' creature (the wand hunter at x 330) was not found to replace")
endif()
file(WRITE ${WORK_DIR}/copies/spear_hunter_hills.lua "${hills}")

scenario_run(spear SEED 4242 FRAMES 3000 ARGS -single_threaded_loading STEER spear_hunter.lua
    FILES ${files} ${WORK_DIR}/copies/spear_hunter_hills.lua data/scripts/biomes/hills.lua)
if(NOT SCENARIO_LOG MATCHES "creature placed spear_hunter")
    message(FATAL_ERROR "no spear hunter was placed:\n${SCENARIO_LOG}")
endif()
if(NOT SCENARIO_LOG MATCHES "steer: a spear stuck in the ground at ([0-9.-]+) ([0-9.-]+)")
    message(FATAL_ERROR "no spear of the hunter's missed the player")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures before the throw and of the stuck spear" "${count}" EQUAL 2)
scenario_expect_not_in_log("LUA Error")
