# Electricity in the running game. A spring pours water onto the hills round a generator in its middle,
# and a receiver at the pool's edge prints when current reaches it: within the 120 frames the game runs
# (the pool is made while the world loads). The same generator without the water never trips it.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(pool_run pool)
    scenario_run(pool SEED 12345 FRAMES 120 ARGS -single_threaded_loading
        FILES ${CMAKE_CURRENT_LIST_DIR}/data/electric_pool_hills.lua data/scripts/biomes/hills.lua
              ${CMAKE_CURRENT_LIST_DIR}/data/${pool}.xml data/entities/props/electric_pool.xml
              ${CMAKE_CURRENT_LIST_DIR}/data/pool_receiver.xml data/entities/props/pool_receiver.xml
              ${CMAKE_CURRENT_LIST_DIR}/data/pool_made.lua data/scripts/scenario/pool_made.lua
              ${CMAKE_CURRENT_LIST_DIR}/data/receiver_switched.lua data/scripts/scenario/receiver_switched.lua)
    scenario_expect_not_in_log("Lua error")
    scenario_expect_log("scenario pool made")
    set(pool_log "${SCENARIO_LOG}" PARENT_SCOPE)
endfunction()

pool_run(electric_pool)
expect_in("${pool_log}" "scenario receiver switched true" "log of the pool")
string(REGEX MATCHALL "scenario receiver switched" switches "${pool_log}")
list(LENGTH switches switch_count)
message(STATUS "electricity: the receiver switched on ${switch_count} times")

pool_run(electric_pool_dry)
expect_not_in("${pool_log}" "scenario receiver switched" "log of the dry pool")
