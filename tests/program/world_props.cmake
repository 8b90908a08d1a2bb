# The hills' scripted props in the running game, east of the yard. The player starts by the sacrifice
# stone, picks it up, takes it in hand, walks to the altar and throws the stone level into it: the altar
# takes it with green sparks and thanks. Then it walks on east onto the pressure plate, which opens the
# brick gate beyond it, and through the tripwire, which drops rocks half a second later
# (tests/program/steer/altar_and_plate.lua).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(props SEED 12345 FRAMES 3600 ARGS -single_threaded_loading TUNABLES DESIGN_PLAYER_START_POS_X=560
    STEER altar_and_plate.lua)
scenario_expect_not_in_log("Lua error" "Couldn't load entity")
scenario_expect_log("LUA: altar: the spirits took the gift"
    "LUA: pressure plate: gate opened" "LUA: tripwire: pulled" "LUA: tripwire: rocks dropped")

# The game log announced the hills the player starts in once; the save remembers it, so the continued
# game announces nothing: the list still holds the hills alone.
function(expect_visited_hills_once what)
    scenario_player(player)
    string(REGEX MATCHALL "<string>[ \n]*[^<]*</string>" visited "${player}")
    list(LENGTH visited count)
    expect_in("${visited}" "hills" "${what}")
    scenario_expect_number("biomes the ${what} has visited" "${count}" EQUAL 1)
endfunction()
expect_visited_hills_once("saved player")
# The session's statistics list the start biome among the places visited.
file(GLOB sessions ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
list(LENGTH sessions session_count)
scenario_expect_number("session statistics files" "${session_count}" EQUAL 1)
file(READ ${sessions} session)
expect_in("${session}" "<E key=\"hills\" value=\"1\"" "the session's biomes")
scenario_xml_value(places "${session}" stats places_visited)
scenario_expect_number("the session's places visited" "${places}" EQUAL 1)

scenario_run(props AGAIN FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_not_in_log("Lua error" "LUA: pressure plate: gate opened")
expect_visited_hills_once("player of the continued game")
