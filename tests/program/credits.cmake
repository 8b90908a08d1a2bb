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
# The brightness (red + green + blue) of a few points of ground and rock, which stand still, in a shot.
function(world_brightness out_var shot)
    set(sum 0)
    foreach(point "150 520" "850 540" "700 330" "300 400")
        separate_arguments(xy UNIX_COMMAND "${point}")
        execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} ${xy} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
        if(NOT rc EQUAL 0 OR NOT pixel MATCHES " ([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])")
            message(FATAL_ERROR "no pixel ${point} in ${shot}")
        endif()
        math(EXPR sum "${sum} + 0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_3}")
    endforeach()
    set(${out_var} ${sum} PARENT_SCOPE)
endfunction()
list(GET shots 0 before_shot)
list(GET shots 1 credits_shot)
list(GET shots 2 after_shot)
world_brightness(before ${before_shot})
world_brightness(under_credits ${credits_shot})
world_brightness(after ${after_shot})
math(EXPR darkest_allowed "${before} * 85 / 100")
math(EXPR cleared_at_least "${before} * 95 / 100")
scenario_expect_number("the world's brightness at the credits' end (${before} before them)" ${under_credits} LESS ${darkest_allowed})
scenario_expect_number("the world's brightness after the credits (${before} before them)" ${after} GREATER ${cleared_at_least})
