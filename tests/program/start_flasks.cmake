# The flasks west of the start stay where a new player is told they lie. On the bare sand bank the
# healing and polymorphine flasks rolled down into the camp's pond within three seconds in every world;
# the rock ledge on the bank's top holds them. In two worlds the player stands still for five seconds
# while its copy reports where every flask lies; at the end both flasks lie on the ledge (x 144 to 163,
# its floor at y -116, a flask's middle 4 cells over it).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

scenario_reporting_player_files(files flask_report 60)

foreach(seed 4242 90210)
    scenario_run(stand_${seed} SEED ${seed} FRAMES 320 FILES ${files})
    scenario_expect_not_in_log("LUA Error" "Lua error")
    # The last report's lines.
    string(REGEX MATCHALL "flask at [0-9]+ " reports "${SCENARIO_LOG}")
    if(NOT reports)
        message(FATAL_ERROR "world ${seed}: no flask reported")
    endif()
    list(GET reports -1 last)
    string(REGEX MATCHALL "${last}[^\n]*" flasks "${SCENARIO_LOG}")
    string(REGEX MATCH "[0-9]+" frame "${last}")
    scenario_expect_number("world ${seed}: the frame of the last flask report" "${frame}" GREATER 280)
    set(on_ledge 0)
    foreach(flask IN LISTS flasks)
        string(REGEX MATCH "([-0-9.]+) ([-0-9.]+)[ \t]*$" found "${flask}")
        set(x_text ${CMAKE_MATCH_1})
        set(y_text ${CMAKE_MATCH_2})
        string(REGEX REPLACE "[.].*" "" x "${x_text}")
        string(REGEX REPLACE "[.].*" "" y "${y_text}")
        if(x GREATER_EQUAL 144 AND x LESS_EQUAL 163 AND y GREATER -126 AND y LESS -114)
            math(EXPR on_ledge "${on_ledge} + 1")
        endif()
    endforeach()
    string(REPLACE ";" "" flasks "${flasks}")
    scenario_expect_number("world ${seed}: flasks on the ledge after five seconds (${flasks})" "${on_ledge}" EQUAL 2)
endforeach()
