# The teleport pad in the running game: the player starts on a pad, which carries it down into the
# shaft's well over the caverns once they have streamed in, where it lands in the open and keeps its
# breath (the caverns beside the well are each world's own: a fixed place among them lay inside rock on
# some worlds, where the player suffocated).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(pad SEED 12345 FRAMES 300 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/start_pad_yard.xml data/entities/yard.xml)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_xml_value(y "${player}" _Transform position.y)
# The pad's target is (26, 10), in the shaft's well above its foot; the player drops from there onto the
# well's last ledge (top 30) or on into the cave below it.
scenario_expect_number("the player's x at the shaft's foot" "${x}" GREATER 10)
scenario_expect_number("the player's x at the shaft's foot" "${x}" LESS 45)
scenario_expect_number("the player's y below the hills' ground" "${y}" GREATER 10)
scenario_xml_value(air "${player}" DamageModelComponent air_in_lungs)
scenario_xml_value(lungs "${player}" DamageModelComponent air_in_lungs_max)
scenario_expect_number("the air in the player's lungs" "${air}" EQUAL ${lungs})
