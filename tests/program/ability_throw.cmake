# A flask thrown with the throw key goes through its ability's throw. The player takes the water flask by
# the start as the flask runs do (steer/potions_flask.lua), aims level to the west and clicks once: the
# flask's ability throws the flask itself along the aim at the ability's speed, 160 pixels a second (the
# hand's own throw, which the flask no longer takes, sends things at 180), and the flask bursts where it
# lands (steer/potions_throw_ability.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# As in the flask runs: the hills' card spot by the start would lay a card among the flasks.
file(READ ${DATA_DIR}/scripts/biomes/hills.lua hills)
string(REPLACE "\t\tspawn_card( x, y, w, h )\n" "" hills "${hills}")
string(FIND "${hills}" "\t\tspawn_card(" left)
if(NOT left EQUAL -1)
    message(FATAL_ERROR "the hills script's spawn_card line was not found to leave out")
endif()
file(WRITE ${WORK_DIR}/hills.lua "${hills}")

scenario_run(throw SEED 4242 FRAMES 1800 ARGS -single_threaded_loading
    FILES ${WORK_DIR}/hills.lua data/scripts/biomes/hills.lua
    ${CMAKE_CURRENT_LIST_DIR}/steer/potions_flask.lua data/scripts/scenario/potions_flask.lua
    STEER potions_throw_ability.lua)
scenario_expect_not_in_log("LUA Error" "Lua error")
set(number "-?[0-9]+\\.[0-9]+")
if(NOT SCENARIO_LOG MATCHES "steer: the flask flew (${number}) pixels a second west")
    message(FATAL_ERROR "the steering logged no flight of the flask")
endif()
scenario_expect_number("the thrown flask's speed to the west" "${CMAKE_MATCH_1}" GREATER 145)
scenario_expect_number("the thrown flask's speed to the west" "${CMAKE_MATCH_1}" LESS 170)
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots shot_count)
scenario_expect_number("pictures of the thrown flask" "${shot_count}" EQUAL 1)
scenario_player(player)
expect_not_in("${player}" "PotionComponent" "the saved player after the throw")
