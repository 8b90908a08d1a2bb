# The open inventory darkens the whole window also where the interface's scale rounds down: at a
# 960 x 540 window the GUI screen is 960 x 540 units, wider than the 640 x 360 the screen's background
# is made for. A picture of the world, then one with the inventory open (steer/inventory_dim.lua): a
# part of the window right of x 640 and below y 360 is darker in the second, as the part left of it is.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(WRITE ${WORK_DIR}/config.xml
    "<Config backbuffer_width=\"427\" backbuffer_height=\"242\" fullscreen=\"0\" window_w=\"960\" window_h=\"540\" has_been_started_before=\"1\" />\n")
scenario_run(dim SEED 4242 FRAMES 1200 ARGS -single_threaded_loading STEER inventory_dim.lua
    FILES ${WORK_DIR}/config.xml save_shared/config.xml)

scenario_shots_by_frame(shots 2)
list(GET shots 0 world)
list(GET shots 1 dimmed)
# The sum of a pixel's channels.
function(brightness out_var shot x y)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shot} ${x} ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^960x540 ([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])([0-9a-f][0-9a-f])")
        message(FATAL_ERROR "no pixel (${x}, ${y}) in ${shot}: ${pixel}")
    endif()
    math(EXPR sum "0x${CMAKE_MATCH_1} + 0x${CMAKE_MATCH_2} + 0x${CMAKE_MATCH_3}")
    set(${out_var} ${sum} PARENT_SCOPE)
endfunction()
# Summed over a column of pixels on either side of x 640, where the background of a 640 x 360 GUI screen
# would end: the open inventory darkens both columns alike (the world right of the seam is no brighter,
# for what it was before, than the world left of it).
foreach(x 620 660)
    set(before_${x} 0)
    set(after_${x} 0)
    foreach(y 60 100 140 180 220 260 300 340)
        brightness(b ${world} ${x} ${y})
        brightness(a ${dimmed} ${x} ${y})
        math(EXPR before_${x} "${before_${x}} + ${b}")
        math(EXPR after_${x} "${after_${x}} + ${a}")
    endforeach()
    message(STATUS "the column at x ${x}: ${before_${x}} before, ${after_${x}} with the inventory open")
    scenario_expect_number("the column at x ${x} with the inventory open" ${after_${x}} LESS ${before_${x}})
endforeach()
# after_660 / before_660 at most 1.05 times after_620 / before_620, in whole numbers.
math(EXPR right "${after_660} * ${before_620} * 100")
math(EXPR left "${after_620} * ${before_660} * 105")
scenario_expect_number("the right column's darkening against the left's (x100)" ${right} LESS_EQUAL ${left})
