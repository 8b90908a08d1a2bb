# A new player's first world plays its wake-up intro, and the practice yard's shelf does not burn when
# the controls come nor a few seconds later (tests/program/steer/yard_shelf_fire.lua). On 1974130368 the
# shelf was alight at the controls and on 1128020799 it burned minutes on, its flasks spilling east of
# the shop, while the yard was still made before its chunks were loaded.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 1974130368 1128020799)
    scenario_run(yard_shelf_fire_${seed} SEED ${seed} INTRO FRAMES 7000 STEER yard_shelf_fire.lua)
    scenario_expect_log("The intro's torch stand is set down at 270")
    scenario_expect_log("shelf fire at the controls + 240: 0 burning cells")
endforeach()
