# A grazer killed by bolts in the running game, on the shipped data: the yard puts a shipped grazer east
# of the start and the player holds the fire button on it with the starting wand. Hit, the grazer's
# sprite flashes white for three frames; killed, it falls apart into the parts of its ragdoll (cut from
# its own picture by make_creature_ragdolls): meat bodies that tumble down the slope, and it bleeds.
# Screenshots (F2) every few frames while the bolts land show both.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The hills' own moths and grazers stay away, and so do the start's loose items (a flask can break),
# so that the one grazer is the one creature in the line of fire.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
foreach(line spawn_moths spawn_animals)
    string(REPLACE "\t\t${line}( x, y, w, h )\n" "" hills "${hills}")
    string(FIND "${hills}" "\t\t${line}(" left)
    if(NOT left EQUAL -1)
        message(FATAL_ERROR "the hills script's ${line} line was not found to leave out")
    endif()
endforeach()
file(WRITE ${WORK_DIR}/hills.lua "${hills}")
file(WRITE ${WORK_DIR}/start_items.xml "<Entity name=\"start_items\" />\n")

# A copy of the grazer reports its death and the frame of it.
set(grazer_files)
scenario_reporting_copy(entities/animals/grazer.xml grazer grazer_files)

# The fire is held on the grazer with a screenshot every four frames while the bolts land; two frames
# after it has died the fire stops and the aim moves back, out of the way of the pictures, which go on
# while its parts tumble down: bolts fired on into the fallen parts can leave nothing of them in the
# saved world.
set(files ${CMAKE_CURRENT_LIST_DIR}/data/grazer_yard.xml data/entities/yard.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/grazer_yard.lua data/scripts/scenario/grazer_yard.lua
          ${CMAKE_CURRENT_LIST_DIR}/data/grazer_count.lua data/scripts/scenario/grazer_count.lua
          ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/start_items.xml data/entities/start_items.xml ${grazer_files})
scenario_run(kill SEED 12345 FRAMES 1800 ARGS -single_threaded_loading TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0
    STEER grazer_death.lua FILES ${files})
scenario_expect_log("grazer death")
string(REGEX MATCHALL "scenario grazers [0-9]+" counts "${SCENARIO_LOG}")
list(GET counts 0 first)
list(GET counts -1 last)
if(NOT first STREQUAL "scenario grazers 1" OR NOT last STREQUAL "scenario grazers 0")
    message(FATAL_ERROR "the grazer did not die: ${counts}")
endif()
scenario_expect_not_in_log("Error loading ragdoll" "made no parts")
# Its parts are bodies of meat, and lie in the saved world where it fell. (The chunk files keep saved
# bodies apart from the loose cells: a loose meat cell there is a crumb at most.)
# Where it fell is where the steering last saw it alive; the world's draws decide how far it came.
if(NOT SCENARIO_LOG MATCHES "steer: the grazer died, fallen at (-?[0-9]+) (-?[0-9]+)")
    message(FATAL_ERROR "the steering logged no place where the grazer fell")
endif()
math(EXPR x0 "${CMAKE_MATCH_1} - 70")
math(EXPR x1 "${CMAKE_MATCH_1} + 70")
math(EXPR y0 "${CMAKE_MATCH_2} - 50")
math(EXPR y1 "${CMAKE_MATCH_2} + 50")
scenario_saved_cells(meat meat ${x0} ${y0} ${x1} ${y1} BODIES)
message(STATUS "grazer death: ${meat} cells of meat bodies where the grazer fell")
scenario_expect_number("the grazer's remains" "${meat}" GREATER 0)
