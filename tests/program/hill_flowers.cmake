# The hills' flowers come back with their area: a new game shows the flowers planted on the hills'
# flowering soil, and its continue (the chunks read back from their files, which keep a cell's material
# and colour but no sprite) shows each of them again at its cell as soon as the world has faded in:
# the read-back cell grows its flower anew. The steering (steer/hill_flowers.lua) walks to a flower
# when none is in view, finds the flowering soil cells from the world's cells and logs where each
# flower's blossom is on the screen; the screenshot of each run must show a blossom's pink there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The number of logged flowers whose blossom the last run's one screenshot shows, the number logged,
# and the logged cells.
function(_blossoms_shown shown_var logged_var cells_var)
    scenario_one_shot_and_width(shot width)
    string(REGEX MATCHALL "steer: hill flower at [0-9]+ [0-9]+ \\(cell -?[0-9]+ -?[0-9]+\\)" flowers
           "${SCENARIO_LOG}")
    set(shown 0)
    set(logged 0)
    set(cells "")
    foreach(flower IN LISTS flowers)
        string(REGEX MATCH "at ([0-9]+) ([0-9]+) \\(cell (-?[0-9]+ -?[0-9]+)\\)" _ "${flower}")
        set(cell "${CMAKE_MATCH_3}")
        math(EXPR x "${CMAKE_MATCH_1} * ${width} / 1280")
        math(EXPR y "${CMAKE_MATCH_2} * ${width} / 1280")
        scenario_pink_near(pink ${shot} ${x} ${y})
        if(pink)
            math(EXPR shown "${shown} + 1")
            list(APPEND cells "${cell}")
        endif()
        math(EXPR logged "${logged} + 1")
    endforeach()
    set(${shown_var} ${shown} PARENT_SCOPE)
    set(${logged_var} ${logged} PARENT_SCOPE)
    set(${cells_var} "${cells}" PARENT_SCOPE)
endfunction()

# A flower may be hidden in either run by a creature or a raindrop in front of it; a continue that
# brings back no flower shows none. The new game's flowers the screenshot showed must show again at the
# same cells in the continue. The run plays on world 12345 whatever seed the environment gives: its
# start has a flower in view.
foreach(run "new" "continue")
    if(run STREQUAL "new")
        scenario_run(flowers FRAMES 3000 TUNABLES WORLD_SEED=12345 STEER hill_flowers.lua)
    else()
        scenario_run(flowers AGAIN FRAMES 900 STEER hill_flowers.lua)
        scenario_expect_not_in_log("Error! Chunk file")
        scenario_expect_not_in_log("walking to the hill flower")
    endif()
    _blossoms_shown(shown logged cells)
    message(STATUS "${run}: the screenshot shows ${shown} of the ${logged} hill flowers in view: ${cells}")
    scenario_expect_number("hill flowers in view (${run})" "${logged}" GREATER 0)
    scenario_expect_number("hill flowers the screenshot shows (${run})" "${shown}" GREATER 0)
    if(run STREQUAL "new")
        set(new_cells "${cells}")
        scenario_shots_aside(new_game_shots)
    else()
        scenario_count_kept(back "${new_cells}" "${cells}")
        list(LENGTH new_cells seen)
        math(EXPR half "(${seen} + 1) / 2")
        scenario_expect_number("of the ${seen} flowers the new game showed, those shown again" "${back}"
            GREATER_EQUAL ${half})
    endif()
endforeach()
