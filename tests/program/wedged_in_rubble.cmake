# A player wedged in rubble that the game holds fast gets out: down the start's shaft, on the nearest fixed
# ground with open space over it, the run lays rock from a shipped collapse mask and loosens it into clods
# that drop and lie there until the game holds them; the player is set down among them deeper than the
# game's own lift-out reaches, the game counts him stuck, and he struggles with W, A and D in turn until
# his moves go through, then goes out the way he came, kicking held clods that stall him, until no clod
# lies by him (tests/program/steer/wedged_in_rubble.lua). On three worlds, 946293899, 12345 and 4242.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

foreach(seed 946293899 12345 4242)
    scenario_run(wedged_${seed} SEED ${seed} FRAMES 6000 ARGS -single_threaded_loading STEER wedged_in_rubble.lua)
    scenario_expect_not_in_log("LUA Error" "Lua error")
    scenario_expect_log("steer: wedged at " "steer: struggled free at " "steer: out of the rubble at ")
endforeach()
