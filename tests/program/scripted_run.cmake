# The game in a small folder: it opens its window, runs until the playback presses Escape (which quits
# with ESC_QUITS_GAME) and exits 0. The same tunables are then read from the packed archive after
# their disk copy is removed.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(game NO_DATA SEED 777 FRAMES 40)
scenario_expect_log("Doing playback scenario_input.txt\n" "World seed: 777\n")
scenario_expect_not_in_log("useed: ")
file(READ ${SCENARIO_DIR}/save_shared/config.xml user)
expect_in("${user}" "playback_file=\"\"" "a playback run leaves the user's playback settings")

# Packed: the tunables come from data/data.wak once their disk copy is gone.
run_program(${SCENARIO_DIR} out -always_store_userdata_in_workdir -selkor_pak)
expect_file(${SCENARIO_DIR}/data/data.wak)
file(REMOVE ${SCENARIO_DIR}/data/magic_numbers.xml ${SCENARIO_DIR}/save00/magic_numbers.vadiriruv)
scenario_run(game AGAIN FRAMES 40)
scenario_expect_log("World seed: 777\n")
scenario_expect_not_in_log("PAK" "data.wak")

# A daily run plays the world of the day: its seed is the date, over the tunable's.
string(TIMESTAMP today "%Y%m%d")
file(REMOVE_RECURSE ${SCENARIO_DIR}/save00/world)
scenario_run(game AGAIN FRAMES 40 ARGS -daily_run)
scenario_expect_log("World seed: ${today}\n")

# "-magic_numbers" names the first tunables file, which is also where they are saved back.
file(WRITE ${SCENARIO_DIR}/mine.xml "<MagicNumbers ESC_QUITS_GAME=\"1\" >\n</MagicNumbers>\n")
scenario_run(game AGAIN FRAMES 40 ARGS -magic_numbers mine.xml)
scenario_expect_log("Loading MagicNumbers (mine.xml)\n")
scenario_expect_not_in_log("Loading MagicNumbers (??SAV/magic_numbers.vadiriruv)")
file(READ ${SCENARIO_DIR}/mine.xml mine)
expect_in("${mine}" "WORLD_SEED=\"777\"" "-magic_numbers saved back")

# "-biome-map" builds the world from the named map in place of the tunable's.
scenario_run(game AGAIN FRAMES 40 ARGS -biome-map maps/no_such_map.png)
scenario_expect_log("non existing biome map: maps/no_such_map.png\n")
