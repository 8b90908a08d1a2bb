# Every crate and flask of the practice yard's shelf is there a second after the start, in the default
# world as in others. In 777 the blasting crate and the flasks of oil, invisiblium and the lively
# concoction, which stand over the chunk east of x 512, were gone by frame 11: made before that chunk
# existed, their bodies had no cells in the grid, and the clean-up of buried bodies took them for
# buried. A copy of the player reports what stands on the shelf at frame 60.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_player_files(files shelf_report)

foreach(seed 777 8210 505)
    scenario_run(yard_shelf_${seed} SEED ${seed} FRAMES 75 FILES ${files} ARGS -single_threaded_loading)
    scenario_expect_not_in_log("Lua error")
    string(REGEX MATCHALL "shelf crate [0-9]+ at [-0-9]+ [-0-9]+" crates "${SCENARIO_LOG}")
    string(REGEX MATCHALL "shelf flask [0-9]+ at [-0-9]+ [-0-9]+" flasks "${SCENARIO_LOG}")
    list(LENGTH crates crate_count)
    list(LENGTH flasks flask_count)
    # Two practice crates and the blasting crate; the flasks of acid, oil, teleportatium, invisiblium
    # and the lively concoction.
    scenario_expect_number("world ${seed}: crates on the shelf (${crates})" "${crate_count}" EQUAL 3)
    scenario_expect_number("world ${seed}: flasks on the shelf (${flasks})" "${flask_count}" EQUAL 5)
endforeach()
