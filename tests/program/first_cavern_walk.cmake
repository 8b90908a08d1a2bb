# A newcomer, set down on the start's shaft's last ledge, walks from the shaft's foot east through the
# first cavern, down its steps, hopping off every edge, to the hall's far side, and loses no more than a
# few hit points on the way and lives (tests/program/steer/first_cavern_walk.lua). World 927229224, where
# the caverns under the foot once cost a walker 20 hit points in small falls and a drop there killed;
# 1935439395 and 12345. And west on 12345, down the other steps, through the hall's pool and up its beach
# (steer/first_cavern_west.lua): on 927229224 a hunting party walks the caves at the hall's west end, and
# what its spears take is not the steps' doing.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(start TUNABLES DESIGN_PLAYER_START_POS_X=22 DESIGN_PLAYER_START_POS_Y=28)
function(_expect_the_far_side_alive)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    scenario_expect_log("steer: at the foot: " "steer: landed at " "steer: at the far side: ")
    scenario_stats(stats)
    scenario_xml_value(dead "${stats}" session dead)
    scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
endfunction()

foreach(seed 927229224 1935439395 12345)
    scenario_run(east_${seed} SEED ${seed} FRAMES 3600 ${start}
        ARGS -single_threaded_loading STEER first_cavern_walk.lua)
    _expect_the_far_side_alive()
endforeach()

scenario_run(west_12345 SEED 12345 FRAMES 3600 ${start}
    ARGS -single_threaded_loading STEER first_cavern_west.lua
    FILES ${CMAKE_CURRENT_LIST_DIR}/steer/first_cavern_walk.lua data/scripts/scenario/first_cavern_walk.lua)
_expect_the_far_side_alive()
