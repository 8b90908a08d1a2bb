# The yard's barrels and crates on the hills' surface at a new game and after a continue, in worlds
# whose hills rise over the barrels' places or fall away before them: none lies inside the ground or
# inside another body or the target board, and the dummies stand on the ground
# (tests/program/steer/yard_bodies.lua). In 45938940 a barrel that sank into the soil as both rolled
# down the slope was lifted out of it into the other; in 1268105909 the first barrel slid down into the
# second, and in 1868132027 the second stood in the board. Two worlds play their wake-up intro first,
# as a player's very first world does: the intro's torch stand, in its niche under the ground now, once
# stood among the first dummies, which crowded onto it and hung in the air when it fell.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The dummies stand on the hills' surface, which lies above row -60 about the yard everywhere: one far
# below it has gone down through something on its place into the ground beneath (in 1498456392 the first
# two fell through the wand bench's scene to rows -11 and -18).
function(expect_dummies_on_the_surface)
    string(REGEX MATCHALL "target_dummy[.]png [^\n]* at [0-9.-]+ ([0-9.-]+): gap" dummies "${SCENARIO_LOG}")
    list(LENGTH dummies count)
    scenario_expect_number("dummies reported in ${SCENARIO_DIR}" ${count} GREATER 3)
    foreach(line IN LISTS dummies)
        string(REGEX MATCH "at [0-9.-]+ (-?[0-9]+)[.0-9]*: gap" ignored "${line}")
        scenario_expect_number("the row a dummy stands at (${line})" ${CMAKE_MATCH_1} LESS -60)
    endforeach()
endfunction()

foreach(seed 730836093 45938940 1668946456 1268105909 1868132027 1498456392)
    scenario_run(yard_${seed} SEED ${seed} FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
    expect_dummies_on_the_surface()
    scenario_run(yard_${seed} AGAIN FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_not_in_log("holds no player")
    expect_dummies_on_the_surface()
endforeach()

foreach(seed 1453177818 1868132027)
    scenario_run(yard_intro_${seed} SEED ${seed} INTRO FRAMES 6000 STEER yard_bodies.lua)
    scenario_expect_log("The intro sequence ended\n")
    scenario_run(yard_intro_${seed} AGAIN FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_not_in_log("holds no player")
endforeach()
