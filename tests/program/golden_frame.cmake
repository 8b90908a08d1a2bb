# The game's picture, pinned: a new world of WORLD_SEED 777, loaded the game's own way (a started-before
# configuration, so no title movie; no logos; the intro played before), is drawn 120 frames after the
# player is placed as our golden image shows it, and a second run in a fresh folder draws it again.
# The picture is small (an internal size of 640 x 360) and compared with a tolerance (a rope, an animal
# or sparks may stand a little apart on a loaded machine). With TOLVEK_WRITE_GOLDEN set both runs write
# the golden image (after a change of the game's look that is meant).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(golden ${CMAKE_CURRENT_LIST_DIR}/data/golden_frame_777.png)
scenario_small_window_files(config)
# The player is placed on frame 10, at the end of the spawn countdown. A screenshot taken by a key of
# frame n pictures frame n - 1.
set(placed 10)
math(EXPR shot "${placed} + 121")
math(EXPR release "${shot} + 1")

foreach(run first second)
    scenario_run(golden_${run} SEED 777 FRAMES 160 FILES ${config}
        ARGS -single_threaded_loading INPUT "${shot}: kd F2" "${release}: ku F2")
    scenario_expect_log("Finding player pos: ${placed}\n")
    scenario_expect_golden_screenshot(${golden})
endforeach()
