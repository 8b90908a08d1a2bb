# A shock in the running game: a player wades back and forth in the pond west of the start when the
# electric card's bolt comes down into it from the air. The lightning leaves bolts of current in the
# water, and the wading player, wet and so without the brief protection a shock gives, is electrocuted
# (it carries the effect) and hurt by the current where it wades; whether the shocks add up to a death
# differs with the world's other draws, so a death only has to be the current's, in the pond. Without
# the bolt the same wading hurts nothing.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# The shooter fires at frame 240, when the player has waded in (it starts east of the pond, at x 150),
# and again every four seconds, four times in all: whether a strike's current reaches the player is
# chance, so the wading lasts until the current has hurt it three times or the last has struck. A strike
# may also not come at all: the spark hands its damage to the first hit box it enters, and the start's
# flask, rolled into the pond, may lie under the shooter.
# It floats at x 118, west of the middle of the pond's east part, so that the water east of where its
# bolts land is wide enough to wade in clear of the blast: the strike's bolts of current set off in
# directions drawn by chance and die out once their own stamps hem them in, so they reach a player
# some ten pixels along the water now and then, not every time.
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
# Where the bolt's lightning bursts the game leaves a mark the steering finds by its tag, so that the
# player wades a measured distance from where the strikes land: farther than the blast's radius (read
# here from the bolt's file), which would hurt it and leave the current's bolts right under it.
file(READ ${DATA_DIR}/entities/projectiles/deck/arc_bolt.xml arc)
if(NOT arc MATCHES "<config_explosion explosion_radius=\"([0-9.]+)\"")
    message(FATAL_ERROR "the arc bolt's blast radius was not found")
endif()
set(blast_radius ${CMAKE_MATCH_1})
string(REPLACE "<config_explosion " "<config_explosion load_this_entity=\"data/entities/misc/scenario_strike_mark.xml\" "
    arc "${arc}")
if(NOT arc MATCHES "scenario_strike_mark")
    message(FATAL_ERROR "the arc bolt's blast was not found to mark")
endif()
file(WRITE ${WORK_DIR}/arc_bolt.xml "${arc}")
file(WRITE ${WORK_DIR}/strike_mark.xml "<Entity name=\"scenario_strike_mark\" tags=\"scenario_strike\" serialize=\"0\" />\n")
file(WRITE ${WORK_DIR}/pond_strike.lua "pond_strike = { blast_radius = ${blast_radius} }\n")
set(strike_files ${WORK_DIR}/arc_bolt.xml data/entities/projectiles/deck/arc_bolt.xml
    ${WORK_DIR}/strike_mark.xml data/entities/misc/scenario_strike_mark.xml
    ${WORK_DIR}/pond_strike.lua data/scripts/scenario/pond_strike.lua)
scenario_reporting_copy(entities/player.xml player player_files)
# The player's report of its effects beside its hurts.
list(GET player_files 0 player_copy)
file(READ ${player_copy} player_xml)
string(REPLACE "<LuaComponent script_damage_received"
    "<LuaComponent script_source_file=\"data/scripts/scenario/effect_report.lua\" execute_every_n_frame=\"1\" />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/effect_on_hurt.lua\" />\n  <LuaComponent script_damage_received"
    player_xml "${player_xml}")
# Twice a player's hit points: the current's bolts may meet the player all in one frame, in a first shock
# larger than a player's whole health, and the wading is to show the current hurting it again and again.
string(REPLACE "<DamageModelComponent hp=\"4\" max_hp=\"4\"" "<DamageModelComponent hp=\"8\" max_hp=\"8\"" player_xml
    "${player_xml}")
if(NOT player_xml MATCHES "max_hp=\"8\"")
    message(FATAL_ERROR "the player's hit points were not found to double")
endif()
file(WRITE ${player_copy} "${player_xml}")
# A hurt that kills at once ends the player before its report of every frame runs again, so the effects
# a hurt brings are also reported as it comes.
file(WRITE ${WORK_DIR}/effect_on_hurt.lua
"function damage_received(damage, message, entity_thats_responsible, is_fatal)
    if GameGetGameEffect(GetUpdatedEntityID(), \"ELECTROCUTION\") ~= 0 then
        print(\"player effects ELECTROCUTION on a hurt of \" .. string.format(\"%.2f\", damage) .. \" at frame \" .. GameGetFrameNum())
    end
end
")
list(APPEND player_files ${CMAKE_CURRENT_LIST_DIR}/data/effect_report.lua data/scripts/scenario/effect_report.lua
    ${WORK_DIR}/effect_on_hurt.lua data/scripts/scenario/effect_on_hurt.lua)

# The start's loose items are not laid out: on this world the water flask rolls down the bank into the
# pond and, reaching the wading player as a strike comes, pushes it into the blast.
file(WRITE ${WORK_DIR}/no_start_items.xml "<Entity name=\"start_items\" />\n")

# West into the pond to a place clear of the blast east of where the strikes land, then short steps
# about it until the current has hurt the player three times or the shooter has run and a little after
# (tests/program/steer/pond_wading.lua), with a picture of the first hurt, the player in the water
# beside the strike.
# More FILES pairs follow the shooter's file.
function(wading_run name shooter_file)
    scenario_run(${name} SEED 12345 FRAMES 1800 ARGS -single_threaded_loading
        TUNABLES GAMEDIRECTOR_UPDATE_ENABLED=0 DESIGN_PLAYER_START_POS_X=150
        STEER pond_wading.lua
        FILES ${WORK_DIR}/arc_pond_hills.lua data/scripts/biomes/hills.lua
              ${shooter_file} data/entities/props/arc_shooter.xml
              ${CMAKE_CURRENT_LIST_DIR}/data/arc_shooter.lua data/scripts/scenario/arc_shooter.lua
              ${strike_files} ${player_files} ${WORK_DIR}/no_start_items.xml data/entities/start_items.xml
              ${ARGN})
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
set(first_shock ${CMAKE_MATCH_1})
# The hurt brings the effect with it, even one that kills at once.
string(REGEX MATCH "player effects ELECTROCUTION on a hurt of [0-9.]+ at frame ${first_shock}[^0-9]" electrocuted
    "${wade_log}")
if(NOT electrocuted)
    message(FATAL_ERROR "the shocked player was not electrocuted by its first shock:\n${wade_log}")
endif()
# It was the current through the water: neither the spark nor its blast came near the player.
expect_not_in("${wade_log}" "$damage_explosion" "log of the wading")
expect_not_in("${wade_log}" "$damage_projectile" "log of the wading")
# Where the player was at its first hurt, or on the frame before a first one killed it.
if(NOT wade_log MATCHES "steer: the player (is hurt|died in the pond) at x [0-9.-]+ y [0-9.-]+, ([0-9.-]+) from the strike")
    message(FATAL_ERROR "the steering did not say where the player was first hurt:\n${wade_log}")
endif()
scenario_expect_number("the first hurt's distance from the strike (the blast's radius is ${blast_radius})"
    "${CMAKE_MATCH_2}" GREATER ${blast_radius})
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
