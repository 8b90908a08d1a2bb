# The flasks west of the start stay where a new player is told they lie. On the bare sand bank the
# healing and polymorphine flasks rolled down into the camp's pond within three seconds in every world;
# the rock ledge on the bank's top holds them. In two worlds the player stands still for five seconds
# while its copy reports where every flask lies; the flasks on the ledge (x 144 to 163, its floor at
# y -116, a flask's middle 4 cells over it) at the first report, at least the two, still lie there at the
# end (one more that rolls onto it does no harm).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_player_files(files flask_report 60)

# The ids of the flasks of one report that lie on the ledge, and the report's lines.
function(_flasks_on_ledge report ids_var lines_var)
    string(REGEX MATCHALL "${report}[^\n]*" flasks "${SCENARIO_LOG}")
    set(ids)
    foreach(flask IN LISTS flasks)
        string(REGEX MATCH "([-0-9]+)[.0-9]* ([-0-9]+)[.0-9]* id ([0-9]+)" found "${flask}")
        if(CMAKE_MATCH_1 GREATER_EQUAL 144 AND CMAKE_MATCH_1 LESS_EQUAL 163 AND CMAKE_MATCH_2 GREATER -126
           AND CMAKE_MATCH_2 LESS -114)
            list(APPEND ids ${CMAKE_MATCH_3})
        endif()
    endforeach()
    string(REPLACE ";" "" flasks "${flasks}")
    set(${ids_var} "${ids}" PARENT_SCOPE)
    set(${lines_var} "${flasks}" PARENT_SCOPE)
endfunction()

foreach(seed 4242 90210)
    scenario_run(stand_${seed} SEED ${seed} FRAMES 320 FILES ${files})
    scenario_expect_not_in_log("LUA Error" "Lua error")
    # The flasks on the ledge at the first and at the last report, by id.
    string(REGEX MATCHALL "flask at [0-9]+ " reports "${SCENARIO_LOG}")
    if(NOT reports)
        message(FATAL_ERROR "world ${seed}: no flask reported")
    endif()
    list(GET reports 0 first)
    list(GET reports -1 last)
    string(REGEX MATCH "[0-9]+" frame "${last}")
    scenario_expect_number("world ${seed}: the frame of the last flask report" "${frame}" GREATER 280)
    _flasks_on_ledge("${first}" at_first first_lines)
    _flasks_on_ledge("${last}" at_last last_lines)
    list(LENGTH at_first first_count)
    scenario_expect_number("world ${seed}: flasks on the ledge at the first report (${first_lines})"
        "${first_count}" GREATER_EQUAL 2)
    foreach(id IN LISTS at_first)
        list(FIND at_last ${id} still_there)
        if(still_there EQUAL -1)
            message(FATAL_ERROR "world ${seed}: flask ${id} lay on the ledge at the first report (${at_first}) "
                "and is gone from it after five seconds (${last_lines})")
        endif()
    endforeach()
endforeach()
