# A shock in the running game: a player wades back and forth in the pond west of the start when the
# electric card's bolt comes down into it from the air. The lightning leaves bolts of current in the
# water, and the wading player, wet and so without the brief protection a shock gives, is electrocuted
# (it carries the effect) and hurt by the current where it wades; whether the shocks add up to a death
# differs with the world's other draws, so a death only has to be the current's, in the pond. Without
# the bolt the same wading hurts nothing.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The shooter fires at frame 240, when the player has waded in (it starts east of the pond, at x 150),
# and again every four seconds, four times in all: whether a strike's current reaches the player is
# chance (below), so the wading lasts until one has hurt it or the last has struck.
# It floats at x 118, a few pixels west of where the player stands in the water when the bolt comes
# down (x 124.5; its hit box begins at 121.5, so the spark itself misses it): the strike's bolts of
# current set off in directions drawn by chance and die out within a few cells once their own stamps
# hem them in, so a strike in the middle of the pond reached the player only when a draw sent one its
# way (after the camp was remade, 116, 118 and 121 hold in this world and 120 and 122 do not: where the
# bolts go is still chance).
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/arc_pond_hills.lua hills)
string(REPLACE "arc_shooter.xml\", 114, -140 )" "arc_shooter.xml\", 118, -140 )" hills "${hills}")
if(NOT hills MATCHES "118, -140")
    message(FATAL_ERROR "the shooter's place in the pond hills was not found to move")
endif()
file(WRITE ${WORK_DIR}/arc_pond_hills.lua "${hills}")
file(READ ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.xml shooter)
string(REPLACE "execute_every_n_frame=\"90\"\n    execute_times=\"1\"" "execute_every_n_frame=\"240\"\n    execute_times=\"4\"" shooter
    "${shooter}")
# The steering finds the shooter by a tag, and knows it has fired once its script is taken off it.
string(REPLACE "<Entity name=\"arc_shooter\">" "<Entity name=\"arc_shooter\" tags=\"scenario_shooter\">" shooter
    "${shooter}")
if(NOT shooter MATCHES "scenario_shooter" OR NOT shooter MATCHES "execute_times=\"4\"")
    message(FATAL_ERROR "the shooter's file was not found to change")
endif()
file(WRITE ${WORK_DIR}/arc_shooter.xml "${shooter}")
scenario_reporting_copy(entities/player.xml player player_files)
# The player's report of its effects beside its hurts.
list(GET player_files 0 player_copy)
file(READ ${player_copy} player_xml)
string(REPLACE "<LuaComponent script_damage_received"
    "<LuaComponent script_source_file=\"data/scripts/scenario/effect_report.lua\" execute_every_n_frame=\"1\" />\n  <LuaComponent script_damage_received"
    player_xml "${player_xml}")
file(WRITE ${player_copy} "${player_xml}")
list(APPEND player_files ${CMAKE_CURRENT_LIST_DIR}/data/effect_report.lua data/scripts/scenario/effect_report.lua)

# West into the pond, then short steps both ways in it until the shooter has run and a little after
# (tests/program/steer/pond_wading.lua), with a picture of the strike's moment, the player in the water
# under it.
# More FILES pairs follow the shooter's file.
function(wading_run name shooter_file)
    scenario_run(${name} SEED 12345 FRAMES 1800 ARGS -single_threaded_loading
        TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0 DESIGN_PLAYER_START_POS_X=150
        STEER pond_wading.lua
        FILES ${WORK_DIR}/arc_pond_hills.lua data/scripts/biomes/hills.lua
              ${shooter_file} data/entities/props/arc_shooter.xml
              ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.lua data/scripts/scenario/arc_shooter.lua
              ${player_files} ${ARGN})
    scenario_expect_not_in_log("Lua error")
    set(wade_log "${SCENARIO_LOG}" PARENT_SCOPE)
    set(SCENARIO_DIR "${SCENARIO_DIR}" PARENT_SCOPE)
endfunction()

wading_run(shocked ${WORK_DIR}/arc_shooter.xml)
expect_in("${wade_log}" "scenario arc shot" "log of the wading")
string(REGEX MATCH "player hurt [0-9.]+ \\$damage_electricity by 0 at frame ([0-9]+)" shock "${wade_log}")
if(NOT shock)
    message(FATAL_ERROR "the wading player took no electricity damage:\n${wade_log}")
endif()
scenario_expect_number("the frame of the first shock" "${CMAKE_MATCH_1}" GREATER 240)
string(REGEX MATCH "player effects[^\n]*ELECTROCUTION" electrocuted "${wade_log}")
if(NOT electrocuted)
    message(FATAL_ERROR "the shocked player was never electrocuted:\n${wade_log}")
endif()
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_electricity" shocks "${wade_log}")
list(LENGTH shocks shock_count)
scenario_stats(stats)
scenario_xml_value(killed_by "${stats}" session killed_by)
# The current hurts the player again and again where it wades; a death by it may come at the second
# shock already, when that one is the larger.
if(killed_by)
    scenario_expect_number("the shocks the player took before the current killed it" "${shock_count}" GREATER 1)
else()
    scenario_expect_number("the shocks the wading player took" "${shock_count}" GREATER 2)
endif()
if(killed_by AND NOT killed_by STREQUAL "electricity")
    message(FATAL_ERROR "the wading player died of '${killed_by}', not of electricity")
endif()
if(killed_by)
    scenario_xml_value(x "${stats}" session death_pos.x)
    scenario_expect_number("the death's x (the pond lies from x 88 to 136)" "${x}" GREATER_EQUAL 88)
    scenario_expect_number("the death's x (the pond lies from x 88 to 136)" "${x}" LESS_EQUAL 136)
endif()

# The same wading with a shooter that never fires: its script, run at the same moments, does nothing.
file(WRITE ${WORK_DIR}/idle_shooter.xml "<Entity name=\"arc_shooter\" tags=\"scenario_shooter\">
  <LuaComponent script_source_file=\"data/scripts/scenario/idle_shooter.lua\" execute_every_n_frame=\"240\"
    execute_times=\"4\" />
</Entity>
")
file(WRITE ${WORK_DIR}/idle_shooter.lua "-- The idle shooter sends nothing.\n")
wading_run(unharmed ${WORK_DIR}/idle_shooter.xml ${WORK_DIR}/idle_shooter.lua data/scripts/scenario/idle_shooter.lua)
expect_not_in("${wade_log}" "player hurt" "log of the wading without a bolt")
