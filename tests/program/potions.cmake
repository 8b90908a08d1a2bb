# Flasks in the running game. Four flasks lie west of the start; the player walks to them, hopping at the
# crate by the start, on which the water flask may lie, and E, pressed until it is carried, picks up the
# water flask; a turn of the wheel brings it to the hand, and the right button held for 60 frames sprays exactly 60
# cells of water: the saved flask holds 940 of its 1000. A second run then throws the flask
# with a left click: it leaves the hand, flies as a glass body lit in its water's colour (two pictures
# of the flight), bursts where it lands and is gone from the saved player (steer/potions_*.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The flasks by the start are what this scenario is about: the hills' card spot there would lay a card
# among them, which E would take first (which card, and where, is the deck's to say).
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
string(REPLACE "\t\tspawn_card( x, y, w, h )\n" "" hills "${hills}")
string(FIND "${hills}" "\t\tspawn_card(" left)
if(NOT left EQUAL -1)
    message(FATAL_ERROR "the hills script's spawn_card line was not found to leave out")
endif()
file(WRITE ${WORK_DIR}/hills.lua "${hills}")
set(no_card_spot FILES ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
    ${CMAKE_CURRENT_LIST_DIR}/steer/potions_flask.lua data/scripts/scenario/potions_flask.lua)

scenario_run(spray SEED 4242 FRAMES 1800 ARGS -single_threaded_loading ${no_card_spot} STEER potions_spray.lua)
scenario_player(player)
string(FIND "${player}" "name=\"inventory_quick\"" quick_at)
string(SUBSTRING "${player}" ${quick_at} -1 from_quick)
string(REGEX MATCH "<Material count=\"([0-9.]+)\" material=\"water\"" found "${from_quick}")
scenario_expect_number("water left in the held flask" "${CMAKE_MATCH_1}" EQUAL 940)
expect_in("${player}" "<PotionComponent _enabled=\"1\"" "the flask in the hand")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("pictures of the jet" "${shot_count}" EQUAL 1)

scenario_run(throw SEED 4242 FRAMES 1800 ARGS -single_threaded_loading ${no_card_spot} STEER potions_throw.lua)
# Pictures of the flask in flight, its glass lit in the blue of its water.
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("pictures of the thrown flask" "${shot_count}" EQUAL 2)
scenario_player(player)
expect_not_in("${player}" "material=\"water\"" "the saved player after the throw")
expect_not_in("${player}" "PotionComponent" "the saved player after the throw")
