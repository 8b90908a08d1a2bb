# Armed creatures in the running game. The test hills place one a little east of the player's start;
# test copies of the player and the creatures report every hit and death. A wand hunter fires the bolt
# wand it carries at the player; a sentry swings its gun round, paints the player with its laser sight
# and shoots.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The yard without its explosive barrels, which stand where the creatures walk: a blast there would end
# the fight before it starts.
scenario_yard_without_barrels_files(yard_files)
set(files ${yard_files})
scenario_reporting_copy(entities/player.xml player files)
scenario_reporting_copy(entities/animals/wand_hunter.xml hunter files)
scenario_reporting_copy(entities/animals/sentry.xml sentry files)

# The hills with the named creature at x.
function(armed_hills creature x out_file)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/data/creature_weapons_hills.lua hills)
    string(REPLACE "{ { \"wand_hunter\", 330 } }" "{ { \"${creature}\", ${x} } }" hills "${hills}")
    file(WRITE ${WORK_DIR}/copies/${creature}_hills.lua "${hills}")
    set(${out_file} ${WORK_DIR}/copies/${creature}_hills.lua PARENT_SCOPE)
endfunction()

# The wand hunter takes its wand in hand and fires its bolts: the player is hurt by projectiles that the
# hunter is responsible for. F2 keeps a picture of it with the wand in hand as its first bolt lands. The
# hunter stands west of the gantry: the gantry's scene, placed after the hills' set-up, lays its floor
# below the hills there, and a hunter set down over it drops into that hollow, does not see the player at
# its first look and wanders off east.
armed_hills(wand_hunter 270 hills)
scenario_run(wand SEED 4242 FRAMES 2400 ARGS -single_threaded_loading STEER creature_weapons.lua
    FILES ${files} ${hills} data/scripts/biomes/hills.lua)
string(REGEX MATCH "creature placed wand_hunter ([0-9]+)" placed "${SCENARIO_LOG}")
if(NOT placed)
    message(FATAL_ERROR "no wand hunter was placed:\n${SCENARIO_LOG}")
endif()
set(hunter ${CMAKE_MATCH_1})
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_projectile by ${hunter}[^0-9]" bolts "${SCENARIO_LOG}")
list(LENGTH bolts bolt_count)
scenario_expect_number("the wand hunter's bolts that hurt the player" "${bolt_count}" GREATER 0)
scenario_expect_not_in_log("LUA Error")

# The sentry does not move; it turns its gun to the player and shoots once the gun points at them. The
# player walks east past the yard's three target dummies (x 250, 268 and 286: a dummy takes the bolts
# aimed past it, five before it falls) to about x 320, under the gantry by the sentry, where nothing
# stands between them; each hit knocks the player back some 7 pixels, so it is still clear of the last
# dummy by the run's end. F2 keeps a picture of the gun and its beam on the player once the laser sight
# is painted, as the gun swings round for its first shot.
armed_hills(sentry 350 hills)
scenario_run(sentry SEED 4242 FRAMES 2400 ARGS -single_threaded_loading STEER creature_weapons.lua
    FILES ${files} ${hills} data/scripts/biomes/hills.lua)
string(REGEX MATCH "creature placed sentry ([0-9]+)" placed "${SCENARIO_LOG}")
if(NOT placed)
    message(FATAL_ERROR "no sentry was placed:\n${SCENARIO_LOG}")
endif()
set(sentry ${CMAKE_MATCH_1})
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_projectile by ${sentry}[^0-9]" shots "${SCENARIO_LOG}")
list(LENGTH shots shot_count)
scenario_expect_number("the sentry's shots that hurt the player" "${shot_count}" GREATER 0)
scenario_expect_not_in_log("LUA Error")
