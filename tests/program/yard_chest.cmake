# The yard's chest stands upright on the ground west of the start in worlds where its own search for
# a surface once went wrong: in 2024 and 22 it found nothing and hung in the air over the camp's ledge;
# in 505, 11 and 44 it met a grass cell of the hill's soil falling into the camp's hollow and stood
# upside down on it, then in the air once the soil had fallen. A copy of the player reports, a second
# in, where the chest stands, its turn and the gap under its foot.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_player_files(files chest_ground_report)

foreach(seed 2024 22 505 11 44)
    scenario_run(yard_chest_${seed} SEED ${seed} FRAMES 75 FILES ${files} ARGS -single_threaded_loading)
    scenario_expect_not_in_log("Lua error")
    string(REGEX MATCHALL "yard chest [-0-9.]+ [-0-9.]+ angle [-0-9.]+ gap [-0-9.]+" chests "${SCENARIO_LOG}")
    list(LENGTH chests count)
    scenario_expect_number("world ${seed}: the yard's chests reported" "${count}" EQUAL 1)
    string(REGEX MATCH "angle ([-0-9.]+) gap ([-0-9.]+)" found "${chests}")
    set(angle ${CMAKE_MATCH_1})
    set(gap ${CMAKE_MATCH_2})
    # Upright, not on its side or its head: within a tenth of a quarter turn of level either way.
    scenario_expect_number("world ${seed}: the turn of the ${chests}" "${angle}" LESS_EQUAL 0.16)
    scenario_expect_number("world ${seed}: the turn of the ${chests}" "${angle}" GREATER_EQUAL -0.16)
    scenario_expect_number("world ${seed}: the gap under the foot of the ${chests}" "${gap}" LESS_EQUAL 1)
endforeach()
