# A new player who shoots the yard's barrels from beside them (the bolt wand at the nearer one until it
# goes off, which sets off the other; tests/program/steer/barrels_at_hand.lua) is hurt by the blasts
# but lives, and is still alive half a minute later, when what the blasts set burning has burnt out, in
# three worlds of other hills: the one where a shot there once ended the run and two more.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 730836093 45938940 1668946456)
    scenario_run(shot_${seed} SEED ${seed} FRAMES 3000 ARGS -single_threaded_loading
        TUNABLES DESIGN_PLAYER_START_POS_X=300 STEER barrels_at_hand_wait.lua
        FILES ${CMAKE_CURRENT_LIST_DIR}/steer/barrels_at_hand.lua data/scripts/scenario/barrels_at_hand.lua)
    scenario_player(player)
    scenario_xml_value(hp "${player}" DamageModelComponent hp)
    scenario_expect_number("world ${seed}: the player's hp after the blasts" "${hp}" GREATER 0)
    scenario_stats(stats)
    scenario_xml_value(dead "${stats}" session dead)
    scenario_expect_number("world ${seed}: the session's dead flag" "${dead}" EQUAL 0)
endforeach()
