# The credits at the end of a completed game (the release's tunables with DEBUG_ALWAYS_COMPLETE_THE_GAME,
# so that a run counts as completed): the player dies in a pool of lava, the game-over screen opens on
# the credits, which scroll up while the world behind them darkens; once they have faded out, the
# game-over screen shows the world as bright as before.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_lava_pool_files(lava_files)
file(READ ${DATA_DIR}/magic_numbers_disable_debug.xml release)
string(REPLACE "DEBUG_ALWAYS_COMPLETE_THE_GAME=\"0\"" "DEBUG_ALWAYS_COMPLETE_THE_GAME=\"1\"" release "${release}")
file(WRITE ${WORK_DIR}/completed_tunables.xml "${release}")

# The credits run from the death on: Space, held from 650 frames after it, speeds them up; 150 frames
# later they have scrolled to their end and fade out, 100 after that the game-over screen shows. The
# screenshots: the world while the credits have barely begun, at their end and after them.
scenario_run(credits SEED 12345 FRAMES 2000 SHIPPED_WINDOW ARGS -single_threaded_loading
    FILES ${lava_files} ${WORK_DIR}/completed_tunables.xml data/magic_numbers_disable_debug.xml
    STEER credits.lua)
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots before, at the end of and after the credits" "${count}" EQUAL 3)
list(SORT shots)
# The mouse's world place, from a shot's name (..-<seed>-<x>-<y>-<frame>.png): the mouse stays put on the
# screen, so where it lies in the world tells how the camera moved between shots.
function(shot_mouse_place out_x out_y shot)
    get_filename_component(name ${shot} NAME)
    if(NOT name MATCHES "-[0-9]+-(-?[0-9]+)-(-?[0-9]+)-[0-9]+\\.png$")
        message(FATAL_ERROR "no mouse place in the shot's name ${name}")
    endif()
    set(${out_x} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${out_y} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()
# The brightness (red + green + blue) summed over a grid of places of sky, ground and rock clear of the
# credits' text, the falling column west of it and the lava, moved down by dy pixels: one point's
# colour moves with a rain streak, the sum with the whole view.
function(world_brightness out_var shot dy)
    set(sum 0)
    foreach(x 60 130 340 700 780 860 940)
        foreach(y 260 340 420 500)
            math(EXPR py "${y} + ${dy}")
            execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} ${x} ${py} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
            if(NOT rc EQUAL 0 OR NOT pixel MATCHES " ([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])")
                message(FATAL_ERROR "no pixel ${x} ${py} in ${shot}")
            endif()
            math(EXPR sum "${sum} + 0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_3}")
        endforeach()
    endforeach()
    set(${out_var} ${sum} PARENT_SCOPE)
endfunction()
list(GET shots 0 before_shot)
list(GET shots 1 credits_shot)
list(GET shots 2 after_shot)
# The darkening, against the same view once the credits have gone: between those two shots the camera
# has all but stopped (it drifts up after the death, and the light on the ground changes as the world
# goes on, so a shot from before the credits shows another view in another light). A shot's pixel is
# 1024 / 427 of the world's.
shot_mouse_place(credits_x credits_y ${credits_shot})
shot_mouse_place(after_x after_y ${after_shot})
math(EXPR dy "(${credits_y} - ${after_y}) * 1024 / 427")
world_brightness(under_credits ${credits_shot} 0)
world_brightness(after_same_view ${after_shot} ${dy})
world_brightness(before ${before_shot} 0)
world_brightness(after ${after_shot} 0)
message(STATUS "credits: brightness ${before} before, ${under_credits} under them, ${after_same_view} after them in the same view, ${after} where the first shot looked")
math(EXPR darkest_allowed "${after_same_view} * 85 / 100")
math(EXPR cleared_at_least "${before} * 95 / 100")
scenario_expect_number("the world's brightness at the credits' end (${after_same_view} in the same view after them)" ${under_credits} LESS ${darkest_allowed})
scenario_expect_number("the world's brightness after the credits (${before} before them)" ${after} GREATER ${cleared_at_least})
