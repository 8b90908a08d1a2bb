# Armed creatures in the running game. The test hills place one a little east of the player's start;
# test copies of the player and the creatures report every hit and death. A wand hunter fires the bolt
# wand it carries at the player; a sentry swings its gun round, paints the player with its laser sight
# and shoots.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

# A copy of the entity file that reports its hits and its death as "<who> hurt" and "<who> death".
function(reporting_copy source who out_files)
    file(READ ${DATA_DIR}/${source} xml)
    string(REPLACE "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />"
        "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/${who}_report.lua\" script_death=\"data/scripts/scenario/${who}_report.lua\" />"
        xml "${xml}")
    if(NOT xml MATCHES "${who}_report")
        message(FATAL_ERROR "no sprite animator in ${source} to add the report to")
    endif()
    file(WRITE ${WORK_DIR}/copies/${source} "${xml}")
    file(WRITE ${WORK_DIR}/copies/${who}_report.lua
"function damage_received(damage, message, entity_thats_responsible, is_fatal)
    print(\"${who} hurt \" .. string.format(\"%.2f\", damage) .. \" \" .. message .. \" by \" .. entity_thats_responsible)
end
function death(damage_type_bit_field, message, entity_thats_responsible, drop_items)
    print(\"${who} death \" .. message)
end
")
    set(${out_files} ${${out_files}} ${WORK_DIR}/copies/${source} data/${source}
        ${WORK_DIR}/copies/${who}_report.lua data/scripts/scenario/${who}_report.lua PARENT_SCOPE)
endfunction()

# The yard without its explosive barrels, which stand where the creatures walk: a blast there would end
# the fight before it starts.
file(READ ${DATA_DIR}/entities/yard.xml yard)
string(REGEX REPLACE "  <Entity>\n    <_Transform [^\n]*\n    <Base file=\"data/entities/props/explosive_barrel.xml\" />\n  </Entity>\n"
    "" yard "${yard}")
if(yard MATCHES "explosive_barrel.xml")
    message(FATAL_ERROR "the yard's barrels were not taken out")
endif()
file(WRITE ${WORK_DIR}/copies/yard_without_barrels.xml "${yard}")
set(files ${WORK_DIR}/copies/yard_without_barrels.xml data/entities/yard.xml)
reporting_copy(entities/player.xml player files)
reporting_copy(entities/animals/wand_hunter.xml hunter files)
reporting_copy(entities/animals/sentry.xml sentry files)

# The hills with the named creature at x.
function(armed_hills creature x out_file)
    file(READ ${CMAKE_CURRENT_LIST_DIR}/data/creature_weapons_hills.lua hills)
    string(REPLACE "{ { \"wand_hunter\", 330 } }" "{ { \"${creature}\", ${x} } }" hills "${hills}")
    file(WRITE ${WORK_DIR}/copies/${creature}_hills.lua "${hills}")
    set(${out_file} ${WORK_DIR}/copies/${creature}_hills.lua PARENT_SCOPE)
endfunction()

# The wand hunter takes its wand in hand and fires its bolts: the player is hurt by projectiles that the
# hunter is responsible for. F2 keeps a picture of it with the wand in hand.
armed_hills(wand_hunter 330 hills)
scenario_run(wand SEED 4242 FRAMES 1200 ARGS -single_threaded_loading
    FILES ${files} ${hills} data/scripts/biomes/hills.lua
    INPUT "270: kd F2" "271: ku F2")
string(REGEX MATCH "creature placed wand_hunter ([0-9]+)" placed "${SCENARIO_LOG}")
if(NOT placed)
    message(FATAL_ERROR "no wand hunter was placed:\n${SCENARIO_LOG}")
endif()
set(hunter ${CMAKE_MATCH_1})
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_projectile by ${hunter}[^0-9]" bolts "${SCENARIO_LOG}")
list(LENGTH bolts bolt_count)
scenario_expect_number("the wand hunter's bolts that hurt the player" "${bolt_count}" GREATER 0)
scenario_expect_not_in_log("LUA Error")

# The sentry does not move; it turns its gun to the player and shoots once the gun points at them. The
# player walks up onto the sentry's rise, where nothing stands between them, and F2 keeps a picture of
# the gun and its beam on the player.
armed_hills(sentry 350 hills)
scenario_run(sentry SEED 4242 FRAMES 1200 ARGS -single_threaded_loading
    FILES ${files} ${hills} data/scripts/biomes/hills.lua
    INPUT "100: kd D" "170: ku D" "230: kd F2" "231: ku F2")
string(REGEX MATCH "creature placed sentry ([0-9]+)" placed "${SCENARIO_LOG}")
if(NOT placed)
    message(FATAL_ERROR "no sentry was placed:\n${SCENARIO_LOG}")
endif()
set(sentry ${CMAKE_MATCH_1})
string(REGEX MATCHALL "player hurt [0-9.]+ \\$damage_projectile by ${sentry}[^0-9]" shots "${SCENARIO_LOG}")
list(LENGTH shots shot_count)
scenario_expect_number("the sentry's shots that hurt the player" "${shot_count}" GREATER 0)
scenario_expect_not_in_log("LUA Error")
