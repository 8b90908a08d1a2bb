# A spear hunter's spear that misses, in the running game. The test hills place a hunter a little east of
# the player's start, in the yard without its barrels and its target dummies (the hunter stands among
# them, and a spear that leaves its hand inside a dummy's hit box ends there at once). The player keeps
# the hunter in sight (one set down in the gantry's hollow loses sight of the start and wanders off), and
# the hunter throws its spears at the player, who walks west while each one flies; one that misses ends in the ground and
# leaves its picture stuck where it struck: F2 keeps a picture of it half a second later, the spear's
# entity gone (steer/spear_hunter.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_yard_without_barrels_files(yard_files)
list(GET yard_files 0 yard_copy)
file(READ ${yard_copy} yard)
scenario_yard_without_props(yard target_dummy)
file(WRITE ${WORK_DIR}/copies/yard_without_barrels_or_dummies.xml "${yard}")
set(files ${WORK_DIR}/copies/yard_without_barrels_or_dummies.xml data/entities/yard.xml)
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/creature_weapons_hills.lua hills)
string(REPLACE "{ { \"wand_hunter\", 330 } }" "{ { \"spear_hunter\", 330 } }" hills "${hills}")
if(NOT hills MATCHES "spear_hunter")
    message(FATAL_ERROR "the hills' creature (the wand hunter at x 330) was not found to replace")
endif()
file(WRITE ${WORK_DIR}/copies/spear_hunter_hills.lua "${hills}")

# World 777: on 4242, since the hall under the shaft is laid, the hunter drives the player back to the
# camp's burning pit, where no throw misses him.
scenario_run(spear SEED 777 FRAMES 3600 ARGS -single_threaded_loading STEER spear_hunter.lua
    FILES ${files} ${WORK_DIR}/copies/spear_hunter_hills.lua data/scripts/biomes/hills.lua)
if(NOT SCENARIO_LOG MATCHES "creature placed spear_hunter")
    message(FATAL_ERROR "no spear hunter was placed:\n${SCENARIO_LOG}")
endif()
if(NOT SCENARIO_LOG MATCHES "steer: a spear stuck in the ground at [0-9.-]+ [0-9.-]+, the player unhurt: true")
    message(FATAL_ERROR "no spear of the hunter's missed the player")
endif()
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("pictures of the stuck spear" "${count}" EQUAL 1)
scenario_expect_not_in_log("LUA Error")
