# Explosions in the running game. The player walks a little east, takes the bomb wand and throws one bomb
# high over the first dummies at the fourth one, beside the two explosive barrels under the rope: the bomb
# bursts where it lands, the dummy dies of it, the first barrel goes off and sets off the second a few
# frames later, and the second blows the target board of wood pixels beside it apart through its nail.
# Scripts added to the dummy, the barrel and the board files print each death; nothing logs an error.
include(${CMAKE_CURRENT_LIST_DIR}/scenario.cmake)

set(files)
foreach(name target_dummy explosive_barrel target_board)
    file(READ ${DATA_DIR}/entities/props/${name}.xml entity)
    string(REGEX REPLACE "</Entity>[ \n]*$"
        "  <LuaComponent script_death=\"data/scripts/scenario/${name}_death.lua\" />\n</Entity>\n" entity "${entity}")
    file(WRITE ${WORK_DIR}/${name}.xml "${entity}")
    file(WRITE ${WORK_DIR}/${name}_death.lua
        "function death( damage_type_bit_field, damage_message, entity_thats_responsible, drop_items )\n"
        "\tprint( \"scenario ${name} died\" )\nend\n")
    list(APPEND files ${WORK_DIR}/${name}.xml data/entities/props/${name}.xml
        ${WORK_DIR}/${name}_death.lua data/scripts/scenario/${name}_death.lua)
endforeach()

# The bomb carries a tag of its own, so that the steering follows it to where it bursts.
file(READ ${DATA_DIR}/entities/projectiles/deck/ember_bomb.xml bomb)
string(REPLACE "<Entity name=\"ember_bomb\"" "<Entity name=\"ember_bomb\" tags=\"scenario_bomb\"" bomb "${bomb}")
if(NOT bomb MATCHES "scenario_bomb")
    message(FATAL_ERROR "the bomb's file no longer begins as the run expects")
endif()
file(WRITE ${WORK_DIR}/ember_bomb.xml "${bomb}")
list(APPEND files ${WORK_DIR}/ember_bomb.xml data/entities/projectiles/deck/ember_bomb.xml)

scenario_run(bomb SEED 12345 FRAMES 1500 ARGS -single_threaded_loading STEER bomb.lua FILES ${files})
string(REGEX MATCHALL "scenario target_dummy died" dummies "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario explosive_barrel died" barrels "${SCENARIO_LOG}")
string(REGEX MATCHALL "scenario target_board died" boards "${SCENARIO_LOG}")
list(LENGTH dummies dummy_count)
list(LENGTH barrels barrel_count)
list(LENGTH boards board_count)
message(STATUS "explosions: ${dummy_count} dummies, ${barrel_count} barrels and ${board_count} boards died")
scenario_expect_number("dummies the bomb and the barrels killed" "${dummy_count}" GREATER_EQUAL 1)
scenario_expect_number("barrels that went off" "${barrel_count}" EQUAL 2)
# A board dies only when its sprite has lost its nail pixel, which an explosion's rays must carve.
scenario_expect_number("target boards blown apart" "${board_count}" EQUAL 1)
scenario_expect_not_in_log("Lua error")
# No error line (the driver's extension list names an extension "no_error").
string(REGEX REPLACE "GL Extensions:[^\n]*\n" "" log "${SCENARIO_LOG}")
expect_not_in("${log}" "rror" "log of ${SCENARIO_DIR}")

# A new player who shoots the barrels from beside them (at the nearer one until it goes off) is hurt
# badly by the two blasts but lives.
scenario_run(barrels_at_hand SEED 12345 FRAMES 1200 ARGS -single_threaded_loading
    TUNABLES DESIGN_PLAYER_START_POS_X=300 STEER barrels_at_hand.lua FILES ${files})
string(REGEX MATCHALL "scenario explosive_barrel died" barrels "${SCENARIO_LOG}")
list(LENGTH barrels barrel_count)
scenario_expect_number("barrels the player's bolts set off" "${barrel_count}" EQUAL 2)
scenario_player(player)
scenario_xml_value(hp "${player}" DamageModelComponent hp)
scenario_xml_value(max_hp "${player}" DamageModelComponent max_hp)
scenario_expect_number("the player's hp after the blasts" "${hp}" LESS ${max_hp})
scenario_expect_number("the player's hp after the blasts" "${hp}" GREATER 0)
scenario_stats(stats)
scenario_xml_value(dead "${stats}" session dead)
scenario_expect_number("the session's dead flag" "${dead}" EQUAL 0)
