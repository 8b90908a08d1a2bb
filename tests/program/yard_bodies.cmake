# The yard's barrels and crates on the hills' surface at a new game and after a continue, in three worlds
# whose hills rise over the barrels' places or fall away before them: none lies inside the ground or
# inside another body (tests/program/steer/yard_bodies.lua). In 45938940 a barrel that sank into the
# soil as both rolled down the slope was lifted out of it into the other.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 730836093 45938940 1668946456)
    scenario_run(yard_${seed} SEED ${seed} FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
    scenario_run(yard_${seed} AGAIN FRAMES 900 STEER yard_bodies.lua)
    scenario_expect_not_in_log("holds no player")
endforeach()
