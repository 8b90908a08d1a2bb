# The grass's flowers come back with their area: a new game shows the flowers on the old grass near
# the start, and its continue (the chunks read back from their files) shows them again as soon as the
# world has faded in, not only once the grass has grown old anew (a cell read back as newborn grows
# its flower after 2000 frames). The steering (steer/grass_flowers.lua) finds the grass cells that grow
# a flower from the world's cells and logs where each flower's pixel is on the screen; the screenshot of
# each run must show a flower's pink there.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The number of logged flowers that the last run's one screenshot shows, and the number logged.
function(_flowers_shown shown_var logged_var)
    scenario_one_shot_and_width(shot width)
    string(REGEX MATCHALL "steer: flower at [0-9]+ [0-9]+" flowers "${SCENARIO_LOG}")
    set(shown 0)
    set(logged 0)
    foreach(flower IN LISTS flowers)
        string(REGEX MATCH "([0-9]+) ([0-9]+)$" _ "${flower}")
        math(EXPR x "${CMAKE_MATCH_1} * ${width} / 1280")
        math(EXPR y "${CMAKE_MATCH_2} * ${width} / 1280")
        scenario_pink_near(pink ${shot} ${x} ${y})
        if(pink)
            math(EXPR shown "${shown} + 1")
        endif()
        math(EXPR logged "${logged} + 1")
    endforeach()
    set(${shown_var} ${shown} PARENT_SCOPE)
    set(${logged_var} ${logged} PARENT_SCOPE)
endfunction()

# Some flowers are hidden in either run: the player, a dummy or a raindrop in front of them. Grass read
# back as newborn would show none. The run plays on world 777 whatever seed the environment gives: in
# other worlds the player may start beside a wand, whose panel covers the ground near it.
foreach(run "new" "continue")
    if(run STREQUAL "new")
        scenario_run(flowers FRAMES 1200 TUNABLES WORLD_SEED=777 STEER grass_flowers.lua)
    else()
        scenario_run(flowers AGAIN FRAMES 600 STEER grass_flowers.lua)
        scenario_expect_not_in_log("Error! Chunk file")
    endif()
    _flowers_shown(shown logged)
    message(STATUS "${run}: the screenshot shows ${shown} of the ${logged} grass flowers near the player")
    scenario_expect_number("grass flowers found near the player (${run})" "${logged}" GREATER 5)
    math(EXPR third "${logged} / 3")
    scenario_expect_number("of ${logged} grass flowers, those the screenshot shows (${run})" "${shown}"
        GREATER_EQUAL ${third})
    scenario_expect_number("grass flowers the screenshot shows (${run})" "${shown}" GREATER 2)
    # The continue takes its own one screenshot; the new game's goes aside.
    if(run STREQUAL "new")
        file(GLOB shots ${SCENARIO_DIR}/screenshots/*.png)
        file(REMOVE_RECURSE ${WORK_DIR}/new_game_shots)
        file(MAKE_DIRECTORY ${WORK_DIR}/new_game_shots)
        file(COPY ${shots} DESTINATION ${WORK_DIR}/new_game_shots)
        file(REMOVE ${shots})
    endif()
endforeach()
