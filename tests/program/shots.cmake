# Wands and projectiles in the running game. The player starts with the bolt wand in its hand and the
# bomb wand beside it; the game loads the gun script for it and deals both wands their cards. The left
# button held for three seconds fires the bolt wand's deck (two bolts and a digger) in turn, with its
# reloads and as far as its mana lasts, up and to the west; one turn of the wheel takes the bomb wand and
# one click throws one bomb. Every launch reaches the player's shot script, and every projectile leaves
# the world again before the quit, through a wall, a hit or its lifetime; no gun script fails.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The player with the shot script, and each projectile file with a script that reports its removal.
file(READ ${DATA_DIR}/entities/player.xml player)
string(REPLACE "<ControlsComponent />"
    "<ControlsComponent />\n  <LuaComponent script_shot=\"data/scripts/scenario/shot_report.lua\" />" player "${player}")
file(WRITE ${WORK_DIR}/player.xml "${player}")
set(files ${CMAKE_CURRENT_LIST_DIR}/data/shot_report.lua data/scripts/scenario/shot_report.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/projectile_removed.lua data/scripts/scenario/projectile_removed.lua
    ${WORK_DIR}/player.xml data/entities/player.xml)
foreach(name light_bullet digger ember_bomb)
    file(READ ${DATA_DIR}/entities/projectiles/deck/${name}.xml projectile)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_source_file=\"data/scripts/scenario/projectile_removed.lua\" execute_on_removed=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
        projectile "${projectile}")
    if(name STREQUAL "ember_bomb" OR name STREQUAL "digger")
        string(REPLACE "</Entity>"
            "  <LuaComponent script_source_file=\"data/scripts/scenario/${name}_report.lua\" execute_on_added=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>"
            projectile "${projectile}")
    endif()
    file(WRITE ${WORK_DIR}/${name}.xml "${projectile}")
    list(APPEND files ${WORK_DIR}/${name}.xml data/entities/projectiles/deck/${name}.xml)
endforeach()
file(WRITE ${WORK_DIR}/ember_bomb_report.lua "print(\"scenario bomb\")\n")
file(WRITE ${WORK_DIR}/digger_report.lua "print(\"scenario digger\")\n")
foreach(name ember_bomb digger)
    list(APPEND files ${WORK_DIR}/${name}_report.lua data/scripts/scenario/${name}_report.lua)
endforeach()

scenario_run(wands SEED 4242 ARGS -single_threaded_loading STEER shots_wands.lua FILES ${files})
string(REGEX MATCHALL "scenario launch" launches "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario projectile removed" removals "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario bomb" bombs "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario digger" diggers "${SCENARIO_LOG}")
list(LENGTH launches launch_count)
list(LENGTH removals removal_count)
list(LENGTH bombs bomb_count)
list(LENGTH diggers digger_count)
message(STATUS "wands: ${launch_count} launched, ${removal_count} removed, ${bomb_count} bombs, ${digger_count} diggers")
# Three seconds of the bolt wand: at least two rounds of its three cards before its mana runs low.
scenario_expect_number("projectiles the wands launched" "${launch_count}" GREATER_EQUAL 7)
scenario_expect_number("projectiles removed" "${removal_count}" EQUAL ${launch_count})
scenario_expect_number("bombs thrown" "${bomb_count}" EQUAL 1)
# The run's statistics count each projectile card the player's wands fired, once, and no digger.
file(GLOB run_files ${SCENARIO_DIR}/save_stats/sessions/*_stats.xml)
list(GET run_files 0 run_file)
file(READ ${run_file} run)
scenario_xml_value(shot "${run}" stats projectiles_shot)
math(EXPR counted "${launch_count} - ${digger_count}")
scenario_expect_number("diggers fired" "${digger_count}" GREATER 0)
scenario_expect_number("projectiles_shot of the run" "${shot}" EQUAL ${counted})
scenario_expect_not_in_log("Lua error")

# The saved player holds both wands with their cards dealt at the start: two bolts and a digger, and the
# bomb.
scenario_player(player)
foreach(id LIGHT_BULLET DIGGER EMBER_BOMB)
    expect_in("${player}" "action_id=\"${id}\"" "the saved player's cards")
endforeach()
string(REGEX MATCHALL "action_id=\"LIGHT_BULLET\"" bolts "${player}")
list(LENGTH bolts bolt_count)
scenario_expect_number("bolt cards in the saved player" "${bolt_count}" EQUAL 2)
# The wand in the hand is the only one whose "enabled_in_hand" parts run: after the turn of the wheel, the
# bomb wand's.
foreach(wand bolt bomb)
    string(REGEX MATCH "_enabled=\"([01])\" _tags=\"enabled_in_hand\"[^>]*wand_${wand}.png" found "${player}")
    set(${wand} "${CMAKE_MATCH_1}")
endforeach()
if(NOT "${bolt} ${bomb}" STREQUAL "0 1")
    message(FATAL_ERROR "after one turn of the wheel the bomb wand is held: bolt ${bolt}, bomb ${bomb}")
endif()

# A click while the inventory screen is open is the screen's: no shot, also not from the button still
# held when the screen closes.
scenario_run(inventory_click SEED 4242 ARGS -single_threaded_loading STEER shots_inventory_click.lua
    FILES ${files})
string(REGEX MATCHALL "scenario launch" launches "${SCENARIO_LOG}")
list(LENGTH launches launch_count)
scenario_expect_number("projectiles launched by clicks on the inventory screen" "${launch_count}" EQUAL 0)
