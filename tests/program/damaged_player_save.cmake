# A player file cut short on disk: the next start keeps it aside, starts with a new living player that
# the quit saves, and never writes over the kept copy. A normal start and quit log no failed delete,
# and the configuration the first start writes is not migrated at the second.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(player FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("DeleteFileImp")
set(file ${SCENARIO_DIR}/save00/player.vadiriruv)
file(SIZE ${file} whole)
math(EXPR half "${whole} / 2")
execute_process(COMMAND truncate -s ${half} ${file} RESULT_VARIABLE rc)
if(NOT rc EQUAL 0)
    message(FATAL_ERROR "could not cut the player file")
endif()

scenario_run(player AGAIN FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_log(
    "??SAV/player.vadiriruv could not be deciphered or read whole - moved aside as ??SAV/player.vadiriruv.damaged "
    "Loading player (new): data/entities/player.xml\n" "player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Migrating" "DeleteFileImp")
file(SIZE ${file}.damaged kept)
scenario_expect_number("the kept copy's size" "${kept}" EQUAL ${half})
file(SIZE ${file} saved)
scenario_expect_number("the new player's file size" "${saved}" GREATER ${half})

# The third start continues the new player and leaves the kept copy alone.
scenario_run(player AGAIN FRAMES 90 ARGS -single_threaded_loading)
scenario_expect_log("Loading player: ??SAV/player\n")
scenario_expect_not_in_log("moved aside")
file(SIZE ${file}.damaged kept)
scenario_expect_number("the kept copy's size after another start" "${kept}" EQUAL ${half})
