# The end of a run in the running game. A player whose start is a pool of lava burns there and dies:
# the run ends once, the dead player's wand is kept as a bones file, and the game-over screen shows its
# title and the next button; at the quit the run's saves are cleared, so the next start is a new game.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_lava_pool_files(lava_files)

# The burning takes a while as the hill's soil sliding into the pool covers the lava or not (the damage
# run's lava pool, damage.cmake): the run lasts until the player has died (steer/lava_death.lua).
scenario_run(lava SEED 12345 ARGS -single_threaded_loading STEER lava_death.lua FILES ${lava_files})
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
file(GLOB bones ${SCENARIO_DIR}/save00/persistent/bones/item*.xml)
list(LENGTH bones bones_count)
scenario_expect_number("bones files of the dead player's wands" "${bones_count}" EQUAL 1)
file(READ ${bones} bones_xml)
expect_in("${bones_xml}" "AbilityComponent" "the bones file")
foreach(save player.vadiriruv world_state.vadiriruv)
    if(EXISTS ${SCENARIO_DIR}/save00/${save})
        message(FATAL_ERROR "the ended run's ${save} was kept")
    endif()
endforeach()

# The next start in the same folder is a new game.
scenario_run(lava AGAIN FRAMES 30 ARGS -single_threaded_loading)
scenario_expect_log("Loading player (new): data/entities/player.xml\n")

# A daily run (its world seeded by the day, its player with starting items drawn) ends alike and is recorded: its line in the daily table
# ("seed;name;death y;play time;killed by") and a copy of the session's statistics, which count the
# death and what caused it.
# The day's world is not the seeded one: its ground at the start may lie anywhere, so its lava stands as
# a tall column over the start, from the sky down into the ground.
set(column_png ${WORK_DIR}/scenario_lava_column.png)
execute_process(COMMAND ${SCENARIO_TOOL} png ${column_png} 40 320 ff3c10 RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not draw the lava column")
endif()
file(READ ${WORK_DIR}/lava_scenes.xml scenes)
string(REPLACE "pos_y=\"-124\" material_filename=\"data/biome_impl/pixel_scenes/scenario_lava.png\""
    "pos_y=\"-300\" material_filename=\"data/biome_impl/pixel_scenes/scenario_lava.png\"" column_scenes "${scenes}")
file(WRITE ${WORK_DIR}/lava_column_scenes.xml "${column_scenes}")
scenario_run(daily SEED 12345 FRAMES 420 ARGS -single_threaded_loading -daily_run scenario
    FILES ${WORK_DIR}/lava_column_scenes.xml data/biome/_pixel_scenes.xml
          ${column_png} data/biome_impl/pixel_scenes/scenario_lava.png)
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
# A daily run's player draws its starting items (DESIGN_DAILY_RANDOM_STARTING_ITEMS is on in the data).
scenario_expect_log("Loading player (new): data/entities/player_rng_items.xml\n")
set(daily_dir ${SCENARIO_DIR}/save_stats/daily)
expect_file(${daily_dir}/daily_runs.csv)
file(READ ${daily_dir}/daily_runs.csv table)
if(NOT table MATCHES "^[0-9]+;scenario;-?[0-9.]+;[0-9.]+;[^;\n]+\n$")
    message(FATAL_ERROR "the daily table does not hold the run's one line: '${table}'")
endif()
file(GLOB daily_stats ${daily_dir}/*-scenario/*_stats.xml)
list(LENGTH daily_stats daily_stats_count)
scenario_expect_number("statistics files copied for the daily run" "${daily_stats_count}" EQUAL 1)
file(READ ${daily_stats} stats_xml)
expect_in("${stats_xml}" "dead=\"1\"" "the daily run's statistics")
if(NOT stats_xml MATCHES "killed_by=\"[^\"]+\"")
    message(FATAL_ERROR "the daily run's statistics name no killer:\n${stats_xml}")
endif()
