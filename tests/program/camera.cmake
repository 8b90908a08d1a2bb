# The camera of the running game. After the last player died in the lava of its start, the death camera
# moves the view on its own (up, towards above where the camera looked, or after the flung ragdoll): two
# seconds on it stands elsewhere. In the developers' free camera (return takes the player out), a light
# goes with the camera: it is where the camera is, and where the camera has moved to after the right
# arrow was held.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

function(logged_pair out_x out_y pattern)
    if(NOT SCENARIO_LOG MATCHES "${pattern} (-?[0-9.]+) (-?[0-9.]+)")
        message(FATAL_ERROR "the steering logged no '${pattern}'")
    endif()
    set(${out_x} ${CMAKE_MATCH_1} PARENT_SCOPE)
    set(${out_y} ${CMAKE_MATCH_2} PARENT_SCOPE)
endfunction()

# The distance between two logged points, in whole pixels.
function(pixels_apart out ax ay bx by)
    math(EXPR dx "${ax} - ${bx}")
    math(EXPR dy "${ay} - ${by}")
    math(EXPR d2 "${dx} * ${dx} + ${dy} * ${dy}")
    set(${out} ${d2} PARENT_SCOPE)
endfunction()

scenario_lava_pool_files(lava_files)
scenario_run(death SEED 12345 FRAMES 1500 ARGS -single_threaded_loading FILES ${lava_files}
    STEER camera_death.lua)
scenario_expect_log("HandleEvent - Player Entity Destroyed\n")
logged_pair(dx dy "camera at the death")
logged_pair(ax ay "camera after two seconds")
# Hundredths of a pixel, so that a slow creep still counts.
foreach(v dx dy ax ay)
    string(REPLACE "." "" ${v}100 "${${v}}")
endforeach()
pixels_apart(death_moved2 ${dx100} ${dy100} ${ax100} ${ay100})
scenario_expect_number("squared hundredths of a pixel the death camera moved in two seconds"
    "${death_moved2}" GREATER 40000)
file(GLOB death_shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH death_shots death_shot_count)
scenario_expect_number("pictures of the death camera" "${death_shot_count}" EQUAL 1)

set(debug_files ${CMAKE_CURRENT_LIST_DIR}/data/debug_keys_tunables.xml data/magic_numbers_disable_debug.xml
    ${CMAKE_CURRENT_LIST_DIR}/../../debug_keys.txt debug_keys.txt ${DATA_DIR}/../config.xml config.xml
    ${CMAKE_CURRENT_LIST_DIR}/steer/debug_keys.lua data/scripts/scenario/debug_keys.lua)
scenario_run(free_light SEED 4242 FRAMES 1500 ARGS -single_threaded_loading FILES ${debug_files}
    STEER camera_free_light.lua)
foreach(when standing moved)
    if(NOT SCENARIO_LOG MATCHES
       "light ${when} (-?[0-9]+)\\.[0-9] (-?[0-9]+)\\.[0-9] camera (-?[0-9]+)\\.[0-9] (-?[0-9]+)\\.[0-9]")
        message(FATAL_ERROR "the steering logged no light ${when}")
    endif()
    set(${when}_lx ${CMAKE_MATCH_1})
    set(${when}_cx ${CMAKE_MATCH_3})
    pixels_apart(apart ${CMAKE_MATCH_1} ${CMAKE_MATCH_2} ${CMAKE_MATCH_3} ${CMAKE_MATCH_4})
    scenario_expect_number("squared pixels from the light to the camera, ${when}" "${apart}" LESS_EQUAL 8)
endforeach()
math(EXPR light_moved "${moved_lx} - ${standing_lx}")
scenario_expect_number("pixels the light went right with the camera" "${light_moved}" GREATER 60)
file(GLOB light_shots ${SCENARIO_DIR}/screenshots/shot_*.png)
list(LENGTH light_shots light_shot_count)
scenario_expect_number("pictures of the free camera" "${light_shot_count}" EQUAL 1)
