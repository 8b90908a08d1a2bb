# The progress page of the pause menu over a profile that has seen three spells (their persistent
# flags): the page shows their icons in their own colours, and the pointer over the first shows that
# spell's card as the inventory shows it, its picture and its rows, in place of a plain box. Back and
# Save and quit end the run.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(WRITE ${WORK_DIR}/flag "")
set(seen "")
foreach(action light_bullet digger ember_bomb)
    list(APPEND seen ${WORK_DIR}/flag save00/persistent/flags/action_${action})
endforeach()
# The steering points and clicks where the shipped configuration's 1280 x 720 window shows Progress, the
# first spell's icon and Save and quit, its last step.
scenario_run(progress FRAMES 1500 TUNABLES ESC_QUITS_GAME=0 FILES ${DATA_DIR}/../config.xml config.xml ${seen}
    STEER progress.lua)
scenario_expect_log("player saved to: ??SAV/player.vadiriruv\n")
scenario_expect_not_in_log("Couldn't load entity" "Action id refused")
file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH shots count)
scenario_expect_number("screenshots of the progress page" "${count}" EQUAL 1)
# Points of the 640 x 360 screenshot: the three icons (the spark bolt's blue, the digger's gold, the
# ember bomb's orange), the card's picture in the box (the spark bolt's blue again) and the box itself.
function(expect_pixel what x y pattern)
    execute_process(COMMAND ${SCENARIO_TOOL} pixel ${shots} ${x} ${y} OUTPUT_VARIABLE pixel RESULT_VARIABLE rc)
    if(NOT rc EQUAL 0 OR NOT pixel MATCHES "^640x360 ${pattern}ff\n$")
        message(FATAL_ERROR "${what} at (${x}, ${y}) of ${shots}: '${pixel}', not ${pattern}")
    endif()
endfunction()
expect_pixel("the spark bolt's icon" 182 50 "80d0ff")
expect_pixel("the digger's icon" 199 50 "d0a050")
expect_pixel("the ember bomb's icon" 217 50 "ff8030")
expect_pixel("the card's picture in its box" 295 137 "80d0ff")
expect_pixel("the card's box" 250 100 "2[0-9a-f]2[0-9a-f]2[0-9a-f]")
