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

set(input "30: mm 740 364" "60: md 740 364 left")
# It falls at about frame 100; then the fire stops and the aim moves back, out of the way of the picture.
foreach(frame RANGE 64 200 4)
    math(EXPR up "${frame} + 1")
    if(frame EQUAL 120)
        list(APPEND input "${frame}: kd F2, mu 740 364 left, mm 600 364" "${up}: ku F2")
    else()
        list(APPEND input "${frame}: kd F2" "${up}: ku F2")
    endif()
endforeach()
list(APPEND input "330: kd F2" "331: ku F2")
scenario_run(kill SEED 12345 FRAMES 360 ARGS -single_threaded_loading TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0
    INPUT ${input}
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/grazer_yard.xml data/entities/yard.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/grazer_yard.lua data/scripts/scenario/grazer_yard.lua
          ${CMAKE_CURRENT_LIST_DIR}/data/grazer_count.lua data/scripts/scenario/grazer_count.lua
          ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/start_items.xml data/entities/start_items.xml)
string(REGEX MATCHALL "scenario grazers [0-9]+" counts "${SCENARIO_LOG}")
list(GET counts 0 first)
list(GET counts -1 last)
if(NOT first STREQUAL "scenario grazers 1" OR NOT last STREQUAL "scenario grazers 0")
    message(FATAL_ERROR "the grazer did not die: ${counts}")
endif()
scenario_expect_not_in_log("Error loading ragdoll" "made no parts")
# Its parts are meat, and lie in the saved world where it fell.
scenario_saved_cells(meat meat 200 -160 340 -60)
message(STATUS "grazer death: ${meat} meat cells where the grazer fell")
scenario_expect_number("the grazer's remains" "${meat}" GREATER 0)
