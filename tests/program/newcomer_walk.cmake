# A newcomer's first walks: holding D alone (before it learns that W flies) from where it wakes, east past
# the yard's dummies, over the barrels and the gantry's floor and down or up its east ramp onto the hills,
# then A alone back west to where it woke (tests/program/steer/newcomer_walk.lua). Nothing on the way
# stops it. Three first worlds play the wake-up intro, as a player's very first world does: its torch
# stand once stood among the dummies (566369538, 1986763377, 4242), and the barrels and the target board
# stood on the gantry's floor. A fourth run, in a save folder of its own, starts 4242 with the intro
# marked as played, as a later world does: there the east ramp rose more than a walker steps where it met
# the hills (x 370).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(expect_the_walk_done seed)
    scenario_expect_log("LUA: steer: the gantry's east end reached at " "LUA: steer: the place it woke reached at ")
    scenario_stats(stats)
    scenario_xml_value(dead "${stats}" session dead)
    scenario_expect_number("world ${seed}: the session's dead flag" "${dead}" EQUAL 0)
endfunction()

foreach(seed 566369538 1986763377 4242)
    scenario_run(newcomer_${seed} SEED ${seed} INTRO FRAMES 6000 STEER newcomer_walk.lua)
    expect_the_walk_done(${seed})
endforeach()
scenario_run(later_world_4242 SEED 4242 FRAMES 1800 STEER newcomer_walk.lua)
expect_the_walk_done(4242)
