# A new player's first world plays its wake-up intro, and the practice yard's shelf does not burn when
# the controls come nor a few seconds later, its blasting crate still there (tests/program/steer/
# yard_shelf_fire.lua). A player saw the shelf alight at the controls on 1974130368 and burning on
# 1128020799, in a game that loaded its chunks on workers; a playback loads them on one thread, so this
# run guards the world and its data on those seeds, not the loading.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 1974130368 1128020799)
    scenario_run(yard_shelf_fire_${seed} SEED ${seed} INTRO FRAMES 7000 STEER yard_shelf_fire.lua)
    scenario_expect_log("The intro sequence ended\n")
    scenario_expect_log("shelf fire at the controls + 240: 0 burning cells")
endforeach()
