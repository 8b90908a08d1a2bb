# The shipped world on foot: a new player holds D for ten seconds of game time from the spawn and
# ends up at least 400 px to the right, on the ground. The yard's bodies on the way (the crate by the
# start, the torch stand, the dummies, the target board, the barrels) are ground, as a player finds
# them: the walker hops over them as a player would, a quarter of a second of W every second, the last
# hop two seconds before the end so that it stands on the ground again.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The shipped seed and start (x 210); the player falls from there onto the hills.
set(input "60: kd D")
scenario_hops(input 80 560 60 15)
list(APPEND input "660: ku D")
scenario_run(walk SEED 12345 FRAMES 700 INPUT ${input} ARGS -single_threaded_loading)
scenario_expect_log("Loading player (new): data/entities/player.xml\n")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the walker's x after ten seconds of D from 210" "${x}" GREATER_EQUAL 610)
scenario_xml_value(on_ground "${player}" CharacterDataComponent is_on_ground)
scenario_expect_number("the walker's is_on_ground" "${on_ground}" EQUAL 1)
