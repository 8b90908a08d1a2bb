# A streaming keep-alive in the running game: a post three chunks east of the camera holds the world
# around it loaded, so a closed rock tank there, whose water starts in its upper part, is made and its
# water falls to the bottom while the player stands at the start. Without the post's keep-alive that
# ground is never asked for: the saved world has no water there at all.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

get_filename_component(tools_dir ${SCENARIO_TOOL} DIRECTORY)
set(CHUNK_CELL_CHECKER ${tools_dir}/chunk_cell_checker)

# The tank, 40 x 64 with 3-pixel rock walls, at (1600, -360): its water, 34 x 20, starts in rows -357 to
# -338; its floor is row -299.
file(READ ${DATA_DIR}/biome/_pixel_scenes.xml scenes)
string(REPLACE "  </mBufferedPixelScenes>"
    "    <PixelScene pos_x=\"1600\" pos_y=\"-360\" material_filename=\"data/biome_impl/pixel_scenes/water_tank.png\" skip_biome_checks=\"1\" clean_area_before=\"1\" />\n  </mBufferedPixelScenes>"
    scenes "${scenes}")
if(NOT scenes MATCHES "water_tank.png")
    message(FATAL_ERROR "the pixel scene list has no end to add the tank to")
endif()
file(WRITE ${WORK_DIR}/copies/keep_alive_pixel_scenes.xml "${scenes}")
file(WRITE ${WORK_DIR}/copies/post_keeping.xml
    "<Entity name=\"keep_alive_post\">\n  <StreamingKeepAliveComponent />\n</Entity>\n")
file(WRITE ${WORK_DIR}/copies/post_idle.xml "<Entity name=\"keep_alive_post\" />\n")
set(files ${CMAKE_CURRENT_LIST_DIR}/data/keep_alive_hills.lua data/scripts/biomes/hills.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/water_tank.png data/biome_impl/pixel_scenes/water_tank.png
    ${WORK_DIR}/copies/keep_alive_pixel_scenes.xml data/biome/_pixel_scenes.xml)

# Water cells in rows y0 to y1 - 1 of the tank's inside, in the saved world.
function(tank_water out_var y0 y1)
    file(GLOB_RECURSE chunk_files ${SCENARIO_DIR}/*.png_tovik)
    list(GET chunk_files 0 first_chunk)
    get_filename_component(world_dir ${first_chunk} DIRECTORY)
    execute_process(COMMAND ${CHUNK_CELL_CHECKER} ${world_dir} water 1603 ${y0} 1637 ${y1}
                    OUTPUT_VARIABLE count RESULT_VARIABLE rc ERROR_VARIABLE err OUTPUT_STRIP_TRAILING_WHITESPACE)
    if(NOT rc EQUAL 0 OR NOT count MATCHES "cells: ([0-9]+)")
        message(FATAL_ERROR "the saved world does not read: ${err}")
    endif()
    set(${out_var} ${CMAKE_MATCH_1} PARENT_SCOPE)
endfunction()

scenario_run(keeping SEED 4242 FRAMES 300 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/post_keeping.xml data/entities/scenario/keep_alive_post.xml)
tank_water(top -357 -337)
tank_water(bottom -319 -299)
scenario_expect_number("water left in the tank's upper part" "${top}" LESS 20)
scenario_expect_number("water on the tank's floor" "${bottom}" GREATER 500)

scenario_run(idle SEED 4242 FRAMES 300 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/post_idle.xml data/entities/scenario/keep_alive_post.xml)
tank_water(top -357 -337)
tank_water(bottom -319 -299)
scenario_expect_number("water in a tank nobody asked for" "${bottom}" EQUAL 0)
