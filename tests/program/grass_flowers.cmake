# The grass's flowers come back with their area: a new game shows the flowers on the old grass in view,
# and its continue (the chunks read back from their files) shows them again at the same cells as soon as
# the world has faded in, not only once the grass has grown old anew (a cell read back as newborn grows
# its flower after 2000 frames). The steering (steer/grass_flowers.lua) finds the grass cells in view
# that grow a flower from the world's cells, leaves out those under the interface's bars and behind the
# player, and logs where each flower's pixel is on the screen; the screenshot of each run must show a
# flower's pink there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The number of logged flowers that the last run's one screenshot shows, the number logged, and the
# world cells of those shown.
function(_flowers_shown shown_var logged_var cells_var)
    scenario_one_shot_and_width(shot width)
    string(REGEX MATCHALL "steer: flower at [0-9]+ [0-9]+ \\(world -?[0-9]+ -?[0-9]+\\)" flowers
           "${SCENARIO_LOG}")
    set(shown 0)
    set(logged 0)
    set(cells "")
    foreach(flower IN LISTS flowers)
        string(REGEX MATCH "at ([0-9]+) ([0-9]+) \\(world (-?[0-9]+ -?[0-9]+)\\)" _ "${flower}")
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

# A flower in view shows only where nothing stands in front of it (a dummy, an item on the ground, a
# body, a raindrop), which the steering does not tell from the cells; so the new game must show some,
# and the continue, its player standing where the new game left it, must show again at least one of
# those at the same cells (a raindrop, a body settled a little otherwise or a liquid run over the grass
# may hide the others; the start of world 777 shows only two or three). Grass read back as newborn shows
# none at all: it grows its flowers only after 2000 frames. The run plays on world 777 whatever seed the environment gives: in other
# worlds the player may start beside a wand, whose panel covers the ground near it.
foreach(run "new" "continue")
    if(run STREQUAL "new")
        scenario_run(flowers FRAMES 1200 TUNABLES WORLD_SEED=777 STEER grass_flowers.lua)
    else()
        scenario_run(flowers AGAIN FRAMES 600 STEER grass_flowers.lua)
        scenario_expect_not_in_log("Error! Chunk file")
    endif()
    _flowers_shown(shown logged cells)
    message(STATUS "${run}: the screenshot shows ${shown} of the ${logged} grass flowers in view: ${cells}")
    if(run STREQUAL "new")
        scenario_expect_number("grass flowers the screenshot shows (new)" "${shown}" GREATER 0)
        set(new_cells "${cells}")
        # The continue takes its own one screenshot; the new game's goes aside.
        scenario_shots_aside(new_game_shots)
    else()
        scenario_count_kept(back "${new_cells}" "${cells}")
        list(LENGTH new_cells seen)
        scenario_expect_number("of the ${seen} grass flowers the new game showed, those shown again" "${back}"
            GREATER 0)
    endif()
endforeach()
