# The player starts where the tunables put it, under the keys the playback presses, and the quit saves
# it, the world state and the run's statistics.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(start TUNABLES DESIGN_PLAYER_START_POS_X=300 FRAMES 120 INPUT "30: kd D" "60: ku D, kd Space"
    "61: ku Space" "70: mm 200 100, md 200 100 left" "71: mu 200 100 left")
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
