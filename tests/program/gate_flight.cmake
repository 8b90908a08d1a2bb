# World 777 from its start: the walker hops east to the brick gate beyond the altar, too high to hop,
# where it stands pushing against the wall (x 654), and flies over it with W held while still holding
# D, as a player does: rising along a wall it pushes against is not a ceiling. Two seconds of flight
# take it past the gate.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(gate_flight SEED 777 FRAMES 3000 STEER gate_flight.lua ARGS -single_threaded_loading)
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the flyer's x past the gate" "${x}" GREATER_EQUAL 700)
