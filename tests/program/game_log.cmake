# The game log through the real program: the player's script prints a line and an important message
# while the playback moves the mouse over the screen, clicks, turns the wheel and pauses; the game
# runs on and quits cleanly, and every game function the script calls is built.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "</Entity>"
    "  <LuaComponent script_source_file=\"data/scripts/game_log_print.lua\" execute_times=\"1\" />\n</Entity>"
    player "${player}")
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${WORK_DIR}/player_with_print.xml "${player}")

scenario_run(log FRAMES 1500
    FILES ${WORK_DIR}/player_with_print.xml data/entities/player.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/game_log_print.lua data/scripts/game_log_print.lua
    TUNABLES DEBUG_SHOW_MOUSE_MATERIAL=1 STEER game_log.lua)
scenario_expect_log("LUA: game log script ran\t\n")
scenario_expect_not_in_log("is not built" "GamePrint")

# The player's own game log has announced the biome it starts in, and the save remembers it.
scenario_player(player)
string(REGEX MATCH "<mVisitiedBiomes>[ \n]*<string>[ \n]*hills[ \n]*</string>" visited "${player}")
if(NOT visited)
    message(FATAL_ERROR "the saved player has not visited the hills it starts in:\n${player}")
endif()
