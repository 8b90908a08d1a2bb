# The shipped world on foot: a new player holds D from the spawn and within ten seconds of game time
# stands at least 400 px to the right, on the ground. The yard's bodies on the way are ground, as a
# player finds them (the yard's barrels are stepped over): the walker hops over whatever
# holds it up as a player would.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The shipped seed and start (x 210); the player falls from there onto the hills, and the steering
# gives up when the walk takes longer than ten seconds.
scenario_run(walk SEED 12345 FRAMES 1800 STEER hills_walk.lua ARGS -single_threaded_loading)
scenario_expect_log("Loading player (new): data/entities/player.xml\n")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the walker's x after its walk from 210" "${x}" GREATER_EQUAL 610)
scenario_xml_value(on_ground "${player}" CharacterDataComponent is_on_ground)
scenario_expect_number("the walker's is_on_ground" "${on_ground}" EQUAL 1)
