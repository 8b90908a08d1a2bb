# The teleport wand in the running game: the player carries it in place of the bomb wand, takes it with one
# turn of the wheel and fires one teleport bolt up and to the right, over the dummies; where the bolt ends, high
# in the air, the player is set down, falls and lands far east of where it stood, and the quit saves it
# there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "data/entities/items/wand_bomb.xml" "data/entities/items/wand_teleport.xml" player "${player}")
file(WRITE ${WORK_DIR}/player.xml "${player}")

# Without a shot the player stays near its start.
scenario_run(stay SEED 4242 FRAMES 200 ARGS -single_threaded_loading FILES ${WORK_DIR}/player.xml
    data/entities/player.xml)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the saved player's x without a shot" "${x}" LESS 260)

scenario_run(jump SEED 4242 ARGS -single_threaded_loading STEER teleport_shot.lua
    FILES ${WORK_DIR}/player.xml data/entities/player.xml)
scenario_expect_not_in_log("Lua error")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
message(STATUS "teleport: the player saved at x ${x}")
scenario_expect_number("the saved player's x after the teleport" "${x}" GREATER 330)
