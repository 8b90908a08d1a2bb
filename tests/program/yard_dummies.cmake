# The yard's target dummies stand on the ground in worlds whose hills lie well below the places the
# yard sets them (2024, 22): there the search for the ground once reached nothing and left dummies
# hanging in the air. A copy of the player reports, a second in, each dummy and the gap under its foot.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_player_files(files dummy_ground_report)

foreach(seed 2024 22)
    scenario_run(yard_dummies_${seed} SEED ${seed} FRAMES 75 FILES ${files} ARGS -single_threaded_loading)
    string(REGEX MATCHALL "yard dummy [-0-9.]+ [-0-9.]+ gap [-0-9.]+" dummies "${SCENARIO_LOG}")
    list(LENGTH dummies count)
    scenario_expect_number("world ${seed}: the yard's dummies reported" "${count}" EQUAL 4)
    foreach(dummy IN LISTS dummies)
        string(REGEX MATCH "gap ([-0-9.]+)" found "${dummy}")
        scenario_expect_number("world ${seed}: the gap under the foot of the ${dummy}" "${CMAKE_MATCH_1}" LESS_EQUAL 1)
    endforeach()
endforeach()
