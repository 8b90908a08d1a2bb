# The yard's barrels and crates on the hills' surface at a new game and after a continue, in worlds
# whose hills rise over the barrels' places or fall away before them: none lies inside the ground or
# inside another body or the target board, and the dummies stand on the ground
# (tests/program/steer/yard_bodies.lua). In 45938940 a barrel that sank into the soil as both rolled
# down the slope was lifted out of it into the other; in 1268105909 the first barrel slid down into the
# second, and in 1868132027 the second stood in the board. Two worlds play their wake-up intro first,
# as a player's very first world does: the intro's torch stand stands among the first dummies, which
# once crowded onto it and hung in the air when it fell.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 730836093 45938940 1668946456 1268105909 1868132027)
    scenario_run(yard_${seed} SEED ${seed} FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
    scenario_run(yard_${seed} AGAIN FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_not_in_log("holds no player")
endforeach()

foreach(seed 1453177818 1868132027)
    scenario_run(yard_intro_${seed} SEED ${seed} INTRO FRAMES 6000 STEER yard_bodies.lua)
    scenario_expect_log("The intro's torch stand is set down at 270")
    scenario_run(yard_intro_${seed} AGAIN FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_not_in_log("holds no player")
endforeach()
