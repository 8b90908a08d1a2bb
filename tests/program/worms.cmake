# Worms in the running game. The test hills place a grazer a little east of the player's start and a
# rock worm in the ground 60 pixels below it; a test copy of the grazer reports every hit and its death.
# The worm hunts it through the ground: within seven seconds the grazer is dead (at about frame 40), the
# worm's bite its last damage.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

file(READ ${DATA_DIR}/entities/animals/grazer.xml grazer)
string(REPLACE "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />"
    "  <SpriteAnimatorComponent target_sprite_comp_name=\"character\" />\n  <LuaComponent script_damage_received=\"data/scripts/scenario/grazer_report.lua\" script_death=\"data/scripts/scenario/grazer_report.lua\" />"
    grazer "${grazer}")
if(NOT grazer MATCHES "grazer_report")
    message(FATAL_ERROR "no sprite animator in the grazer to add the report to")
endif()
file(WRITE ${WORK_DIR}/copies/grazer.xml "${grazer}")
file(WRITE ${WORK_DIR}/copies/grazer_report.lua
"function damage_received(damage, message, entity_thats_responsible, is_fatal)
    print(\"grazer hurt \" .. message)
end
function death(damage_type_bit_field, message, entity_thats_responsible, drop_items)
    print(\"grazer death \" .. message)
end
")
scenario_run(bite SEED 4242 FRAMES 400 ARGS -single_threaded_loading
    FILES ${CMAKE_CURRENT_LIST_DIR}/data/worms_hills.lua data/scripts/biomes/hills.lua
          ${WORK_DIR}/copies/grazer.xml data/entities/animals/grazer.xml
          ${WORK_DIR}/copies/grazer_report.lua data/scripts/scenario/grazer_report.lua)
scenario_expect_log("creature placed grazer" "creature placed rock_worm" "grazer death")
scenario_expect_not_in_log("LUA Error" "couldn't find material")
string(REGEX MATCHALL "grazer hurt [^\n]*" hurts "${SCENARIO_LOG}")
list(LENGTH hurts hurt_count)
scenario_expect_number("hits on the grazer" "${hurt_count}" GREATER 0)
list(GET hurts -1 last_hurt)
if(NOT last_hurt MATCHES "^grazer hurt worm bite[ \t]*$")
    message(FATAL_ERROR "the grazer's last damage was \"${last_hurt}\", not the worm's bite")
endif()
