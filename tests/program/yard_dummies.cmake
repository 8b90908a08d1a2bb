# The yard's target dummies stand on the ground in worlds whose hills lie well below the places the
# yard sets them (2024, 22): there the search for the ground once reached nothing and left dummies
# hanging in the air. A copy of the player reports, a second in, each dummy and the gap under its foot.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_source_file=\"data/scripts/scenario/dummy_ground_report.lua\" />"
    player "${player}")
if(NOT player MATCHES "dummy_ground_report")
    message(FATAL_ERROR "no controls in the player file to add the report to")
endif()
file(WRITE ${WORK_DIR}/copies/player.xml "${player}")
set(files ${WORK_DIR}/copies/player.xml data/entities/player.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/dummy_ground_report.lua data/scripts/scenario/dummy_ground_report.lua)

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
