# The relic in the running game. The player picks up the relic lying beside the start, takes it in hand
# and walks east to its pedestal, where E lays it down in the socket: the relic's script runs once, the
# run is won and the store's local layer keeps the achievement in the statistics folder.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(relic SEED 12345 FRAMES 1800 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=228
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/relic_hills.lua data/scripts/biomes/hills.lua STEER ending_relic.lua)
scenario_expect_not_in_log("Lua error" "LUA Error" "Couldn't load entity" "is not built")
scenario_expect_log("Store - Received stats and achievements from the store" "LUA: relic: laid down at ")
string(REGEX MATCHALL "LUA: relic: laid down" uses "${SCENARIO_LOG}")
list(LENGTH uses count)
scenario_expect_number("times the relic was laid down" "${count}" EQUAL 1)
scenario_save_xml(store plain save_stats/achievements.xml)
scenario_xml_value(unlocked "${store}" StoreAchievements unlocked)
if(NOT unlocked STREQUAL "BEAT_THE_GAME")
    message(FATAL_ERROR "the store holds '${unlocked}', not BEAT_THE_GAME")
endif()
# The relic left the hand for the pedestal's socket, and the run remembers that it was laid down.
scenario_player(player)
if(player MATCHES "name=\"relic\"")
    message(FATAL_ERROR "the saved player still carries the relic")
endif()
scenario_world_state(world)
expect_in("${world}" "ending_relic_home" "the saved world state's run flags")
