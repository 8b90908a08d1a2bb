# The player starts where the tunables put it and walks east from there under the keys the steering
# presses once it stands, and the quit saves it, the world state and the run's statistics.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(start TUNABLES DESIGN_PLAYER_START_POS_X=300 FRAMES 1800 STEER player_start.lua)
scenario_expect_log("Loading player (new): data/entities/player.xml\n" "player saved to: ??SAV/player.vadiriruv\n")
scenario_player(player)
scenario_xml_value(x "${player}" _Transform position.x)
scenario_expect_number("the saved player's x" "${x}" GREATER 299)
scenario_world_state(state)
scenario_xml_value(initialized "${state}" WorldStateComponent is_initialized)
scenario_expect_number("the saved world state's is_initialized" "${initialized}" EQUAL 1)
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
# The tunables are read from their files at the start and again for the world the start loads.
string(FIND "${SCENARIO_LOG}" "Loading 1 : " world_made)
string(SUBSTRING "${SCENARIO_LOG}" 0 ${world_made} before_world)
string(REGEX MATCHALL "Loading MagicNumbers \\(data/magic_numbers.xml\\)\n" reads "${before_world}")
list(LENGTH reads read_count)
scenario_expect_number("the tunables' reads before the world is made" "${read_count}" EQUAL 2)
