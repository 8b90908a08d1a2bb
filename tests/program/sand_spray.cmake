# A material shot in the running game: the player's first wand holds sand spray cards. Held fire at the
# yard sends out one shot after another; each turns into a stream of sand cells at the wand tip and its
# entity goes at once. Every launch reaches the player's shot script and every shot is removed again.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_shot=\"data/scripts/scenario/shot_report.lua\" />" player "${player}")
file(WRITE ${WORK_DIR}/player.xml "${player}")
file(READ ${DATA_DIR}/entities/items/wand_bolt.xml wand)
string(REGEX REPLACE "add_these_child_actions=\"[^\"]*\"" "add_these_child_actions=\"SAND_SPRAY,SAND_SPRAY\""
    wand "${wand}")
file(WRITE ${WORK_DIR}/wand_bolt.xml "${wand}")
file(READ ${DATA_DIR}/entities/projectiles/deck/sand_spray.xml spray)
string(REGEX REPLACE "</Entity>[ \n]*$"
    "  <LuaComponent script_source_file=\"data/scripts/scenario/projectile_removed.lua\" execute_on_removed=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
    spray "${spray}")
file(WRITE ${WORK_DIR}/sand_spray.xml "${spray}")
set(files ${CMAKE_CURRENT_LIST_DIR}/data/shot_report.lua data/scripts/scenario/shot_report.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/projectile_removed.lua data/scripts/scenario/projectile_removed.lua
    ${WORK_DIR}/player.xml data/entities/player.xml
    ${WORK_DIR}/wand_bolt.xml data/entities/items/wand_bolt.xml
    ${WORK_DIR}/sand_spray.xml data/entities/projectiles/deck/sand_spray.xml)

scenario_run(sand SEED 4242 ARGS -single_threaded_loading STEER sand_spray.lua FILES ${files})
string(REGEX MATCHALL "scenario launch" launches "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario projectile removed" removals "${SCENARIO_LOG}")
list(LENGTH launches launch_count)
list(LENGTH removals removal_count)
message(STATUS "sand spray: ${launch_count} launched, ${removal_count} removed")
scenario_expect_number("sand sprays launched" "${launch_count}" GREATER_EQUAL 4)
scenario_expect_number("sand sprays removed" "${removal_count}" EQUAL ${launch_count})
scenario_expect_not_in_log("Lua error" "couldn't figure out projectile_type")
