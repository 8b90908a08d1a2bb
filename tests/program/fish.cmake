# Fish in the running game. A minnow of 0.1 hit points put on the dry hills east of the start flops
# there and drowns within seven seconds (at about frame 75); its twin put into a test pool (a rock basin
# of water, a pixel scene of the run's own) swims to and fro and lives. Both report their death.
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
    ${CMAKE_CURRENT_LIST_DIR}/data/pool_fish_spawner.lua data/scripts/scenario/pool_fish_spawner.lua)
reporting_minnow("dry minnow" dry_minnow files)
reporting_minnow("pool minnow" pool_minnow files)

# The pool, in the sky of the start's chunk so that nothing else stands in it.
scenario_pixel_scene_files(pool_scenes fish_pixel_scenes.xml 150 -430 ${CMAKE_CURRENT_LIST_DIR}/data/fish_pool.png)
list(APPEND files ${pool_scenes})

scenario_run(pool SEED 4242 FRAMES 400 ARGS -single_threaded_loading FILES ${files})
scenario_expect_log("dry minnow placed" "pool minnow placed" "dry minnow death $damage_drowning")
scenario_expect_not_in_log("pool minnow death" "LUA Error")
