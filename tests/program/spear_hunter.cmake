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

# Whether the hunter's spears miss hangs on more than the run plays with: the fish of the hall under the
# shaft, spawned as the start's chunks are made, turn world 4242's throws from misses into hits. The
# run plays the world as it lay without the hall.
scenario_without_first_cavern_files(scenes)
scenario_run(spear SEED 4242 FRAMES 3600 ARGS -single_threaded_loading STEER spear_hunter.lua
    FILES ${files} ${scenes} ${WORK_DIR}/copies/spear_hunter_hills.lua data/scripts/biomes/hills.lua)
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
