# A streaming keep-alive in the running game: a post three chunks east of the camera holds the world
# around it loaded, so a closed rock tank there, whose water starts in its upper part, is made and its
# water falls to the bottom while the player stands at the start. Without the post's keep-alive that
# ground is never asked for: the saved world has no water there at all.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The tank, 40 x 64 with 3-pixel rock walls, at (1600, -360): its water, 34 x 20, starts in rows -357 to
# -338; its floor is row -299.
scenario_pixel_scene_files(tank_scenes keep_alive_pixel_scenes.xml 1600 -360
    ${CMAKE_CURRENT_LIST_DIR}/data/water_tank.png)
file(WRITE ${WORK_DIR}/copies/post_keeping.xml
    "<Entity name=\"keep_alive_post\">\n  <StreamingKeepAliveComponent />\n</Entity>\n")
file(WRITE ${WORK_DIR}/copies/post_idle.xml "<Entity name=\"keep_alive_post\" />\n")
set(files ${CMAKE_CURRENT_LIST_DIR}/data/keep_alive_hills.lua data/scripts/biomes/hills.lua ${tank_scenes})

# Water cells in rows y0 to y1 - 1 of the tank's inside, in the saved world.
function(tank_water out_var y0 y1)
    scenario_saved_cells(count water 1603 ${y0} 1637 ${y1})
    set(${out_var} ${count} PARENT_SCOPE)
endfunction()

scenario_run(keeping SEED 4242 FRAMES 300 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/post_keeping.xml data/entities/scenario/keep_alive_post.xml)
tank_water(top -357 -337)
tank_water(bottom -319 -299)
scenario_expect_number("water left in the tank's upper part" "${top}" LESS 20)
scenario_expect_number("water on the tank's floor" "${bottom}" GREATER 500)

scenario_run(idle SEED 4242 FRAMES 300 ARGS -single_threaded_loading
    FILES ${files} ${WORK_DIR}/copies/post_idle.xml data/entities/scenario/keep_alive_post.xml)
tank_water(bottom -319 -299)
scenario_expect_number("water in a tank nobody asked for" "${bottom}" EQUAL 0)
