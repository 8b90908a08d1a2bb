# Projectiles and wands in the running game. The player starts with the bolt wand in its hand and the
# bomb wand beside it; the game loads the gun script for it and deals both wands their cards. The
# player's fire, in the form of the controls' shortcut for a polymorphed player, shoots bolts and
# diggers at the practice yard and one bomb: every launch reaches the player's shot script, and every
# projectile leaves the world again before the quit, through its wall, its hit or its lifetime.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The player file with the shortcut armed for one projectile file and the shot script on the player.
function(shots_player_file out file)
    file(READ ${DATA_DIR}/entities/player.xml player)
    string(REPLACE "<ControlsComponent />"
        "<ControlsComponent polymorph_hax=\"1\" />\n  <AnimalAIComponent attack_ranged_entity_file=\"${file}\" attack_ranged_frames_between=\"4\" />\n  <LuaComponent script_shot=\"data/scripts/scenario/shot_report.lua\" />"
        player "${player}")
    file(WRITE ${out} "${player}")
endfunction()

# The projectile file with a script that reports its removal.
function(shots_projectile_file out name)
    file(READ ${DATA_DIR}/entities/projectiles/deck/${name}.xml projectile)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_source_file=\"data/scripts/scenario/projectile_removed.lua\" execute_on_removed=\"1\" execute_every_n_frame=\"-1\" />\n</Entity>\n"
        projectile "${projectile}")
    file(WRITE ${out} "${projectile}")
endfunction()

set(scripts ${CMAKE_CURRENT_LIST_DIR}/data/shot_report.lua data/scripts/scenario/shot_report.lua
    ${CMAKE_CURRENT_LIST_DIR}/data/projectile_removed.lua data/scripts/scenario/projectile_removed.lua)

function(shots_count_equal what)
    string(REGEX MATCHALL "scenario launch" launches "${SCENARIO_LOG}")
    string(REGEX MATCHALL "scenario projectile removed" removals "${SCENARIO_LOG}")
    list(LENGTH launches launch_count)
    list(LENGTH removals removal_count)
    message(STATUS "${what}: ${launch_count} launched, ${removal_count} removed")
    scenario_expect_number("${what} launched" "${launch_count}" GREATER 0)
    scenario_expect_number("${what} removed" "${removal_count}" EQUAL ${launch_count})
    scenario_expect_not_in_log("Lua error")
endfunction()

# Clicks every 8 frames from frame 40 to 150, aimed right and a little down at the yard; the last
# projectile has a good second to end before the quit.
set(clicks "30: mm 400 140")
foreach(frame RANGE 40 150 8)
    math(EXPR up "${frame} + 2")
    list(APPEND clicks "${frame}: md 400 140 left" "${up}: mu 400 140 left")
endforeach()

foreach(kind light_bullet digger)
    shots_player_file(${WORK_DIR}/player_${kind}.xml data/entities/projectiles/deck/${kind}.xml)
    shots_projectile_file(${WORK_DIR}/${kind}.xml ${kind})
    scenario_run(${kind} SEED 4242 FRAMES 300 ARGS -single_threaded_loading INPUT ${clicks}
        FILES ${scripts} ${WORK_DIR}/player_${kind}.xml data/entities/player.xml
              ${WORK_DIR}/${kind}.xml data/entities/projectiles/deck/${kind}.xml)
    shots_count_equal(${kind})
endforeach()

# One bomb, lobbed at the mouse point; it explodes when it lands or when its fuse runs out.
shots_player_file(${WORK_DIR}/player_bomb.xml data/entities/projectiles/deck/ember_bomb.xml)
shots_projectile_file(${WORK_DIR}/ember_bomb.xml ember_bomb)
scenario_run(bomb SEED 4242 FRAMES 300 ARGS -single_threaded_loading
    INPUT "30: mm 380 120" "40: md 380 120 left" "42: mu 380 120 left"
    FILES ${scripts} ${WORK_DIR}/player_bomb.xml data/entities/player.xml
          ${WORK_DIR}/ember_bomb.xml data/entities/projectiles/deck/ember_bomb.xml)
shots_count_equal(bomb)
string(REGEX MATCHALL "scenario launch" bombs "${SCENARIO_LOG}")
list(LENGTH bombs bomb_count)
scenario_expect_number("bombs launched" "${bomb_count}" EQUAL 1)

# The saved player holds both wands with their cards dealt at the start: two bolts and a digger, and the
# bomb.
scenario_player(player)
foreach(id LIGHT_BULLET DIGGER EMBER_BOMB)
    expect_in("${player}" "action_id=\"${id}\"" "the saved player's cards")
endforeach()
string(REGEX MATCHALL "action_id=\"LIGHT_BULLET\"" bolts "${player}")
list(LENGTH bolts bolt_count)
scenario_expect_number("bolt cards in the saved player" "${bolt_count}" EQUAL 2)

# The wand in the hand is the only one whose "enabled_in_hand" parts run: the bolt wand's at the start, the
# bomb wand's after one turn of the wheel.
function(shots_held_wand out)
    scenario_player(player)
    foreach(wand bolt bomb)
        string(REGEX MATCH "_enabled=\"([01])\" _tags=\"enabled_in_hand\"[^>]*wand_${wand}.png" found "${player}")
        set(${wand} "${CMAKE_MATCH_1}")
    endforeach()
    set(${out} "bolt ${bolt} bomb ${bomb}" PARENT_SCOPE)
endfunction()
shots_held_wand(held)
if(NOT held STREQUAL "bolt 1 bomb 0")
    message(FATAL_ERROR "at the start the bolt wand is held, not the bomb wand: ${held}")
endif()
scenario_run(switch SEED 4242 FRAMES 120 ARGS -single_threaded_loading INPUT "40: md 300 120 wheel_down" "41: mu 300 120 wheel_down")
shots_held_wand(held)
if(NOT held STREQUAL "bolt 0 bomb 1")
    message(FATAL_ERROR "one turn of the wheel holds the bomb wand: ${held}")
endif()
scenario_expect_not_in_log("Lua error")
