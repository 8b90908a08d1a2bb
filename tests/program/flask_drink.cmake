# Drinking from a flask in the running game: the player takes the water flask by the start, crouches and
# sprays it at the ground before its feet (steer/flask_drink.lua) until the water it drank has made it
# wet from within.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The hills' card spot by the start would lay a card among the flasks, which E would take first.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
string(REPLACE "\t\tspawn_card( x, y, w, h )\n" "" hills "${hills}")
string(FIND "${hills}" "\t\tspawn_card(" left)
if(NOT left EQUAL -1)
    message(FATAL_ERROR "the hills script's spawn_card line was not found to leave out")
endif()
file(WRITE ${WORK_DIR}/hills.lua "${hills}")

scenario_run(drink SEED 4242 FRAMES 1800 ARGS -single_threaded_loading STEER flask_drink.lua
    FILES ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
    ${CMAKE_CURRENT_LIST_DIR}/steer/potions_flask.lua data/scripts/scenario/potions_flask.lua)
scenario_expect_log("steer: drank the sprayed water")
