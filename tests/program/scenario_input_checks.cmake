# A scenario whose input the game would refuse fails before the game starts (a refused playback would
# leave the game waiting for real input), naming the record; so does one whose frames fall.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(expect_scenario_fails input reason)
    set(script ${WORK_DIR}/bad_input.cmake)
    file(WRITE ${script} "include(${CMAKE_CURRENT_FUNCTION_LIST_DIR}/scenario.cmake)\n"
                         "scenario_run(bad NO_DATA FRAMES 20 INPUT \"${input}\")\n")
    execute_process(COMMAND ${CMAKE_COMMAND} -DPROGRAM=${PROGRAM} -DSCENARIO_TOOL=${SCENARIO_TOOL}
                            -DWORK_DIR=${WORK_DIR} -P ${script}
                    RESULT_VARIABLE rc OUTPUT_VARIABLE out ERROR_VARIABLE err TIMEOUT 60)
    if(rc EQUAL 0)
        message(FATAL_ERROR "the scenario with input '${input}' ran")
    endif()
    # CMake wraps the lines of its error messages.
    string(REGEX REPLACE "[ \n]+" " " err "${err}")
    expect_in("${err}" "${reason}" "input '${input}'")
    expect_no_file(${WORK_DIR}/bad/logger.txt)
endfunction()

expect_scenario_fails("5: md 1 2 99999" "record 'md 1 2 99999' holds a mouse button out of the range 0..5")
expect_scenario_fails("5: kd NoSuchKey" "record 'kd NoSuchKey' holds a key name that names no key")
expect_scenario_fails("5: mm nan 1" "record 'mm nan 1' holds a position that is not a finite number")
expect_scenario_fails("30: kd D" "frames must rise from 0 and stay below 20")
