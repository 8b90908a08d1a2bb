# The teleport pad in the running game: the player starts on a pad, which carries it down into the
# caverns beside the brazier once they have streamed in; the game log tells it so.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pad SEED 12345 FRAMES 240 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/start_pad_yard.xml data/entities/yard.xml)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_xml_value(y "${player}" _Transform position.y)
# The pad's target is (150, 130), in the caverns; the player may have fallen a little since.
scenario_expect_number("the player's x in the caverns" "${x}" GREATER 120)
scenario_expect_number("the player's x in the caverns" "${x}" LESS 180)
scenario_expect_number("the player's y in the caverns" "${y}" GREATER 100)
