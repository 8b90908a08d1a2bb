# Fish in the running game. A minnow of 0.1 hit points put on the dry hills east of the start flops
# there and drowns within twenty seconds; its twin put into a test pool (a rock basin of water, a pixel
# scene of the run's own) swims to and fro and lives. Both report their death.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The shipped minnow with 0.1 hit points and a report of its death as "<who> death <message>".
function(reporting_minnow who target out_files)
    file(READ ${DATA_DIR}/entities/animals/minnow.xml xml)
    string(REPLACE "hp=\"0.3\" max_hp=\"0.3\"" "hp=\"0.1\" max_hp=\"0.1\"" xml "${xml}")
    string(REPLACE "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />"
        "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />\n  <LuaComponent script_death=\"data/scripts/scenario/${target}_report.lua\" />"
        xml "${xml}")
    if(NOT xml MATCHES "hp=\"0.1\"" OR NOT xml MATCHES "${target}_report")
        message(FATAL_ERROR "the minnow's hit points or sprite animator were not found")
    endif()
    file(WRITE ${WORK_DIR}/copies/${target}.xml "${xml}")
    file(WRITE ${WORK_DIR}/copies/${target}_report.lua
"function death(damage_type_bit_field, message, entity_thats_responsible, drop_items)
    print(\"${who} death \" .. message)
end
")
    set(${out_files} ${${out_files}} ${WORK_DIR}/copies/${target}.xml data/entities/animals/${target}.xml
        ${WORK_DIR}/copies/${target}_report.lua data/scripts/scenario/${target}_report.lua PARENT_SCOPE)
endfunction()

set(files ${CMAKE_CURRENT_LIST_DIR}/data/fish_hills.lua data/scripts/biomes/hills.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/pool_fish_spawner.xml data/entities/scenario/pool_fish_spawner.xml
    ${CMAKE_CURRENT_LIST_DIR}/data/pool_fish_spawner.lua data/scripts/scenario/pool_fish_spawner.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/fish_pool.png data/biome_impl/pixel_scenes/fish_pool.png)
reporting_minnow("dry minnow" dry_minnow files)
reporting_minnow("pool minnow" pool_minnow files)

# The pool, in the sky of the start's chunk so that nothing else stands in it.
file(READ ${DATA_DIR}/biome/_pixel_scenes.xml scenes)
string(REPLACE "  </mBufferedPixelScenes>"
    "    <PixelScene pos_x=\"150\" pos_y=\"-430\" material_filename=\"data/biome_impl/pixel_scenes/fish_pool.png\" skip_biome_checks=\"1\" clean_area_before=\"1\" />\n  </mBufferedPixelScenes>"
    scenes "${scenes}")
if(NOT scenes MATCHES "fish_pool.png")
    message(FATAL_ERROR "the pixel scene list has no end to add the pool to")
endif()
file(WRITE ${WORK_DIR}/copies/fish_pixel_scenes.xml "${scenes}")
list(APPEND files ${WORK_DIR}/copies/fish_pixel_scenes.xml data/biome/_pixel_scenes.xml)

scenario_run(pool SEED 4242 FRAMES 1200 ARGS -single_threaded_loading FILES ${files})
scenario_expect_log("dry minnow placed" "pool minnow placed" "dry minnow death $damage_drowning")
scenario_expect_not_in_log("pool minnow death" "LUA Error")
