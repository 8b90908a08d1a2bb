# "-daily_run" over what the folder holds. Over a saved normal game it keeps that game: the game goes on
# in its own world, is recorded as no daily run, and the log at the bottom of the screen says how to start
# the day's world (the pause menu's daily run, which asks and replaces the saved game). A daily run
# continued on its day stays the daily run and is recorded as one.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(normal SEED 12345 FRAMES 120 ARGS -single_threaded_loading)
scenario_run(normal AGAIN FRAMES 120 ARGS -single_threaded_loading -daily_run)
scenario_expect_log("World seed: 12345\n" "Loading player: ??SAV/player\n"
    "-daily_run: the saved game (world 12345) continues; the day's world ")
scenario_expect_not_in_log("CopyFile failed")
expect_no_file(${SCENARIO_DIR}/save_stats/daily)

string(TIMESTAMP today "%Y%m%d")
scenario_run(daily SEED 12345 FRAMES 120 ARGS -single_threaded_loading -daily_run)
scenario_expect_log("World seed: ${today}\n")
# The day's kit, drawn as the player is made and set for the world it was loaded in, is carried: no
# part of a carried item that only the world has is on in the save.
scenario_player(player)
string(FIND "${player}" "<Entity name=\"inventory_quick\"" quick)
string(SUBSTRING "${player}" ${quick} -1 carried)
if(quick LESS 0 OR carried MATCHES "_enabled=\"1\" _tags=\"enabled_in_world\"")
    message(FATAL_ERROR "the daily run's starting kit is not carried as items:\n${carried}")
endif()
scenario_run(daily AGAIN FRAMES 120 ARGS -single_threaded_loading -daily_run)
scenario_expect_log("World seed: ${today}\n" "Loading player: ??SAV/player\n")
scenario_expect_not_in_log("-daily_run: the saved game")
file(GLOB runs ${SCENARIO_DIR}/save_stats/daily/${today}-unknown/*_stats.xml)
list(LENGTH runs run_count)
scenario_expect_number("statistics files of the continued daily run" "${run_count}" GREATER_EQUAL 1)
