# Damage in the running game. A hazard over the yard's first dummy knocks its hit points down until it
# dies, once, into its wooden parts; a player whose start is a pool of lava burns there, dies, and the
# game clears its slot.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_run(yard SEED 12345 FRAMES 400 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/damage_yard.xml data/entities/yard.xml
          ${CMAKE_CURRENT_LIST_DIR}/data/dummy_report.lua data/scripts/scenario/dummy_report.lua)
scenario_expect_log("dummy damage 0.10 $damage_physicshit" "dummy death $damage_physicshit")
# Without lava the same start leaves the player alive.
scenario_expect_not_in_log("HandleEvent - Player Entity Destroyed")
string(REGEX MATCHALL "dummy death" deaths "${SCENARIO_LOG}")
list(LENGTH deaths death_count)
scenario_expect_number("the dummy's deaths" "${death_count}" EQUAL 1)
string(REGEX MATCHALL "dummy damage 0.10" hits "${SCENARIO_LOG}")
list(LENGTH hits hit_count)
# 2 hit points in hits of 0.1: twenty, or one more where the sum of the floats stays a hair above 0.
scenario_expect_number("the hits it took to kill the dummy of 2 hit points" "${hit_count}" GREATER_EQUAL 20)
scenario_expect_number("the hits it took to kill the dummy of 2 hit points" "${hit_count}" LESS_EQUAL 21)

# A pool of lava where the player starts (x 210, y -130): the player falls into it and dies there; the
# run lasts until it has (steer/lava_death.lua: how long the burning takes is the world's chance).
scenario_lava_pool_files(lava_files)
scenario_run(lava SEED 12345 ARGS -single_threaded_loading STEER lava_death.lua FILES ${lava_files})
scenario_expect_log("Loading player (new): data/entities/player.xml\n" "HandleEvent - Player Entity Destroyed\n")
