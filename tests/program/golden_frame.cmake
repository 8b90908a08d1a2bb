# The game's picture, pinned: a new world of WORLD_SEED 777, loaded the game's own way (a started-before
# configuration, so no title movie; no logos; the intro played before), is drawn 120 frames after the
# player is placed as our golden image shows it, and a second run in a fresh folder draws it again.
# The picture is small (an internal size of 640 x 360) and compared with a tolerance (a rope, an animal
# or sparks may stand a little apart on a loaded machine). With TOLVEK_WRITE_GOLDEN set both runs write
# the golden image (after a change of the game's look that is meant).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(golden ${CMAKE_CURRENT_LIST_DIR}/data/golden_frame_777.png)
scenario_small_window_files(config)
# The player is placed on frame 10, at the end of the spawn countdown; the steering sees it there and
# pictures the world 120 frames later, which the shot's name tells.
set(placed 10)
math(EXPR pictured "${placed} + 120")
string(LENGTH "${pictured}" digits)
set(padded "${pictured}")
while(digits LESS 8)
    string(PREPEND padded "0")
    math(EXPR digits "${digits} + 1")
endwhile()

foreach(run first second)
    scenario_run(golden_${run} SEED 777 FRAMES 1500 FILES ${config}
        ARGS -single_threaded_loading STEER golden_frame.lua)
    scenario_expect_log("Finding player pos: ${placed}\n"
        "LUA: steer: the player appeared at frame ${placed}; F2 goes down next")
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*-${padded}.png)
    if(NOT shots)
        message(FATAL_ERROR "no screenshot of frame ${pictured} in ${SCENARIO_DIR}/screenshots")
    endif()
    scenario_expect_golden_screenshot(${golden})
endforeach()
