# The game's picture, pinned: a new world of WORLD_SEED 777, loaded the game's own way (a started-before
# configuration, so no title movie; no logos; the intro played before), is drawn 120 frames after the
# player is placed as our golden image shows it, and a second run in a fresh folder draws it again.
# The picture is small (an internal size of 640 x 360) and compared with a tolerance: on a loaded
# machine a few moving things (a rope, an animal, sparks) may stand a little apart, so up to one pixel in
# twenty may differ by more than 16 steps of a channel; a picture that is wrong as a whole (no sky, no
# cells, no interface) differs in far more.
# With TOLVEK_WRITE_GOLDEN set the first run's picture becomes the golden image (after a change of the
# game's look that is meant).
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(golden ${CMAKE_CURRENT_LIST_DIR}/data/golden_frame_777.png)
set(config ${WORK_DIR}/config.xml)
file(MAKE_DIRECTORY ${WORK_DIR})
file(WRITE ${config} "<Config has_been_started_before=\"1\" fullscreen=\"0\" window_w=\"640\" window_h=\"360\"
  internal_size_w=\"640\" internal_size_h=\"360\" backbuffer_width=\"640\" backbuffer_height=\"360\" />\n")
# The player is placed on frame 10, at the end of the spawn countdown. A screenshot taken by a key of
# frame n pictures frame n - 1.
set(placed 10)
math(EXPR shot "${placed} + 121")
math(EXPR release "${shot} + 1")

set(pictures "")
foreach(run first second)
    scenario_run(golden_${run} SEED 777 FRAMES 160 FILES ${config} save_shared/config.xml
        ARGS -single_threaded_loading INPUT "${shot}: kd F2" "${release}: ku F2")
    scenario_expect_log("Finding player pos: ${placed}\n")
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("screenshots of the ${run} run" "${count}" EQUAL 1)
    list(APPEND pictures ${shots})
endforeach()

if(DEFINED ENV{TOLVEK_WRITE_GOLDEN})
    list(GET pictures 0 first)
    configure_file(${first} ${golden} COPYONLY)
    message(STATUS "wrote ${golden}")
endif()
file(MAKE_DIRECTORY ${WORK_DIR}/tool)
foreach(picture IN LISTS pictures)
    execute_process(COMMAND ${SCENARIO_TOOL} compare ${picture} ${golden} 16 WORKING_DIRECTORY ${WORK_DIR}/tool
                    RESULT_VARIABLE rc OUTPUT_VARIABLE counted ERROR_VARIABLE err)
    if(NOT rc EQUAL 0 OR NOT counted MATCHES "^([0-9]+) of ([0-9]+)")
        message(FATAL_ERROR "the frame ${picture} cannot be compared with ${golden}: ${err}")
    endif()
    math(EXPR allowed "${CMAKE_MATCH_2} / 20")
    scenario_expect_number("pixels of ${picture} off the golden image" "${CMAKE_MATCH_1}" LESS_EQUAL ${allowed})
endforeach()
