# A player wedged in rubble that the game holds fast gets out: at the foot of the start's shaft the rock
# beside him and over him comes loose in clods that fall on and round him and are held there; set down in
# the fallen rubble when the fall did not shut him in, he struggles with W, A and D in turn until his moves go
# through, and flies on, W held, until no clod lies by him (tests/program/steer/wedged_in_rubble.lua). On two worlds,
# 946293899 and 12345.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 946293899 12345)
    scenario_run(wedged_${seed} SEED ${seed} FRAMES 6000 ARGS -single_threaded_loading STEER wedged_in_rubble.lua)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    scenario_expect_log("steer: wedged at " "steer: struggled free at " "steer: out of the rubble at ")
endforeach()
