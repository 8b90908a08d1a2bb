# The game in a small folder: it opens its window, runs until a playback file presses Escape (which
# quits with ESC_QUITS_GAME) and exits 0. The same tunables are then read from the
# packed archive after their disk copy is removed.
include(${CMAKE_CURRENT_LIST_DIR}/run_program.cmake)
set(dir ${WORK_DIR}/game)
fresh_folder(${dir})
file(WRITE ${dir}/data/magic_numbers.xml "<MagicNumbers ESC_QUITS_GAME=\"1\" WORLD_SEED=\"777\" >\n</MagicNumbers>\n")
file(WRITE ${dir}/quit.txt "0, 16 ms : randomseed 4242\n40, 16 ms : kd 41 27\n")

run_program(${dir} out -always_store_userdata_in_workdir -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "Doing playback quit.txt\n" "log")
expect_in("${log}" "World seed: 777\n" "log")
expect_not_in("${log}" "useed: " "log")
file(READ ${dir}/save_shared/config.xml user)
expect_in("${user}" "playback_file=\"\"" "a playback run leaves the user's playback settings")

# Packed: the tunables come from data/data.wak once their disk copy is gone.
run_program(${dir} out -always_store_userdata_in_workdir -selkor_pak)
expect_file(${dir}/data/data.wak)
file(REMOVE ${dir}/data/magic_numbers.xml ${dir}/save00/magic_numbers.vadiriruv)
file(REMOVE ${dir}/logger.txt)
run_program(${dir} out -always_store_userdata_in_workdir -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "World seed: 777\n" "packed run")
expect_not_in("${log}" "PAK" "packed run")
expect_not_in("${log}" "data.wak" "packed run")

# A daily run plays the world of the day: its seed is the date, over the tunable's.
string(TIMESTAMP today "%Y%m%d")
file(REMOVE ${dir}/logger.txt)
file(REMOVE_RECURSE ${dir}/save00/world)
run_program(${dir} out -always_store_userdata_in_workdir -daily_run -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "World seed: ${today}\n" "daily run")

# "-magic_numbers" names the first tunables file, which is also where they are saved back.
file(REMOVE ${dir}/logger.txt)
file(WRITE ${dir}/mine.xml "<MagicNumbers ESC_QUITS_GAME=\"1\" >\n</MagicNumbers>\n")
run_program(${dir} out -always_store_userdata_in_workdir -magic_numbers mine.xml -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "Loading MagicNumbers (mine.xml)\n" "-magic_numbers")
expect_not_in("${log}" "Loading MagicNumbers (??SAV/magic_numbers.vadiriruv)" "-magic_numbers")
file(READ ${dir}/mine.xml mine)
expect_in("${mine}" "WORLD_SEED=\"777\"" "-magic_numbers saved back")

# "-biome-map" builds the world from the named map in place of the tunable's.
file(REMOVE ${dir}/logger.txt)
run_program(${dir} out -always_store_userdata_in_workdir -biome-map maps/no_such_map.png -play quit.txt)
file(READ ${dir}/logger.txt log)
expect_in("${log}" "non existing biome map: maps/no_such_map.png\n" "-biome-map")
