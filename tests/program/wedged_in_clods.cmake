# A player wedged in loose ground that the game holds fast struggles out: two clods loosened east of the
# start lie in their gap until they are held, the player is set down deep in one, and W, A and D in turn
# free him within the struggle's limit; then he walks back west (tests/program/steer/wedged_in_clods.lua).
# On two worlds, 946293899 and 12345.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 946293899 12345)
    scenario_run(wedged_${seed} SEED ${seed} FRAMES 4000 ARGS -single_threaded_loading STEER wedged_in_clods.lua)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    scenario_expect_log("steer: wedged at " "steer: struggled free at " "steer: walked off to ")
endforeach()
