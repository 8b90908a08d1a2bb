# The x-ray flash in the running game: cast from the start, it clears the fog of the rock below the player
# down to the dim value of ground (219; 255 is hidden), which a plain bolt along the same aim leaves hidden
# (the saved world map's fog bytes, as in the fog of war's run). The run keeps a picture (F2) of the flash.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)
cmake_policy(SET CMP0007 NEW)

get_filename_component(tools_dir ${SCENARIO_TOOL} DIRECTORY)
function(saved_fog out_var)
    execute_process(COMMAND ${tools_dir}/world_sim_checker ${SCENARIO_DIR}/save00/world/world_sim.bin ${ARGN}
                    WORKING_DIRECTORY ${WORK_DIR}/tool RESULT_VARIABLE rc OUTPUT_VARIABLE bytes ERROR_VARIABLE err)
    if(NOT rc EQUAL 0)
        message(FATAL_ERROR "the world map does not read: ${err}")
    endif()
    string(REPLACE "\n" ";" lines "${bytes}")
    list(FILTER lines INCLUDE REGEX "^[0-9]+$")
    set(${out_var} "${lines}" PARENT_SCOPE)
endfunction()

# Places in the rock some 100 to 150 pixels below the start and beside it.
set(rock 210 -20  150 10  280 0)
file(MAKE_DIRECTORY ${WORK_DIR}/tool)
foreach(card XRAY_FLASH LIGHT_BULLET)
    file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
    string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"${card}\"" wand "${wand}")
    file(WRITE ${WORK_DIR}/wand_${card}.xml "${wand}")
    scenario_run(${card} SEED 4242 ARGS -single_threaded_loading STEER xray_flash.lua
        FILES ${WORK_DIR}/wand_${card}.xml data/entities/items/wand_bolt.xml)
    scenario_expect_not_in_log("Lua error" "LUA Error")
    saved_fog(fog_${card} ${rock})
    file(GLOB shots ${SCENARIO_DIR}/screenshots/shot_*.png)
    list(LENGTH shots count)
    scenario_expect_number("pictures of the ${card} cast" "${count}" EQUAL 1)
endforeach()
message(STATUS "x-ray flash: fog of the rock ${fog_XRAY_FLASH} after the flash, ${fog_LIGHT_BULLET} after a bolt")
foreach(byte IN LISTS fog_LIGHT_BULLET)
    scenario_expect_number("the rock's fog after a bolt" "${byte}" EQUAL 255)
endforeach()
foreach(byte IN LISTS fog_XRAY_FLASH)
    scenario_expect_number("the rock's fog after the flash" "${byte}" LESS 240)
endforeach()
